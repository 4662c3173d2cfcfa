#pragma once

#include <nlohmann/json.hpp>

#include "traffic/adsb.h"
#include "traffic/traffic_record.h"

namespace orbis::tool {

// The present fields of a traffic record under their record names (`flags` and `source`
// always); latitude and longitude as stored, degrees x 10^7.
nlohmann::json record_json(const TrafficRecord& r);

// The valid fields of a decoded ADS-B entry, as `orbis-link adsb` prints them.
nlohmann::json entry_json(const AdsbEntry& e);

// One line of JSON; bytes that are not UTF-8 are replaced rather than rejected.
std::string json_line(const nlohmann::json& j);

}  // namespace orbis::tool
