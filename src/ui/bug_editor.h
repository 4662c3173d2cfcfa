#pragma once

#include "gfx/surface.h"
#include "sensors/flight_data.h"
#include "ui/heading_bug.h"

namespace orbis {

class Autopilot;
class Dispatcher;
class UiStatus;
class Fields;
class FlightData;
class HeadingPage;
class InputDecoder;
class PromptBox;
class Settings;
class StateSync;
struct NavViewSources;
struct PageRow;

// What the bug editor reads and tells: the page it is on, the heading and track it syncs to,
// the autopilot that takes the bug, and the prompt box its pop-up goes to.
struct BugEditorContext {
    Settings& settings;
    StateSync& sync;
    Autopilot& ap;
    Fields& fields;
    FlightData& flight;
    NavViewSources& nav_views;
    HeadingPage& heading;
    UiStatus& dispatch;
    InputDecoder& input;
    PromptBox& prompt;
};

// The heading (or track) bug: its value, the "HDG BUG" / "TRK BUG" editor that the knob opens,
// the pop-up shown while it is open and the smoothed copy the pages draw.
class BugEditor : public HeadingBug {
  public:
    static constexpr Pixel kPopupColour = 0xFFFF00FF;

    explicit BugEditor(const BugEditorContext& c) : c_(c) {}

    // Registers the "HDG BUG" hooks and the mode with the dispatcher.
    void wire(Dispatcher& d);

    // Start-up: the bug from CFG_INITIAL_BUG, the editor closed.
    void bug_init();
    void bug_open();
    void bug_close();
    bool bug_was_changed() const { return changed_; }
    // The step tables' changed test: an autopilot takes the bug as it goes.
    bool changed_for_sequence() const;
    // The step tables' offered test: a heading display is on the page.
    bool offered() const;
    // The modal handler: every event is used while the editor is open.
    int bug_handle(int e);

    float bug_get() const { return value_; }
    // Each truncates to whole degrees and normalises (360 stays 360).
    void bug_set(float x);
    void bug_add(int n);
    void bug_sub(int n);
    // One smoothing step of the drawn copy, halving the distance the shorter way round.
    float bug_smoothed() override;
    float bug_display() const override { return display_; }

    void bug_popup() override;
    // The title the pop-up shows now.
    const char* popup_title() const;

    // The current track for synchronising a track bug: the demo track in demo mode, else the
    // GPS ground track while valid.
    FlightValue track_source() const;

    bool editing() const { return editing_; }

    bool mode_active() const { return editing_; }
    int mode_event(int e) { return bug_handle(e); }
    void mode_end() { bug_close(); }

  private:
    int page_reference(const PageRow* row) const;
    void synchronise();
    bool shows_track(int reference) const;
    void mark_changed();

    BugEditorContext c_;
    float value_ = 0.0f;
    float display_ = 0.0f;
    bool editing_ = false;
    bool changed_ = false;
};

}  // namespace orbis
