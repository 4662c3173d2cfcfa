#include "pages/heading/nav_view.h"

#include "core/instrument.h"

namespace orbis {
namespace {

// "SERIAL 2" values of the serial autopilots (HELMBOX, AEROCRUZE, PRO PILOT).
constexpr int kSerial2FirstAutopilot = 2;
constexpr int kSerial2LastAutopilot = 4;

}  // namespace

// (The bridge autopilot of a second display counts as fitted once the link reports one.)
AutopilotView autopilot_view(const Instrument& in) {
    AutopilotView ap;
    const int serial2 = in.settings.settings_get(CFG_SERIAL_2);
    ap.fitted = serial2 >= kSerial2FirstAutopilot && serial2 <= kSerial2LastAutopilot;
    const int mode = in.settings.settings_get(CFG_AP_STATE);
    ap.mode = mode >= AP_OFF && mode <= AP_FOREFLIGHT ? mode : AP_OFF;
    return ap;
}

NavView nav_view(const Instrument&) {
    return NavView{};
}

}  // namespace orbis
