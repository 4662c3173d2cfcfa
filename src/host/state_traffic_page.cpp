// The traffic page: range, orientation, altitude filter, selection, whether it is busy, and
// its flight-plan overlay.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "host/state_json.h"
#include "pages/traffic/traffic_page.h"
#include "traffic/traffic_store.h"

namespace orbis {
namespace {

using Json = nlohmann::ordered_json;

// Indexed directly by page.mode(), so the order must match the mode values and a new mode needs a
// name here.
constexpr const char* kModeNames[] = {"normal", "selecting", "menu", "editing"};

// Address 0 means "none" and prints as null. Others get at least six hex digits, so 0xA1B prints
// as "000A1B".
Json address_json(std::uint32_t address) {
    if (address == 0) return nullptr;
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(address));
    return text;
}

// The page keeps only the address of the selected target, so the record is looked up in the store.
// If no record has that address, the address is still printed, with a null callsign and drawn
// false.
Json selection_json(const TrafficStore& traffic, const TrafficPage& page) {
    Json j;
    j["address"] = address_json(page.selected());
    const PooledRecord* r = nullptr;
    // The test for 0 in the condition ends the loop at once when nothing is selected; without it a
    // record whose address is 0 would count as the selection.
    for (const PooledRecord* t = traffic.traffic_first(); t != nullptr && page.selected() != 0;
         t = traffic.traffic_next(t)) {
        if (t->address == page.selected()) {
            r = t;
            break;
        }
    }
    char callsign[16];
    // callsign is filled only when a record was found, and the next line reads it under the same
    // condition.
    if (r != nullptr) callsign_text(*r, callsign, sizeof callsign);
    j["callsign"] = r != nullptr ? Json(callsign) : Json(nullptr);
    j["drawn"] = r != nullptr && r->drawn != 0;
    return j;
}

}  // namespace

Json state_traffic_page(const TrafficPage& page, const TrafficStore& traffic) {
    Json j;
    j["range_nm"] = page.range_nm();
    j["range_index"] = page.range_index();
    Json orientation;
    orientation["track_up"] = page.orientation().available;
    orientation["up"] = page.orientation().up;
    j["orientation"] = orientation;
    Json filter;
    filter["value"] = page.filter();
    // The filter value is also the index into the filter table, as the menu row is for
    // kTrafficMenu below.
    filter["name"] = kTrafficFilters[page.filter()].name;
    j["filter"] = filter;
    j["selection"] = selection_json(traffic, page);
    j["busy"] = page.busy();
    j["mode"] = kModeNames[page.mode()];
    j["menu_row"] = kTrafficMenu[page.menu_row()].label;
    j["drawn"] = page.drawn_count();
    j["own_address"] = address_json(page.own_address());
    Json plan;
    plan["drawn"] = page.flight_plan_drawn();
    // update merges the map's "symbols" and "labels" keys into plan, beside "drawn", without
    // another level of nesting.
    plan.update(state_map(page.flight_plan_map().labels()));
    j["flight_plan"] = std::move(plan);
    return j;
}

}  // namespace orbis
