#pragma once

#include "nav/demo_traffic.h"
#include "sensors/demo_readings.h"

namespace orbis {

class AirData;
class FlightData;
class HwAirData;
class LinkFraming;
class Settings;
class TrafficStore;

// The self-running demo flight: a synthetic flight stepped once per composed frame, the values
// it stands in for and the synthetic traffic around it. Consumers read the substitutes through
// the flight data record, never from here directly.
class DemoFlight final : public DemoReadings {
  public:
    static constexpr float kSwitchOffIas = 35.0f;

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

    const DemoState& state() const override { return s_; }
    // For scripted scenarios that start the flight from a chosen state.
    DemoState& state() { return s_; }
    float airspeed() const override { return 100.0f - 4.0f * s_.pitch; }
    float turn_rate() const override;
    float read_slip() override;
    int read_vertical_speed() override;
    int read_report_vertical_speed() override;
    float read_distance() override;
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
