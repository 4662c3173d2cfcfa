// Every target of the traffic store, newest first; a field the record lacks is null.
#include <cmath>
#include <nlohmann/json.hpp>

#include "host/state_json.h"
#include "host/state_record.h"
#include "traffic/traffic_store.h"

namespace orbis {
namespace {

using Json = nlohmann::ordered_json;

// feet has no meaning when the kind is REL_ALT_NONE, so it becomes null; kind is printed in either
// case and tells the reader why.
Json relative_altitude(const TrafficRecord& ownship, const TrafficRecord& target) {
    const RelativeAltitude rel = TrafficStore::relative_altitude(ownship, target);
    Json j;
    j["feet"] = rel.kind == REL_ALT_NONE ? Json(nullptr) : Json(rel.feet);
    j["kind"] = rel.kind;
    return j;
}

Json target_json(const PooledRecord& r, const TrafficRecord& ownship) {
    Json j;
    put_record_fields(j, r);
    j["age"] = r.age;
    j["relative_altitude"] = relative_altitude(ownship, r);
    // NaN stands for an unknown distance. The library would print NaN as null too, but the value
    // in memory would still count as a number.
    j["distance"] = std::isnan(r.distance) ? Json(nullptr) : Json(r.distance);
    j["status"] = record_field(r, TF_ALERT_STATUS, r.alert_status);
    return j;
}

}  // namespace

Json state_traffic(const TrafficStore& store) {
    Json list = Json::array();
    // The order is the store's own, from traffic_first along traffic_next. An empty store gives an
    // empty array.
    for (const PooledRecord* r = store.traffic_first(); r != nullptr; r = store.traffic_next(r))
        list.push_back(target_json(*r, store.traffic_ownship()));
    return list;
}

Json state_traffic_status(const TrafficStore& store) {
    return store.traffic_status();
}

}  // namespace orbis
