#include "pages/fields/field_sources.h"

#include "core/instrument.h"

namespace orbis::field_sources {
namespace {

constexpr int kRemoteMagnetometer = 1;  // "SERIAL 4"
constexpr int kAidModeNoMagnetometer = 3;
constexpr int kSerial1Kestrel = 5;
// "SERIAL 2" values of the serial autopilots.
constexpr int kSerial2FirstAutopilot = 2;
constexpr int kSerial2LastAutopilot = 4;

constexpr FlightValue kNoValue{0.0f, false};

}  // namespace

bool magnetic_reference(const Instrument& in) {
    if (in.settings.settings_get(CFG_SERIAL_4) == kRemoteMagnetometer) return true;
    const Hardware& hw = in.hw;
    const bool usable =
        hw.hw_mag_present() && in.settings.settings_get(CFG_AID_MODE) != kAidModeNoMagnetometer;
    return usable || hw.hw_mag_own_tilt();
}

// (An autopilot behind the bridge link counts as well, once the link reports one.)
bool autopilot_configured(const Instrument& in) {
    const int serial2 = in.settings.settings_get(CFG_SERIAL_2);
    return serial2 >= kSerial2FirstAutopilot && serial2 <= kSerial2LastAutopilot;
}

// TODO(nav): the autopilot's active mode.
int autopilot_mode(const Instrument&) {
    return -1;
}

// TODO(nav): nav_gps_available of the navigation record.
bool gps_available(const Instrument&) {
    return false;
}

// TODO(nav): nav_source; 0 until the source selection exists.
int nav_source(const Instrument&) {
    return 0;
}

// TODO(nav): the navigation record's getters.
FlightValue ground_speed(const Instrument&) {
    return kNoValue;
}
FlightValue track(const Instrument&) {
    return kNoValue;
}
FlightValue desired_track(const Instrument&) {
    return kNoValue;
}
FlightValue waypoint_bearing(const Instrument&) {
    return kNoValue;
}
FlightValue distance(const Instrument&) {
    return kNoValue;
}
FlightValue cross_track(const Instrument&) {
    return kNoValue;
}
const char* waypoint_name(const Instrument&) {
    return nullptr;
}
FlightValue obs_course(const Instrument&) {
    return kNoValue;
}

NavModeInputs nav_mode(const Instrument& in) {
    NavModeInputs m;
    m.demo = in.settings.settings_get(CFG_DEMO_MODE) != 0;
    m.source = nav_source(in);
    m.kestrel = in.settings.settings_get(CFG_SERIAL_1) == kSerial1Kestrel;
    return m;
}

// TODO(link): the link's carbon-monoxide reading; the alerts hold its stand-in meanwhile.
CoReading co_reading(const Instrument& in) {
    const AlertSources& s = in.alerts.sources();
    return {s.co_fitted, false, s.co_ppm};
}

// TODO(state sync): the partner unit's temperature.
FlightValue partner_temperature(const Instrument&) {
    return kNoValue;
}

}  // namespace orbis::field_sources
