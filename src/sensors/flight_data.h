#pragma once

namespace orbis {

class Instrument;

// The demo flight generator's state that stands in for the sensors in full demo flight. The
// generator fills it; until it runs, everything is at its start-up value.
struct DemoValues {
    float roll = 0.0f;
    float pitch = 0.0f;
    int altitude = 6000;  // before the demo altimeter correction
    float vertical_speed = 0.0f;
    float slip = 0.0f;
    float g = 0.0f;
    float g_max = -10.0f;
    float g_min = 10.0f;
};

// A value of the flight data record with the validity that goes with it.
struct FlightValue {
    float value;
    bool valid;
};

// The flight data record: every live flight value from its one source. In full demo flight
// (CFG_DEMO_MODE 0x55) the demo substitute, taken as valid; otherwise the hardware query with
// its validity query. Nothing is cached: each query reads its source at the moment of use.
class FlightData {
  public:
    static constexpr int kDemoFull = 0x55;
    static constexpr int kDemoQuiet = 0xAA;
    static constexpr float kDemoTrack = 347.0f;

    explicit FlightData(Instrument& in) : in_(in) {}

    // Setting 6 is 0x55 or 0xAA.
    bool demo_active() const;
    // Setting 6 is 0x55: the demo flight replaces the sensors.
    bool demo_full() const;

    FlightValue roll() const;
    FlightValue pitch() const;
    FlightValue heading() const;
    FlightValue slip() const;
    FlightValue turn_rate() const;
    FlightValue g_load() const;
    FlightValue g_max() const;
    FlightValue g_min() const;
    FlightValue accel_x() const;
    FlightValue accel_y() const;
    FlightValue accel_z() const;
    FlightValue ias() const;
    FlightValue tas() const;
    // The steering TAS shows the demo airspeed for any non-zero demo setting.
    FlightValue tasst() const;
    FlightValue altitude() const;
    FlightValue pressure_altitude() const;
    FlightValue density_altitude() const;
    FlightValue vertical_speed() const;
    FlightValue oat() const;
    FlightValue aoa() const;
    FlightValue bus_voltage() const;
    bool oat_fitted() const;

    // Validity as the bank and angle-of-attack alert checks take it: any demo setting counts.
    bool alert_bank_valid() const;
    bool alert_aoa_valid() const;

    // Trims, applied to the selected value.
    float display_bank() const;   // roll trim/10 - bank
    float report_bank() const;    // bank - roll trim/10
    float trimmed_pitch() const;  // pitch + pitch trim
    float trimmed_slip() const;   // slip + slip trim/10

    // Demo substitutes derived from the generator's state.
    float demo_airspeed() const;
    int demo_altitude() const;

    DemoValues& demo() { return demo_; }
    const DemoValues& demo() const { return demo_; }

  private:
    FlightValue pick(float demo_value, float raw, bool raw_valid) const;

    Instrument& in_;
    DemoValues demo_{};
};

}  // namespace orbis
