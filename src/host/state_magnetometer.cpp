// The magnetometer: its source, heading and constants, and the calibration under way.
#include <iterator>
#include <nlohmann/json.hpp>

#include "host/state_json.h"
#include "sensors/magnetometer.h"

namespace orbis {
namespace {

// Indexed by the calibration state, so the names must stand in the order of the state values.
constexpr const char* kCalStates[] = {"idle", "start",  "collecting", "computing",
                                      "done", "failed", "reset"};
// Checks the number of names only. Two names swapped would still compile and label the states
// wrongly.
static_assert(std::size(kCalStates) == MAG_CAL_STATE_COUNT);

nlohmann::ordered_json vector(const MagVector& v) {
    return nlohmann::ordered_json::array({v.x, v.y, v.z});
}

// The calibration's own object, nested under "calibration" in the magnetometer's state.
nlohmann::ordered_json calibration(const Magnetometer& m) {
    nlohmann::ordered_json j;
    const int state = m.mag_cal_state();
    // The range is tested before the table is indexed: with seven names, states 0 to 6 print a
    // name, while -1 or 7 prints null.
    j["state"] = state >= 0 && state < MAG_CAL_STATE_COUNT
                     ? nlohmann::ordered_json(kCalStates[state])
                     : nullptr;
    // Two-way choice: whatever is not the swing method prints as "twelve_point", so a third method
    // would need its own case here.
    j["method"] = m.method() == MAG_METHOD_SWING ? "swing" : "twelve_point";
    j["collecting"] = m.collecting();
    j["progress"] = m.mag_cal_progress();
    j["rose"] = {{"index", m.rose_index()},
                 {"heading", m.mag_rose_heading()},
                 {"next_heading", m.mag_rose_next_heading()},
                 {"active", m.mag_rose_active()}};
    return j;
}

}  // namespace

// The heading is null while it is not valid.
nlohmann::ordered_json state_magnetometer(const Magnetometer& m) {
    nlohmann::ordered_json j;
    j["source"] = m.remote_source() ? "remote" : "internal";
    j["heading"] = m.mag_heading_valid() ? nlohmann::ordered_json(m.mag_heading()) : nullptr;
    j["calibration_valid"] = m.mag_cal_valid();
    j["offsets"] = vector(m.offsets());
    j["scales"] = vector(m.scales());
    // The mounting is held as a plain vector; its x, y and z are the roll, pitch and yaw angles,
    // so it is printed by name and not through vector().
    j["mounting"] = {{"roll", m.mounting().x}, {"pitch", m.mounting().y}, {"yaw", m.mounting().z}};
    j["levelled"] = vector(m.levelled());
    j["expected_field"] = m.expected_field();
    j["invalid_passes"] = m.invalid_passes();
    j["external_in_use"] = m.external_mag_in_use();
    j["link_reported"] = m.link_external_mag();
    j["calibration"] = calibration(m);
    j["level_step"] = m.level_state();
    return j;
}

}  // namespace orbis
