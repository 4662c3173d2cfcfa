#pragma once

#include <array>

#include "gfx/surface.h"
#include "nav/heading_reference.h"
#include "pages/heading/arc_card.h"
#include "pages/heading/dg_adjust.h"
#include "pages/heading/heading_context.h"
#include "pages/heading/heading_tape.h"
#include "pages/heading/hsi.h"
#include "pages/heading/moving_map.h"

namespace orbis {

struct FieldContext;

class Dispatcher;
class Fields;
class FlightData;
class Settings;
struct NavViewSources;

enum HeadingStyle : int { HEADING_STYLE_ROSE = 1, HEADING_STYLE_HSI = 2, HEADING_STYLE_ARC = 3 };

inline constexpr float kNoTrack = 999.0f;

// The heading page's state: smoothed angles and distances, style, reference, range, colours.
struct HeadingState {
    float up = 0.0f;
    float course = 0.0f;
    float cross_track = 0.0f;
    float bearing = 0.0f;
    float range_scale = 5.0f;
    float waypoint_distance = 0.0f;
    float ground_track = kNoTrack;
    int style = HEADING_STYLE_ROSE;
    int reference = HEADING_REF_HDG;
    int range_index = 2;
    Pixel card = 0xFFB0B0B0;
    Pixel text = 0xFFFFFFFF;
    Pixel pointer = 0xFFFF00FF;
};

// What one frame aims the state at.
struct HeadingTargets {
    float up = 0.0f;
    float course = 0.0f;
    float cross_track = 0.0f;
    float bearing = 0.0f;
    float waypoint_distance = 0.0f;
    float ground_track = kNoTrack;
};

class Smoothing;

// The course, cross-track value, bearing, waypoint distance and ground track a frame aims at,
// for the pages that draw the card: the demo flight's in demo mode, else the navigation data's
// while a track or a desired track is valid (the ground track is the track, with "TRAK STAB"
// the track turned on by the heading since), else none. Returns whether they are known; the
// up angle is the caller's.
bool course_targets(FlightData& f, const NavViewSources& nav_views, const Settings& s,
                    HeadingTargets& t);
// The cross-track value, range and waypoint distance channels the card's pages smooth through.
void setup_course_smoothing(Smoothing& sm);
// The state follows the targets: the angles by a tenth of the shorter way a frame, the
// cross-track value, range (never below 1) and waypoint distance through their channels.
void follow_targets(HeadingState& s, const HeadingTargets& t, float range_nm, Smoothing& sm);

// The "DG" unit function's page: the compass card in its "ROSE", "HSI" or "ARC" style under a
// fixed lubber line, heading or GPS track up; its "DG ADJ" adjustments; the range selection;
// the page-style fields 3 to 8; and the heading tape of the attitude page (fields 1 and 2).
class HeadingPage : public HeadingReferences {
  public:
    static constexpr int kRanges[] = {1, 2, 5, 10, 20, 50, 100};
    static constexpr int kRangeCount = 7;
    static constexpr Pixel kMessageColour = 0xFFFFFF00;
    static constexpr Pixel kCyan = 0xFF00FFFF;
    static constexpr Pixel kMagenta = 0xFFFF00FF;

    explicit HeadingPage(const HeadingContext& c);

    // Registers both "DG ADJ" variants' hooks and modes and the range handler.
    void wire(Dispatcher& d);
    // Registers the tape (fields 1, 2) and page-style (fields 3 to 8) renderers.
    void register_renderers(Fields& f);
    // Start-up: the tape strips rendered, the tape's smoothing channels set up.
    void build_strips();

    // Before the page frame: style and reference from slot 3 of the shown heading profile.
    void apply_layout_style();
    // The page of the current style into layer_front and layer_back.
    void heading_page_frame(Pixel* front, Pixel* back);
    // What the page labels on the bottom bar, after the bar: the "ARC" style's knob label.
    void soft_keys(Pixel* front) const;

    // The page's knob handler while "DG ADJ" is closed: the knob steps the map range.
    int range_event(int e);

    // The page-style field renderers' work: style, reference and the presence flags.
    void apply_style_field(int field, FieldContext* ctx);

    int style() const { return s_.style; }
    int reference() const override { return s_.reference; }
    // The attitude page's heading tape: 1 while it shows the GPS track, else 0.
    int tape_reference() const override { return tape_.reference(); }
    const HeadingState& state() const { return s_; }
    HeadingState& state() { return s_; }
    int range_nm() const { return kRanges[s_.range_index]; }

    DgAdjust& dg_adjust_page() { return dg_page_; }
    DgAdjust& dg_adjust_tape() { return dg_tape_; }
    // The shared hooks of both variants' step rows.
    bool dg_adjust_changed() const;
    bool dg_adjust_offered() const;
    // Either variant recorded an adjustment since it last opened.
    bool dg_adjust_any_change() const { return dg_page_.changed() || dg_tape_.changed(); }
    // The "DG ADJ" prompt of whichever variant is open.
    void dg_adjust_prompt();

    HeadingTape& tape() { return tape_; }
    const Hsi& hsi_display() const { return hsi_; }
    const ArcCard& arc_card() const { return arc_; }
    ArcCard& arc_card() { return arc_; }
    const MovingMap& moving_map() const { return map_; }
    // Targets of the frame for the current reference (reads the demo distance).
    HeadingTargets targets();

  private:
    void first_frame();
    void refresh_colours();
    void smooth(const HeadingTargets& t);
    void nav_targets(HeadingTargets& t, bool gps_up) const;
    bool gps_fix() const;
    void no_gps_message(Pixel* layer, int x, int y) const;
    void frame_rose(Pixel* front, Pixel* back);
    void frame_hsi(Pixel* front, Pixel* back);
    void hsi_course(Pixel* front, Pixel* back);
    void frame_arc(Pixel* front, Pixel* back);
    void arc_course(Pixel* front, Pixel* back);
    void reference_labels(Pixel* back) const;
    void draw_rose(Pixel* front, Pixel* back);
    void rose_labels(Pixel* back);
    void rose_ticks(Pixel* back) const;
    void rose_pointers(Pixel* front, Pixel* back);
    void rose_bugs(Pixel* front);
    void track_pointer(Pixel* layer, bool arc);
    void range_text(Pixel* layer) const;

    HeadingContext c_;
    HeadingState s_{};
    bool started_ = false;
    int colour_style_ = -1;
    DgAdjust dg_tape_;
    DgAdjust dg_page_;
    HeadingTape tape_;
    Hsi hsi_;
    ArcCard arc_;
    MovingMap map_;
    std::array<Pixel, 16 * 16> label_cell_{};
    std::array<Pixel, 128 * 153> silhouette_{};
};

}  // namespace orbis
