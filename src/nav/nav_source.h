#pragma once

#include "gfx/surface.h"

namespace orbis {

class Dispatcher;

class Autopilot;
class FlightPlan;
class Navigation;
class PromptBox;
class Settings;

// Navigation sources, one row each: X(value, name, text shown).
#define ORBIS_NAV_SOURCES(X)      \
    X(0, NAV_SOURCE_GPS, "GPS")   \
    X(1, NAV_SOURCE_VLOC, "VLOC") \
    X(2, NAV_SOURCE_FLIGHT_BAG, "FOREFLIGHT")

enum NavSourceId : int {
#define ORBIS_NAV_SOURCE_ENUM(value, name, text) name = value,
    ORBIS_NAV_SOURCES(ORBIS_NAV_SOURCE_ENUM)
#undef ORBIS_NAV_SOURCE_ENUM
};

const char* nav_source_text(int source);

// "SRC SEL": which of the GPS navigator, the VLOC radio and the flight bag feeds the
// navigation record. Entering or leaving the flight bag discards the navigation values and the
// flight plan; every change lets the autopilot adapt its mode.
class NavSource {
  public:
    static constexpr Pixel kPromptColour = 0xFFFF00FF;
    static constexpr Pixel kVlocColour = 0xFF00FF00;

    NavSource(Autopilot& ap, FlightPlan& fp, Navigation& nav, PromptBox& prompt,
              const Settings& settings)
        : ap_(ap), fp_(fp), nav_(nav), prompt_(prompt), settings_(settings) {}

    // Registers the step hooks and the mode with the dispatcher.
    void wire(Dispatcher& d);

    // Start-up: the source from the installation, the control closed and unchanged.
    void nav_source_init();
    void nav_source_open();
    // Marks a change for the partner unit.
    void nav_source_close();
    // While open every event is used; closed, none is.
    int nav_source_knob(int e);
    // From the partner unit: values above 2 are ignored.
    void nav_source_set(int source);

    int nav_source() const { return source_; }
    bool nav_source_editing() const { return editing_; }
    bool nav_source_changed() const { return changed_; }
    // The step tables' offered test.
    bool offered() const;
    // The VLOC radio is on serial port 1.
    bool vloc_configured() const;

    // Each frame while the control is open.
    void prompt();

    bool mode_active() const { return editing_; }
    int mode_event(int e) { return nav_source_knob(e); }
    void mode_end() { nav_source_close(); }

  private:
    int highest_allowed() const;
    void step_up();
    void step_down();
    // The source becomes s; the records follow when the flight bag is entered or left.
    void change_to(int s);

    Autopilot& ap_;
    FlightPlan& fp_;
    Navigation& nav_;
    PromptBox& prompt_;
    const Settings& settings_;
    int source_ = NAV_SOURCE_GPS;
    bool editing_ = false;
    bool changed_ = false;
};

}  // namespace orbis
