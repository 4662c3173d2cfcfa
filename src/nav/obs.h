#pragma once

#include <optional>

#include "gfx/surface.h"

namespace orbis {

class Autopilot;
class Dispatcher;
class UiStatus;
class FlightData;
class Fonts;
class HeadingReferences;
class InputDecoder;
class NavSource;
class Navigation;
class PromptBox;
class Settings;
class VlocRecord;

// What the course control reads its references from, and where its prompt and key go.
struct ObsContext {
    Settings& settings;
    Navigation& nav;
    InputDecoder& input;
    NavSource& nav_source;
    VlocRecord& vloc;
    FlightData& flight;
    UiStatus& dispatch;
    const HeadingReferences& heading;
    Autopilot& ap;
    PromptBox& prompt;
    Fonts& fonts;
};

// "OBS": the selected course, set with the knob or synchronised to a reference, and its AUTO
// mode in which the navigator's selected course takes over.
class Obs {
  public:
    static constexpr Pixel kPromptColour = 0xFFFF00FF;
    static constexpr Pixel kKeyColour = 0xFFFFFFFF;
    static constexpr Pixel kKeyShadow = 0xFF303030;
    static constexpr int kKeyX = 260;
    static constexpr int kKeyY = 225;
    static constexpr int kKeyFontSize = 10;

    explicit Obs(const ObsContext& c) : c_(c) {}

    // Registers the step hooks and the mode with the dispatcher.
    void wire(Dispatcher& d);

    // Start-up: the course from setting 3, AUTO on, the control closed and unchanged.
    void obs_init();
    void obs_open();
    void obs_close();
    // While open every event is used; closed, none is.
    int obs_knob(int e);
    void obs_add(int degrees);
    void obs_subtract(int degrees);
    void obs_set(int degrees);
    // The navigator's selected course, taken only while AUTO is on.
    void obs_navigator_course(int degrees);
    // AUTO as the partner unit sends it.
    void obs_set_auto(bool on) { auto_ = on; }
    // One smoothing step of the displayed course, the shorter way round; returns it.
    float obs_smoothed();

    float obs_course() const { return course_; }
    bool obs_auto() const { return auto_; }
    bool obs_editing() const { return editing_; }
    bool obs_changed() const { return changed_; }
    float obs_display() const { return display_; }
    // The step tables' offered test.
    bool offered() const;

    // The course as the prompt shows it: three digits, 0 as "360".
    static void course_text(float course, char (&out)[8]);
    // Each frame while the control is open.
    void prompt();
    // The right button's "AUTO" while the control is open with AUTO off.
    void key_label(Pixel* layer) const;

    bool mode_active() const { return editing_; }
    int mode_event(int e) { return obs_knob(e); }
    void mode_end() { obs_close(); }

  private:
    void step(int degrees);
    void synchronise();
    std::optional<float> reference() const;
    std::optional<float> page_reference(bool track_bug, bool demo_track) const;
    bool track_bug(int page_reference) const;

    ObsContext c_;
    float course_ = 0.0f;
    bool auto_ = true;
    bool editing_ = false;
    bool changed_ = false;
    float display_ = 0.0f;
};

}  // namespace orbis
