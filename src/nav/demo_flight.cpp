#include "nav/demo_flight.h"

#include <algorithm>
#include <cmath>

#include "hw/hw_air_data.h"
#include "link/framing.h"
#include "sensors/air_data.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "traffic/traffic_store.h"

namespace orbis {
namespace {

constexpr float kRollStep = 0.02f;
constexpr float kRollLimit = 5.0f;
constexpr float kClimbStep = 0.02f;
constexpr float kDescentStep = -0.06f;
constexpr float kPitchTop = 10.0f;
constexpr float kPitchBottom = -5.0f;
constexpr float kGFilterLength = 40.0f;
constexpr float kGPerPitchDegree = 1.0f / 12.0f;
constexpr float kVsFilterLength = 200.0f;
constexpr float kVsScale = 180.0f;
constexpr int kAltitudeTop = 15000;
constexpr int kAltitudeBottom = 5000;
constexpr float kLatitudeStep = 0.00001f;
constexpr float kSlipFilterLength = 10.0f;
constexpr float kSlipPerRollDegree = 1.0f / 5.0f;
constexpr float kDistanceStep = 0.002f;
constexpr float kDistanceRestart = 20.0f;
// Feet per minute into the report's unit: x 325.12 / 100.
constexpr float kReportVsFactor = 325.12f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kTurnRateFactor = 1092.95f;

}  // namespace

void DemoFlight::demo_step() {
    Settings& settings = settings_;
    if (flight_.demo_active() && hw_air_.hw_ias() > kSwitchOffIas)
        settings.settings_set(CFG_DEMO_MODE, 0);
    step_roll();
    step_load_factor();
    step_altitude();
    step_pitch();
    s_.ownship_latitude += kLatitudeStep;
    demo_traffic();
    if (flight_.demo_full()) air_.wind_update();
}

void DemoFlight::step_roll() {
    s_.roll += kRollStep * static_cast<float>(s_.roll_direction);
    // The turn-round relies on one reversed step bringing the roll back within 5 degrees, so a
    // roll set through state() should start inside that limit.
    if (std::fabs(s_.roll) > kRollLimit) s_.roll_direction = -s_.roll_direction;
}

void DemoFlight::step_load_factor() {
    // The sum settles at 40 times its input, so g follows 1 + pitch / 12 with a lag: a steady
    // pitch of 6 degrees tends to 1.5.
    s_.g = s_.g_filter / kGFilterLength;
    s_.g_filter += (1.0f + s_.pitch * kGPerPitchDegree) - s_.g;
    s_.g_max = std::max(s_.g_max, s_.g);
    s_.g_min = std::min(s_.g_min, s_.g);
}

// One step of the vertical-speed filter: its value before the step.
float DemoFlight::vs_filter_step() {
    // The result tends to the pitch over some 200 steps. step_altitude and the vertical-speed
    // reads share this sum, so extra reads make it settle in fewer frames.
    const float s = s_.vs_filter / kVsFilterLength;
    s_.vs_filter += s_.pitch - s;
    return s;
}

void DemoFlight::step_altitude() {
    const int v = static_cast<int>(std::lround(vs_filter_step() * kVsScale));
    // The integer division comes first and drops the remainder: 950 moves the altitude by 9, and
    // anything below 100 leaves it where it is. The direction sign turns a climb into a descent
    // after the top is reached.
    s_.altitude += v / 100 * s_.altitude_direction;
    if (s_.altitude > kAltitudeTop) {
        s_.altitude = kAltitudeTop;
        s_.altitude_direction = -1;
    } else if (s_.altitude < kAltitudeBottom) {
        s_.altitude = kAltitudeBottom;
        s_.altitude_direction = 1;
    }
}

void DemoFlight::step_pitch() {
    s_.pitch += s_.pitch_direction >= 0 ? kClimbStep : kDescentStep;
    // Testing the direction as well lets a pitch still beyond the limit keep moving inwards
    // instead of turning again.
    if (s_.pitch > kPitchTop && s_.pitch_direction == 1) s_.pitch_direction = -1;
    if (s_.pitch < kPitchBottom && s_.pitch_direction == -1) s_.pitch_direction = 1;
}

float DemoFlight::turn_rate() const {
    // At level pitch the airspeed is 100, so a roll of 5 degrees gives about -0.96. Over the pitch
    // range of -5 to 10 degrees the divisor stays between about 120 and 60.
    return -std::tan(s_.roll * kRadiansPerDegree) * kTurnRateFactor / airspeed();
}

float DemoFlight::read_slip() {
    s_.slip_filter += s_.roll * kSlipPerRollDegree - s_.slip_filter / kSlipFilterLength;
    return s_.slip_filter / kSlipFilterLength;
}

int DemoFlight::read_vertical_speed() {
    return static_cast<int>(std::lround(vs_filter_step() * kVsScale));
}

int DemoFlight::read_report_vertical_speed() {
    const float v = static_cast<float>(read_vertical_speed());
    return static_cast<int>(std::lround(v * kReportVsFactor / 100.0f));
}

float DemoFlight::read_distance() {
    s_.distance -= kDistanceStep;
    if (s_.distance < 0.0f) s_.distance = kDistanceRestart;
    return s_.distance;
}

void DemoFlight::reset_g_extremes() {
    // The initial extremes of -10 and 10 lie outside the demo's range, so the next load-factor
    // step replaces both.
    const DemoState fresh{};
    s_.g_max = fresh.g_max;
    s_.g_min = fresh.g_min;
}

void DemoFlight::demo_traffic() {
    if (!flight_.demo_full()) return;
    deliver_traffic(demo_traffic_batch(s_.ownship_latitude, s_.ownship_longitude));
}

// The targets go through the store as received reports do: a known address is merged, a new
// one inserted. The link then counts as live.
void DemoFlight::deliver_traffic(const DemoTrafficBatch& batch) {
    TrafficStore& store = traffic_;
    store.compute_statistics();
    for (const TrafficRecord& target : batch.targets) {
        PooledRecord* rec = store.traffic_take_record();
        static_cast<TrafficRecord&>(*rec) = target;
        if (PooledRecord* existing = store.traffic_find(target.address)) {
            store.traffic_update(existing, rec);
        } else {
            store.traffic_insert(rec);
        }
    }
    link_.link_activity_reset();
    last_traffic_ = batch;
    ++traffic_writes_;
}

}  // namespace orbis
