#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "hw/sim_hardware.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {

// The simulated layer, keeping the steadiness results the firmware hands it.
class SteadinessRecorder : public SimHardware {
  public:
    void hw_mag_heading_steady(bool steady) override { steady_results.push_back(steady); }
    std::vector<bool> steady_results;
};

// An instrument (not started up) for driving the magnetometer step by step.
struct MagFixture {
    MagFixture() : in(std::make_unique<Instrument>(sim)) {}

    // The internal magnetometer with unit scales, levelled by the aircraft's attitude.
    void internal() {
        Settings& s = in->settings;
        s.settings_set(CFG_SERIAL_4, 0);
        s.calib_set(4, 100000);
        s.calib_set(8, 100000);
        s.calib_set(12, 100000);
        sim.values().mag_own_tilt = false;
        sim.values().roll = 0.0f;
        sim.values().pitch = 0.0f;
        mag().mag_init();
    }
    // A level field of the given strength pointing so that the heading reads `heading`.
    void field(float heading, float strength = 50.0f, float z = 0.0f) {
        const float h = heading * 3.14159265f / 180.0f;
        sim.values().mag_x = strength * std::cos(h);
        sim.values().mag_y = -strength * std::sin(h);
        sim.values().mag_z = z;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            mag().mag_step();
    }
    Magnetometer& mag() { return in->mag; }
    Settings& settings() { return in->settings; }

    SteadinessRecorder sim;
    std::unique_ptr<Instrument> in;
};

}  // namespace orbis::test
