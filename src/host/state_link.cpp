// The bridge link's message layer: what it counted, how fresh its data are, the ownship record
// it keeps and the state shared with a partner unit.
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "host/link_host.h"
#include "host/state_json.h"
#include "host/state_record.h"
#include "host/text_file.h"
#include "link/framing.h"
#include "link/link_messages.h"
#include "link/link_reader.h"
#include "nav/state_sync.h"
#include "traffic/traffic_store.h"

namespace orbis {
namespace {

using Json = nlohmann::ordered_json;

// The * takes the minimum width from digits and pads with zeros: 0x2A with 3 digits gives "02A". A
// larger value keeps all its digits; 64 bits need at most 16, which fits the buffer with its
// terminator.
std::string hex_text(unsigned long long value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", digits, value);
    return text;
}

// A text field of the wire, not necessarily terminated.
std::string wire_text(const char* text, std::size_t size) {
    // strnlen stops at size when the field has no terminator, so nothing past the field is read.
    return json_text(text, strnlen(text, size));
}

// Null as a whole until the store has a valid ownship. Fix quality and satellites have presence
// flags of their own, so either can still be null in a valid record.
Json ownship(const TrafficStore& store) {
    if (!store.ownship_valid()) return nullptr;
    const TrafficRecord& r = store.traffic_ownship();
    Json j;
    put_record_fields(j, r);
    j["fix_quality"] = record_field(r, TF_FIX_QUALITY, r.fix_quality);
    j["satellites"] = record_field(r, TF_SATELLITES, r.satellites);
    j["age"] = store.ownship_age();
    return j;
}

Json freshness(const LinkFreshness& f) {
    Json j;
// The list macro expands this once per entry and #name turns the member's name into the key, so an
// entry added to the list appears here without an edit. The seconds argument is needed only to
// match the list's shape.
#define ORBIS_LINK_FRESHNESS_JSON(name, seconds) j[#name] = f.name;
    ORBIS_LINK_FRESHNESS(ORBIS_LINK_FRESHNESS_JSON)
#undef ORBIS_LINK_FRESHNESS_JSON
    return j;
}

Json tether(const LinkMessages& m) {
    if (!m.tether_identity_present()) return nullptr;
    const DeviceIdentity& id = m.tether_identity();
    char version[16];
    m.tether_version_text(version);
    Json j;
    j["version"] = version;
    // As a string of 16 hex digits the serial survives JSON readers that hold numbers as doubles,
    // which are exact only up to 2^53.
    j["serial"] = hex_text(id.serial, 16);
    j["text"] = wire_text(id.text, LinkMessages::kTetherTextSize);
    return j;
}

Json co(const LinkMessages& m) {
    if (!m.co_present()) return nullptr;
    const LinkCoReading& r = m.co_reading();
    // Each inner pair starts with a string, so the library builds an object here and not an array
    // of arrays.
    return {{"level", r.level}, {"state", r.state}, {"fresh", r.fresh}};
}

// The values this unit would send, with the changes not yet sent as the mask.
Json sync(const StateSync& s) {
    // One copy is taken, so the values printed from v all come from the same call.
    const StateSyncValues v = s.sync_values();
    Json j;
    j["local_changes"] = hex_text(s.sync_local_changes(), 3);
    j["heading_bug"] = v.heading_bug;
    // One 16-bit word carries two things: the low 15 bits are the course and the top bit is the
    // automatic flag. For example 0x805A prints obs 90 and obs_auto true.
    j["obs"] = v.obs & 0x7FFF;
    j["obs_auto"] = (v.obs & 0x8000) != 0;
    j["selected_altitude"] = v.selected_altitude;
    j["selected_vs"] = v.selected_vs;
    j["autopilot_mode"] = v.autopilot_mode;
    j["cdi_source"] = v.cdi_source;
    j["baro"] = v.baro;
    j["dg_heading"] = v.dg_heading;
    j["partner_oat"] = s.sync_partner_oat_valid() ? Json(s.sync_partner_oat()) : Json(nullptr);
    j["partner_attitude_alert"] = s.sync_partner_attitude_alert();
    j["baro_received"] = s.sync_baro_received();
    return j;
}

}  // namespace

// The co, tether and ownship keys are present even without data; their value is then null, so a
// reader can tell "nothing received" from a missing key.
nlohmann::ordered_json state_link(const LinkSources& in) {
    const LinkMessages& m = in.link_messages;
    Json j;
    j["counters"] = link_stats_json(in.link_reader.counters());
    j["activity"] = in.link.link_activity();
    j["lost"] = in.link.link_lost();
    j["output"] = in.link.output_switch();
    j["freshness"] = freshness(m.freshness());
    j["co"] = co(m);
    j["wireless_gps"] = wire_text(m.wireless_gps_name(), LinkMessages::kGpsNameSize);
    j["tether"] = tether(m);
    j["ownship"] = ownship(in.traffic);
    j["sync"] = sync(in.sync);
    return j;
}

}  // namespace orbis
