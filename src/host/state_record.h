#pragma once

#include <nlohmann/json.hpp>

#include "traffic/traffic_record.h"

namespace orbis {

// A record's value, or null when the record lacks its field.
template <class T>
nlohmann::ordered_json record_field(const TrafficRecord& r, std::uint32_t flag, T value) {
    return r.has(flag) ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
}

// The fields that every traffic record of the state shares (the targets and the link's ownship):
// address as hex, callsign, position in degrees, altitudes, tracks and speeds; null where the
// record lacks a field.
void put_record_fields(nlohmann::ordered_json& j, const TrafficRecord& r);

}  // namespace orbis
