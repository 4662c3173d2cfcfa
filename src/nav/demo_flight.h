#pragma once

#include "common/geo.h"
#include "nav/demo_traffic.h"

namespace orbis {

class AirData;
class FlightData;
class HwAirData;
class LinkFraming;
class Settings;
class TrafficStore;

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

// The self-running demo flight: a synthetic flight stepped once per composed frame, the values
// it stands in for and the synthetic traffic around it. Consumers read the substitutes through
// the flight data record, never from here directly.
class DemoFlight {
  public:
    static constexpr float kSwitchOffIas = 35.0f;
    static constexpr float kTrack = 347.0f;
    static constexpr float kDesiredTrack = 24.0f;
    static constexpr float kBearing = 16.0f;
    static constexpr float kCrossTrack = -0.5f;
    static constexpr const char* kWaypointIdent = " KABQ";
    static constexpr LatLon kNavPosition{34.95881f, -106.78787f};

    DemoFlight(AirData& air, FlightData& flight, LinkFraming& link, Settings& settings,
               TrafficStore& traffic, HwAirData& hw_air)
        : air_(air),
          flight_(flight),
          link_(link),
          settings_(settings),
          traffic_(traffic),
          hw_air_(hw_air) {}

    void demo_init() { s_ = DemoState{}; }
    // End of every frame composition, whatever the demo switch says.
    void demo_step();
    // From demo_step and once a second; only with demo mode 1 (0x55).
    void demo_traffic();

    const DemoState& state() const { return s_; }
    // For scripted scenarios that start the flight from a chosen state.
    DemoState& state() { return s_; }
    float airspeed() const { return 100.0f - 4.0f * s_.pitch; }
    float turn_rate() const;
    // The reads that advance a filter by one step each time.
    float read_slip();
    int read_vertical_speed();
    int read_report_vertical_speed();
    float read_distance();
    // The setup menu's load-factor reset.
    void reset_g_extremes();

    // The last traffic write.
    const DemoTrafficBatch& last_traffic() const { return last_traffic_; }
    long traffic_writes() const { return traffic_writes_; }

  private:
    void step_roll();
    void step_load_factor();
    void step_altitude();
    void step_pitch();
    float vs_filter_step();
    void deliver_traffic(const DemoTrafficBatch& batch);

    AirData& air_;
    FlightData& flight_;
    LinkFraming& link_;
    Settings& settings_;
    TrafficStore& traffic_;
    HwAirData& hw_air_;
    DemoState s_{};
    DemoTrafficBatch last_traffic_{};
    long traffic_writes_ = 0;
};

}  // namespace orbis
