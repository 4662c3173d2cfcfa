// The active alerts by number.
#include <nlohmann/json.hpp>

#include "alerts/alerts.h"
#include "host/state_json.h"

namespace orbis {
namespace {

// Names follow the row order of ORBIS_ALERTS and are looked up by alert number, so the rows must
// run in number order from 0 without gaps.
constexpr const char* kAlertNames[ALERT_COUNT] = {
#define ORBIS_ALERT_NAME(number, name, sound) #name,
    ORBIS_ALERTS(ORBIS_ALERT_NAME)
#undef ORBIS_ALERT_NAME
};

}  // namespace

nlohmann::ordered_json state_alerts(const Alerts& alerts) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int n = 0; n < ALERT_COUNT; ++n) {
        // Skipped alerts leave no entry, so a list position is not an alert number.
        if (alerts.alert_active(n) == 0) continue;
        nlohmann::ordered_json a;
        a["number"] = n;
        a["name"] = kAlertNames[n];
        a["sounding"] = alerts.alert_sounding(n) != 0;
        list.push_back(std::move(a));
    }
    return list;
}

}  // namespace orbis
