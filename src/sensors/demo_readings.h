#pragma once

#include "common/geo.h"

namespace orbis {

// The demo flight generator's state; demo_init gives these values.
struct DemoState {
    float roll = 0.0f;
    int roll_direction = 1;
    float pitch = 0.0f;
    int pitch_direction = 1;
    float vs_filter = 0.0f;
    float g_filter = 0.0f;
    float g = 0.0f;
    float g_max = -10.0f;
    float g_min = 10.0f;
    int altitude = 6000;
    int altitude_direction = 1;
    float ownship_latitude = 41.708759f;
    float ownship_longitude = -91.578018f;
    float slip_filter = 0.0f;
    float distance = 20.0f;
};

// What the flight data record reads of the demo flight while it stands in for the sensors: its
// state, its fixed navigation values and the reads that step a filter.
class DemoReadings {
  public:
    static constexpr float kTrack = 347.0f;
    static constexpr float kDesiredTrack = 24.0f;
    static constexpr float kBearing = 16.0f;
    static constexpr float kCrossTrack = -0.5f;
    static constexpr const char* kWaypointIdent = " KABQ";
    static constexpr LatLon kNavPosition{34.95881f, -106.78787f};

    virtual const DemoState& state() const = 0;
    virtual float airspeed() const = 0;
    virtual float turn_rate() const = 0;
    // Each advances a filter by one step.
    virtual float read_slip() = 0;
    virtual int read_vertical_speed() = 0;
    virtual int read_report_vertical_speed() = 0;
    virtual float read_distance() = 0;

  protected:
    ~DemoReadings() = default;
};

}  // namespace orbis
