// The scalar sections: where the run is and what the display shows.
#include <nlohmann/json.hpp>

#include "core/cadence.h"
#include "host/state_json.h"
#include "pages/fields/fields.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "ui/ui_status.h"

namespace orbis {

nlohmann::ordered_json state_tick(const Cadence& cadence) {
    return cadence.ticks();
}

nlohmann::ordered_json state_unit_function(const Settings& settings) {
    return settings.unit_function();
}

// The data-field set (profile) shown, whether it is the transponder page, and the system screen
// shown instead of any page (null when none).
nlohmann::ordered_json state_page(const Fields& fields, const UiStatus& dispatch,
                                  const Screens& screens) {
    nlohmann::ordered_json j;
    j["profile"] = fields.shown_profile();
    j["transponder_page"] = dispatch.on_transponder_page();
    j["system_screen"] =
        screens.screen_active() ? nlohmann::ordered_json(screens.screen()) : nullptr;
    return j;
}

nlohmann::ordered_json state_style(const Settings& settings) {
    return settings.settings_get_byte(CFG_UI_STYLE);
}

}  // namespace orbis
