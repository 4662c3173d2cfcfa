#pragma once

#include <cstdint>

#include "gfx/surface.h"

namespace orbis {

class Dispatcher;

class FlightData;
class FlightPlan;
class HeadingBug;
class NavSource;
class Navigation;
class PromptBox;
class Settings;

// Autopilot modes, one row each: X(value, name, text shown).
#define ORBIS_AP_MODES(X)         \
    X(0, AP_OFF, "OFF")           \
    X(1, AP_HDG_BUG, "HDG BUG")   \
    X(2, AP_GPSS, "GPSS")         \
    X(3, AP_TRK_BUG, "TRK BUG")   \
    X(4, AP_WPT_DTRK, "WPT DTRK") \
    X(5, AP_WPT_BRG, "WPT BRG")   \
    X(6, AP_FOREFLIGHT, "FOREFLIGHT")

enum ApMode : int {
#define ORBIS_AP_MODE_ENUM(value, name, text) name = value,
    ORBIS_AP_MODES(ORBIS_AP_MODE_ENUM)
#undef ORBIS_AP_MODE_ENUM
        AP_MODE_COUNT
};

const char* ap_mode_text(int mode);

// The autopilot: the mode the pilot selects in "AUTOPILOT", which modes each installation
// offers, the course commanded for the pages and the GPS steering law with its filter.
class Autopilot {
  public:
    static constexpr Pixel kPromptColour = 0xFFFF00FF;
    static constexpr float kNoCourse = 9999.0f;
    static constexpr float kNoHeadingCommand = 65535.0f;
    static constexpr std::uint8_t kNoSecondDisplayConfig = 255;

    Autopilot(HeadingBug& bug, FlightData& flight, FlightPlan& fp, Navigation& nav,
              NavSource& nav_source, PromptBox& prompt, Settings& settings)
        : bug_(bug),
          flight_(flight),
          fp_(fp),
          nav_(nav),
          nav_source_(nav_source),
          prompt_(prompt),
          settings_(settings) {}

    // Registers the step hooks and the mode with the dispatcher.
    void wire(Dispatcher& d);

    // Power-on: only a heading or track bug mode survives from setting 79; a stored value above
    // 6 is rewritten as 0.
    void ap_restore();

    void ap_open();
    // While open every event is used; closed, none is.
    int ap_event(int e);
    // Applies the pending mode and closes.
    void ap_confirm();
    // Closes without applying the pending mode.
    void ap_close();
    // From the partner unit: values above 6 are ignored.
    void ap_set(int mode);
    // After every navigation-source change: GPS steering follows the flight bag in and out.
    void ap_source_changed();
    void ap_next();
    void ap_previous();
    // The pending mode is the last one offered: no right arrow.
    bool ap_at_end() const;

    int ap_mode() const { return mode_; }
    int ap_pending() const { return pending_; }
    bool ap_enabled() const { return mode_ != AP_OFF; }
    bool ap_control_open() const { return open_; }
    bool ap_changed() const { return changed_; }

    // The second display's configuration message (bytes 13 and 30), from the KESTREL channel.
    // Byte 13 at 255 means none has been received.
    void ap_second_display_config(std::uint8_t byte13, std::uint8_t byte30);
    // The installation classes.
    bool bridge_autopilot() const;
    bool serial_autopilot() const;
    bool ap_configured() const;
    bool ap_configured_full() const;
    bool ap_configured_serial() const;

    // The course for the pages, degrees, or 9999 when there is none. Steps the steering filter
    // in the GPS steering modes and the bug's smoothing in the bug modes.
    float ap_commanded_course();
    // The same from the filters as the last steps left them, for the pages and for looking on.
    float ap_commanded_course_now() const;
    // Once per composed frame, before the pages: in the GPS steering modes the steering filter
    // takes its step towards the law's target.
    void ap_frame_step();
    // The GPS steering law before its filter, degrees; 0 without the steering inputs.
    float gps_steering_law() const;
    // The law through the steering filter: each call moves the filter a tenth of the way.
    float gps_steering_target();
    // The heading that corrects the present track to the steering target, or 65535.
    float ap_gpss_heading_command();
    float steering_filter() const { return steering_filter_; }

    // Each frame while the control is open.
    void ap_show();

    bool mode_active() const { return open_; }
    int mode_event(int e) { return ap_event(e); }
    void mode_end() { ap_close(); }

  private:
    bool flight_bag_source() const;
    void write_mode(int mode);
    float gps_track() const;
    template <class Steering, class Bug>
    float commanded_course(Steering steering, Bug bug) const;
    float cross_track_to_next_waypoint(float leg_track) const;

    HeadingBug& bug_;
    FlightData& flight_;
    FlightPlan& fp_;
    Navigation& nav_;
    NavSource& nav_source_;
    PromptBox& prompt_;
    Settings& settings_;
    int mode_ = AP_OFF;
    int pending_ = AP_OFF;
    bool open_ = false;
    bool changed_ = false;
    float steering_filter_ = 0.0f;
    std::uint8_t second_display_byte13_ = kNoSecondDisplayConfig;
    std::uint8_t second_display_byte30_ = 0;
};

}  // namespace orbis
