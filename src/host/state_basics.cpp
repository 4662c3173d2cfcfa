// The scalar sections: where the run is and what the display shows.
#include <nlohmann/json.hpp>

#include "core/instrument.h"
#include "host/state_json.h"

namespace orbis {

nlohmann::ordered_json state_tick(const Instrument& in) {
    return in.cadence.ticks();
}

nlohmann::ordered_json state_unit_function(const Instrument& in) {
    return in.settings.unit_function();
}

// The data-field set (profile) shown, whether it is the transponder page, and the system screen
// shown instead of any page (null when none).
nlohmann::ordered_json state_page(const Instrument& in) {
    nlohmann::ordered_json j;
    j["profile"] = in.fields.shown_profile();
    j["transponder_page"] = in.dispatch.on_transponder_page();
    j["system_screen"] =
        in.screens.screen_active() ? nlohmann::ordered_json(in.screens.screen()) : nullptr;
    return j;
}

nlohmann::ordered_json state_style(const Instrument& in) {
    return in.settings.settings_get_byte(CFG_UI_STYLE);
}

}  // namespace orbis
