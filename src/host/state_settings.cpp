// The settings that differ from their power-on defaults.
#include <nlohmann/json.hpp>

#include "core/instrument.h"
#include "host/state_json.h"

namespace orbis {

nlohmann::ordered_json state_settings(const Instrument& in) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int id = 0; id < kSettingCount; ++id) {
        const std::int32_t value = in.settings.settings_get(id);
        if (value == setting_default(id)) continue;
        const char* name = setting_name(id);
        nlohmann::ordered_json s;
        s["id"] = id;
        s["name"] = name != nullptr ? nlohmann::ordered_json(name) : nullptr;
        s["value"] = value;
        list.push_back(std::move(s));
    }
    return list;
}

}  // namespace orbis
