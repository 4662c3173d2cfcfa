// The settings that differ from their power-on defaults.
#include <nlohmann/json.hpp>

#include "host/state_json.h"
#include "settings/settings.h"

namespace orbis {

// With every setting at its default the result is an empty array, not null, because the list
// starts as array().
nlohmann::ordered_json state_settings(const Settings& settings) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int id = 0; id < kSettingCount; ++id) {
        const std::int32_t value = settings.settings_get(id);
        if (value == setting_default(id)) continue;
        const char* name = setting_name(id);
        nlohmann::ordered_json s;
        s["id"] = id;
        // A setting without a name is still listed, with a null name; the id beside it tells which
        // one it is.
        s["name"] = name != nullptr ? nlohmann::ordered_json(name) : nullptr;
        s["value"] = value;
        list.push_back(std::move(s));
    }
    return list;
}

}  // namespace orbis
