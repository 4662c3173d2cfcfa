/*
 * Routes received bridge frames to handlers that update traffic, navigation, flight plan, identity
 * and carbon-monoxide state, and sends this unit's own messages. A frame enters at
 * dispatch_message, which checks it, has route pick a handler from a table, and turns the returned
 * outcome into a counter. Handlers share the freshness counters and plan_changed_, from which
 * position_handler decides how the plan is sequenced; the one-second functions run those counters
 * down. Apart from send_raw, a send builds its message in the link's build area and passes the
 * length on. init must run before the first periodic send of a session.
 */
#include "link/link_messages.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "alerts/alerts.h"
#include "common/angles.h"
#include "hw/hw_air_data.h"
#include "link/frame_check.h"
#include "link/framing.h"
#include "link/kestrel.h"
#include "link/link_reader.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/state_sync.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "traffic/adsb.h"
#include "traffic/traffic_store.h"

namespace orbis {
namespace {

// Inclusive bounds that route tests before it searches kRoutes, so a route added outside them
// would not be reached.
constexpr std::uint8_t kLowestId = 10;
constexpr std::uint8_t kHighestId = 117;
// Values of the serial port 3 setting. The third stands for both devices, so a test for one of
// them has to include it.
constexpr int kSerial3Tether = 1;
constexpr int kSerial3Efis = 2;
constexpr int kSerial3EfisTether = 3;
constexpr int kSyncPartnerEfis = 2;
constexpr std::uint8_t kKorvantaVersion = 1;
constexpr double kE7 = 1e7;
// The variation model is given its altitude in millimetres: 5000 ft becomes 1,524,000.
constexpr float kMmPerFoot = 304.8f;
constexpr int kIdentificationEvery = 5;

// The bridge's identification with the wireless GPS name: its length, version and device name.
constexpr std::size_t kBridgeIdentLength = 201;
// Lowest version accepted in byte 2 of the bridge's identification.
constexpr std::uint8_t kBridgeIdentVersion = 2;
constexpr std::size_t kLongNameAt = 19;
constexpr char kBridgeName[] = "TETHER";  // compared with its NUL
constexpr std::size_t kGpsNameAt = 39;
constexpr std::size_t kPlanRecordsAt = 2;
constexpr std::size_t kLegFromAt = 2;
constexpr std::size_t kLegToAt = 18;

// A float into an integer type, held at the type's ends (a cast out of range is undefined).
template <class T>
T clamped(float v) {
    // The largest int32 has no exact float and becomes 2147483648.0, one past the range. The
    // strict comparison with hi below therefore keeps that value out of the cast.
    constexpr float lo = static_cast<float>(std::numeric_limits<T>::min());
    constexpr float hi = static_cast<float>(std::numeric_limits<T>::max());
    // Written as a negation so that NaN, which fails every comparison, also ends here and yields
    // the type's minimum instead of reaching the cast.
    if (!(v > lo)) return std::numeric_limits<T>::min();
    if (!(v < hi)) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

bool serial3_carries_efis(int serial3) {
    return serial3 == kSerial3Efis || serial3 == kSerial3EfisTether;
}

// Holding and user waypoints of the flight bag: "H-..." and "HD-...", in either case.
int waypoint_kind(const char* ident) {
    const auto up = [](char c) {
        // toupper is undefined for negative values other than EOF, hence the step through unsigned
        // char for identifier bytes above 127.
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    };
    // The tests run left to right and stop at the first mismatch, so a short identifier is not
    // read past its NUL. "hd-1" is a hold through the second branch, while "HDN" is a general
    // waypoint.
    const bool hold =
        up(ident[0]) == 'H' && (ident[1] == '-' || (up(ident[1]) == 'D' && ident[2] == '-'));
    return hold ? WPT_KIND_HOLD_USER : WPT_KIND_GENERAL;
}

// A record whose hemisphere code is not one of the four has no usable position.
WaypointRecord waypoint_at(const std::uint8_t* rec) {
    WaypointRecord w;
    if (!read_waypoint_record(rec, w)) {
        // The identifier is taken straight from the record's first five bytes, so that the
        // waypoint keeps its name in the plan even without a position.
        std::memcpy(w.ident, rec, 5);
        w.ident[5] = 0;
        w.latitude = w.longitude = Waypoint::kNoPosition;
    }
    return w;
}

}  // namespace

// Identifiers that share a handler are told apart inside it, as ownship_report does with msg[0].
// The search takes the first match, so a second row for an identifier would have no effect.
const LinkMessages::Route LinkMessages::kRoutes[] = {
    {MSG_OWNSHIP_REP, &LinkMessages::ownship_report},
    {MSG_TRAFFIC_REP, &LinkMessages::traffic_report},
    {MSG_1090_BASIC, &LinkMessages::traffic_report},
    {MSG_1090_LONG, &LinkMessages::traffic_report},
    {MSG_IDENTIFICATION, &LinkMessages::identity},
    {MSG_EXT_GPS, &LinkMessages::ownship_report},
    {MSG_SENSOR, &LinkMessages::sensor},
    {MSG_FOREFLIGHT, &LinkMessages::foreflight},
    {MSG_KORVANTA, &LinkMessages::korvanta},
};

// Hands over the name alone; the carbon-monoxide reading reaches the alerts through publish_co.
// gps_name_ is later rewritten in place, so its address holds for the life of this object.
void LinkMessages::wire() {
    c_.alerts.sources().wireless_gps_name = gps_name_.data();
}

void LinkMessages::init() {
    fresh_ = LinkFreshness{};
    co_ = LinkCoReading{};
    demo_co_ = 0;
    tether_ = DeviceIdentity{};
    tether_present_ = false;
    gps_name_.fill(0);
    plan_changed_ = 0;
    heading_at_report_ = 0.0f;
    first_send_done_ = false;
    calls_ = 0;
    // Comes after co_ is cleared, so that the alerts see no fitted sensor from the start.
    publish_co();
}

// --- Dispatcher ---

bool LinkMessages::dispatch_message(const std::uint8_t* frame, std::size_t n, bool verified,
                                    LinkCounters& counters) {
    // Protects the read of msg[0] in route, which relies on at least one byte being there.
    if (frame == nullptr || n == 0) {
        ++counters.rejected_content;
        return false;
    }
    if (!verified && !frame_check_verify(frame, n)) {
        ++counters.check_failures;
        return false;
    }
    // korvanta is the handler that sets this. Without the reset, the count of one state-sync
    // message would be added again for each message after it.
    out_of_range_ = 0;
    const MessageOutcome outcome = route(frame, n);
    counters.out_of_range += static_cast<std::uint64_t>(out_of_range_);
    switch (outcome) {
        case MessageOutcome::kAccepted:
            ++counters.accepted;
            return true;
        case MessageOutcome::kRejectedId:
            ++counters.rejected_id;
            return false;
        case MessageOutcome::kRejectedContent:
            ++counters.rejected_content;
            return false;
        // Outcome and counter names cross here: kHandled counts as state_sync, and the counter
        // called handled belongs to kPartnerUnused below.
        case MessageOutcome::kHandled:
            ++counters.state_sync;
            return false;
        case MessageOutcome::kOwnStateSync:
            ++counters.own_state_sync;
            return false;
        case MessageOutcome::kPartnerUnused:
            ++counters.handled;
            return false;
    }
    return false;
}

// n still includes the two check bytes, so the handlers' length tests have to allow for them.
MessageOutcome LinkMessages::route(const std::uint8_t* msg, std::size_t n) {
    const std::uint8_t id = msg[0];
    if (id < kLowestId || id > kHighestId) return MessageOutcome::kRejectedId;
    for (const Route& r : kRoutes)
        if (r.id == id) return (this->*r.handle)(msg, n);
    return MessageOutcome::kRejectedId;
}

bool LinkMessages::flight_bag_source() const {
    return c_.nav_source.nav_source() == NAV_SOURCE_FLIGHT_BAG;
}

// --- Ownship and position ---

// Identifier 10 replaces the ownship record, 39 merges its fields into it.
MessageOutcome LinkMessages::ownship_report(const std::uint8_t* msg, std::size_t n) {
    TrafficStore& store = c_.traffic;
    TrafficRecord report;
    if (!c_.gdl90.decode_report(msg, n, report, c_.adsb, store.statistics().mean))
        return MessageOutcome::kRejectedContent;
    // Runs before the report is stored, so that the magnetic track it adds goes into the ownship
    // record with the other fields.
    if (report.has(TF_POSITION)) ownship_variation(report);
    position_handler(report);
    const OwnshipSources src = c_.link_reader.ownship_sources();
    if (msg[0] == MSG_OWNSHIP_REP)
        store.ownship_replace(report, src);
    else
        store.ownship_merge(report, src);
    // Sampled only after a report has decoded, so heading_at_ownship_report pairs with the last
    // accepted one.
    heading_at_report_ = c_.flight.heading().value;
    return MessageOutcome::kAccepted;
}

// The variation at the reported position (only when some altitude goes with it) makes the
// track magnetic; with the flight bag as the source both go to the navigation record. The
// model has no variation near the magnetic poles: nothing is stored there.
void LinkMessages::ownship_variation(TrafficRecord& report) {
    const TrafficRecord& own = c_.traffic.traffic_ownship();
    // Altitude in order of preference: the report's geometric one, this unit's own pressure
    // altitude, then the report's pressure altitude. With none of them neither variation nor
    // magnetic track is set.
    std::int32_t feet = 0;
    if (report.has(TF_GEOMETRIC_ALTITUDE))
        feet = report.geometric_altitude;
    else if (own.has(TF_OWN_PRESSURE_ALTITUDE))
        feet = own.own_pressure_altitude;
    else if (report.has(TF_PRESSURE_ALTITUDE))
        feet = report.pressure_altitude;
    else
        return;
    const float variation = Navigation::nav_model_variation(report.latitude, report.longitude,
                                                            static_cast<float>(feet) * kMmPerFoot);
    if (!std::isfinite(variation)) return;
    const bool source = flight_bag_source();
    // Stored before the track is tested, so that a report without a track still updates the
    // variation.
    if (source) c_.nav.nav_set_magvar(variation);
    if (!report.has(TF_TRACK)) return;
    // A track of 5 with a variation of 12 gives -7, which wraps to 353. The record takes whole
    // degrees, the navigation record the unrounded value.
    const float magnetic = wrap360(static_cast<float>(report.track) - variation);
    report.magnetic_track = static_cast<std::int16_t>(std::lround(magnetic));
    report.flags |= TF_MAGNETIC_TRACK;
    if (source) c_.nav.nav_set_track(magnetic);
}

// While the flight-bag leg message is fresh the bridge picks the active leg; otherwise the
// plan is sequenced here, from the start when the plan has just changed.
void LinkMessages::position_handler(const TrafficRecord& report) {
    if (!report.has(TF_POSITION)) return;
    // Set before the source is tested, so tether_position_available answers for whichever
    // navigation source is selected.
    fresh_.position = LinkFreshness::position_seconds;
    if (!flight_bag_source()) return;
    LegSequencing sequencing = LEG_SEQUENCING_SKIP;
    // A plan change is consumed by the first position that finds no fresh leg message: that one
    // sequences in full, the next ones search. While a leg is fresh the change is left pending.
    if (fresh_.active_leg == 0) {
        sequencing = plan_changed_ != 0 ? LEG_SEQUENCING_FULL : LEG_SEQUENCING_SEARCH;
        plan_changed_ = 0;
    }
    // Reported positions are in units of 1e-7 degree, so 473000000 is passed on as 47.3.
    c_.nav.nav_flight_bag_position(
        static_cast<float>(report.latitude / kE7), static_cast<float>(report.longitude / kE7),
        report.has(TF_GROUND_SPEED), static_cast<float>(report.ground_speed), sequencing);
}

// --- Traffic ---

// A target is decoded into a record of the store's pool, so that a report that does not decode
// costs nothing and a known address is merged rather than listed twice.
MessageOutcome LinkMessages::traffic_report(const std::uint8_t* msg, std::size_t n) {
    TrafficStore& store = c_.traffic;
    // The record taken here must leave on every path exactly once: released when decoding fails,
    // otherwise given to traffic_update or traffic_insert. It is not to be used after that.
    PooledRecord* rec = store.traffic_take_record();
    if (rec == nullptr) return MessageOutcome::kRejectedContent;
    if (!c_.gdl90.decode_report(msg, n, *rec, c_.adsb, store.statistics().mean)) {
        store.traffic_release_record(rec);
        return MessageOutcome::kRejectedContent;
    }
    if (PooledRecord* existing = store.traffic_find(rec->address))
        store.traffic_update(existing, rec);  // returns rec to the pool
    else
        store.traffic_insert(rec);
    return MessageOutcome::kAccepted;
}

// --- Identity, sensors ---

// A partner unit identifies itself every five seconds; only the bridge's identity is kept.
MessageOutcome LinkMessages::identity(const std::uint8_t* msg, std::size_t n) {
    DeviceIdentity id;
    if (read_identification(msg, n, 0, id) < 0) return MessageOutcome::kRejectedContent;
    if (id.hardware == kHardwareOrbis) return MessageOutcome::kPartnerUnused;
    if (id.hardware != kHardwareTether) return MessageOutcome::kRejectedContent;
    set_tether_identity(id);
    return MessageOutcome::kAccepted;
}

void LinkMessages::set_tether_identity(const DeviceIdentity& id) {
    tether_ = id;
    // Forces an end on the text, since tether_text hands it out as a C string whatever the
    // identity contained.
    tether_.text[kTetherTextSize] = 0;
    tether_present_ = true;
}

void LinkMessages::tether_version_text(char (&out)[16]) const {
    out[0] = 0;
    // A serial number of all zeros or all ones counts as no identity, and the text stays empty.
    if (!tether_present_ || tether_.serial == 0 || tether_.serial == ~std::uint64_t{0}) return;
    std::snprintf(out, sizeof out, "%d.%d.%d", tether_.version[0], tether_.version[1],
                  tether_.version[2]);
}

MessageOutcome LinkMessages::sensor(const std::uint8_t* msg, std::size_t n) {
    std::uint16_t level = 0;
    std::uint8_t state = 0;
    // A message without a usable reading is still accepted, but leaves the old reading to age.
    if (read_sensor_co(msg, n, level, state)) set_co(level, state);
    return MessageOutcome::kAccepted;
}

// Shared by the sensor message and the demo flight. Each call restarts the five seconds and
// publishes at once, without waiting for co_tick.
void LinkMessages::set_co(std::uint16_t level, std::uint8_t state) {
    co_.level = level;
    co_.state = state;
    co_.third = 0;
    co_.fresh = LinkCoReading::kFreshSeconds;
    publish_co();
}

// The alerts read the reading as a fitted sensor's while it is current.
void LinkMessages::publish_co() {
    AlertSources& s = c_.alerts.sources();
    s.co_fitted = co_present();
    // The level is passed on even when it is stale; co_fitted is what tells the alerts whether it
    // counts.
    s.co_ppm = co_.level;
}

// --- FOREFLIGHT ---

MessageOutcome LinkMessages::foreflight(const std::uint8_t* msg, std::size_t n) {
    // Messages too short for a sub-type, like unknown sub-types below, are accepted without effect
    // and so still count as accepted traffic.
    if (n < 2) return MessageOutcome::kAccepted;
    switch (msg[1]) {
        case FF_IDENTIFICATION:
            foreflight_identification(msg, n);
            break;
        case FF_FLIGHT_PLAN:
            foreflight_flight_plan(msg, n);
            break;
        case FF_ACTIVE_LEG:
            foreflight_active_leg(msg, n);
            break;
        default:
            break;
    }
    return MessageOutcome::kAccepted;
}

// A new wireless GPS behind the bridge: the pilot is told, and what the old one sent goes.
void LinkMessages::foreflight_identification(const std::uint8_t* msg, std::size_t n) {
    // The length test covers the fixed offsets read below. Returning here leaves the stored name
    // alone, so a GPS first heard under another source still counts as new once the flight bag is
    // selected.
    if (n < kBridgeIdentLength || !flight_bag_source() || msg[2] < kBridgeIdentVersion) return;
    if (std::memcmp(msg + kLongNameAt, kBridgeName, sizeof kBridgeName) != 0) return;
    const std::uint8_t* name = msg + kGpsNameAt;
    if (std::memcmp(name, gps_name_.data(), kGpsNameSize) == 0) return;
    // An empty name is stored without an alert and without clearing the plan. If the earlier GPS
    // then returns, its name differs from the stored one and it is treated as new.
    if (name[0] != 0) {
        c_.alerts.alert_raise(ALERT_NEW_WIRELESS_GPS);
        c_.nav.nav_reset();
        c_.fp.fp_clear();
    }
    // The array has one byte more than is copied, and it stays zero, so a name filling all 16
    // bytes is still terminated.
    std::memcpy(gps_name_.data(), name, kGpsNameSize);
}

void LinkMessages::foreflight_flight_plan(const std::uint8_t* msg, std::size_t n) {
    // Renewed whatever the source or length, so flight_plan_received reports that the message
    // came, not that the plan was used.
    fresh_.flight_plan = LinkFreshness::flight_plan_seconds;
    if (!flight_bag_source() || n < 4) return;
    // The 4 covers the identifier, the sub-type and the two check bytes; the test above keeps the
    // subtraction from wrapping. A partial record at the end is dropped by the division.
    const std::size_t count = (n - 4) / kWaypointRecordSize;
    std::size_t processed = 0;
    for (; processed < count; ++processed) {
        const std::uint8_t* rec = msg + kPlanRecordsAt + processed * kWaypointRecordSize;
        // The first empty record ends the plan, and processed then holds the number of waypoints
        // before it, which becomes the plan's length.
        if (waypoint_record_empty(rec)) break;
        const WaypointRecord w = waypoint_at(rec);
        // Plan positions count from 1 here, so record 0 goes to index 1.
        const int index = static_cast<int>(processed) + 1;
        if (c_.fp.fp_set_waypoint(index, w.ident, static_cast<float>(w.latitude),
                                  static_cast<float>(w.longitude), 1, waypoint_kind(w.ident),
                                  WaypointArc{}) != 0)
            plan_changed_ = 1;
    }
    c_.fp.fp_set_length(static_cast<int>(processed));
}

void LinkMessages::foreflight_active_leg(const std::uint8_t* msg, std::size_t n) {
    // The second record has to fit in full, with the two check bytes after it.
    if (flight_bag_source() && n >= kLegToAt + kWaypointRecordSize + 2) {
        const WaypointRecord from = waypoint_at(msg + kLegFromAt);
        const WaypointRecord to = waypoint_at(msg + kLegToAt);
        c_.fp.fp_set_active_leg(from.ident, static_cast<float>(from.latitude),
                                static_cast<float>(from.longitude), to.ident,
                                static_cast<float>(to.latitude), static_cast<float>(to.longitude));
        c_.fp.fp_refresh();
    }
    // Done even when the leg itself was not used. For the next three seconds position_handler
    // skips sequencing, and a pending plan change is dropped, so sequencing later resumes with a
    // search unless the plan changes again.
    fresh_.active_leg = LinkFreshness::active_leg_seconds;
    plan_changed_ = 0;
}

// --- State sync ---

namespace {

constexpr std::uint8_t kKorvantaShort = 0x41;

// What a partner unit sends besides its state (short header: sub-type, length), known and not
// used here.
struct KorvantaUnused {
    std::uint8_t subtype;
    std::size_t length;
};
constexpr KorvantaUnused kKorvantaUnused[] = {
    {KV_IDENTITY, kKorvantaIdentityLength},
    {KV_STATUS, kStatusLength},
    {KV_BRIDGE_RESET, kKorvantaResetLength},
};

bool korvanta_unused(const std::uint8_t* msg, std::size_t n) {
    // The length test comes first because bytes 1 to 3 are read right after it.
    if (n < 4 || msg[1] != kKorvantaShort || msg[3] != kKorvantaVersion) return false;
    for (const KorvantaUnused& u : kKorvantaUnused)
        if (msg[2] == u.subtype && n == u.length) return true;
    return false;
}

}  // namespace

// State sync is handled for a partner on this link only, and never accepted: a partner that
// sends nothing but its state does not keep the link alive.
MessageOutcome LinkMessages::korvanta(const std::uint8_t* msg, std::size_t n) {
    // Tested first, because these short messages would fail the state-sync checks below and be
    // counted as rejected content.
    if (korvanta_unused(msg, n)) return MessageOutcome::kPartnerUnused;
    // The sub-type and version sit at bytes 5 and 6 here, against 2 and 3 in the short header.
    // With the sync setting on anything but the partner value, a well-formed message is rejected
    // too.
    if (n < kStateSyncLength || msg[5] != KV_STATE_SYNC || msg[6] != kKorvantaVersion ||
        c_.settings.settings_get(CFG_STATE_SYNC) != kSyncPartnerEfis)
        return MessageOutcome::kRejectedContent;
    StateSyncValues v;
    if (!read_state_sync(msg, n, v)) return MessageOutcome::kRejectedContent;
    const SyncReceipt r = c_.sync.sync_receive(v);
    // Leaves before the answer, so that this unit does not reply to its own message, and before
    // its out-of-range values are counted.
    if (r.own) return MessageOutcome::kOwnStateSync;
    out_of_range_ = r.out_of_range;
    if (r.answer) send_state_sync();
    return MessageOutcome::kHandled;
}

// --- Once a second ---

void LinkMessages::ownship_pressure_altitude_update() {
    TrafficRecord& own = c_.traffic.traffic_ownship();
    const FlightValue alt = c_.flight.pressure_altitude();
    if (alt.valid) {
        // Adding a half before the truncating cast rounds altitudes above zero to the nearest
        // foot: 1000.6 becomes 1001.
        own.own_pressure_altitude = clamped<std::int32_t>(alt.value + 0.5f);
        own.flags |= TF_OWN_PRESSURE_ALTITUDE;
    } else {
        // Readers go by the flag, as ownship_variation does; the value is a filler.
        own.own_pressure_altitude = 0x7FFFFFFF;
        own.flags &= ~TF_OWN_PRESSURE_ALTITUDE;
    }
}

// Also ages the decoded ADS-B entries by a second, so that a silent aircraft's slot frees.
void LinkMessages::link_housekeeping() {
    c_.link.set_second_flag();
    c_.adsb.decay_freshness();
    // In the demo the level climbs by one each second from 0 to 180 and starts again at 0. Being
    // set every second, the reading does not go stale.
    if (c_.flight.demo_full()) {
        set_co(static_cast<std::uint16_t>(demo_co_), 0);
        demo_co_ = demo_co_ >= kDemoCoTop ? 0 : demo_co_ + 1;
    }
// The counters are unsigned, so a step below zero would wrap to a huge value and make old data
// look fresh.
#define ORBIS_LINK_FRESHNESS_TICK(name, seconds) \
    if (fresh_.name != 0) --fresh_.name;
    ORBIS_LINK_FRESHNESS(ORBIS_LINK_FRESHNESS_TICK)
#undef ORBIS_LINK_FRESHNESS_TICK
}

void LinkMessages::co_tick() {
    // The reading has its own countdown apart from the freshness table. After five ticks without a
    // new one, publish_co reports no fitted sensor.
    if (co_.fresh != 0) --co_.fresh;
    publish_co();
}

bool LinkMessages::link_lost() const {
    return c_.link.link_lost();
}

// --- Sending ---

void LinkMessages::send(std::size_t n) {
    // Builders write into the link's one build area and return a length, where 0 means nothing to
    // send. Each build must be sent before the next one starts.
    if (n != 0) c_.link.send_frame(n);
}

void LinkMessages::periodic_send() {
    const Settings& s = c_.settings;
    const int serial3 = s.settings_get(CFG_SERIAL_3);
    // Once per init, ahead of the other messages in the set.
    if (!first_send_done_) {
        send_korvanta_identity();
        first_send_done_ = true;
    }
    if (serial3 == kSerial3Tether || serial3 == kSerial3Efis || serial3 == kSerial3EfisTether)
        send_status();
    // State goes out unprompted only when something changed locally; answers to a partner are sent
    // from korvanta instead.
    if (serial3_carries_efis(serial3) && c_.sync.sync_local_changes() != 0 &&
        s.settings_get(CFG_STATE_SYNC) == kSyncPartnerEfis)
        send_state_sync();
    // Tested before the increment, so the identification goes out on the first call after init and
    // then on the sixth and eleventh.
    if (calls_ % kIdentificationEvery == 0) send_identification();
    ++calls_;
}

void LinkMessages::scheduled_send() {
    const Settings& s = c_.settings;
    if (s.settings_get(CFG_STATE_SYNC) == kSyncPartnerEfis &&
        serial3_carries_efis(s.settings_get(CFG_SERIAL_3)))
        periodic_send();
}

void LinkMessages::send_baro() {
    BaroValues v;
    const bool inhg = c_.settings.settings_get_byte(CFG_BARO_UNITS) == 0;
    v.setting_in_inhg = inhg;
    // The hardware gives inches of mercury in hundredths, so 2992 is sent as 29.92; hectopascals
    // pass unscaled. setting_in_inhg tells the builder which unit it holds.
    v.altimeter_setting =
        inhg ? c_.air_hw.baro_setting_inhg100() / 100.0f : c_.air_hw.baro_setting_hpa();
    const FlightValue alt = c_.flight.altitude();
    v.altitude_valid = alt.valid;
    v.altitude = alt.value;
    v.oat = c_.flight.oat().value;
    send(build_sensor_baro(c_.link.build_area(), v));
}

void LinkMessages::send_height_above_terrain(std::int16_t feet) {
    send(build_height_above_terrain(c_.link.build_area(), feet));
}

void LinkMessages::send_identification() {
    send(build_identification(c_.link.build_area(), serial_number()));
}

// The ownship's geometric altitude as the link last reported it; none, nothing is sent.
void LinkMessages::send_own_geo_altitude() {
    constexpr std::uint16_t kNoFigureOfMerit = 0x7FFF;
    const TrafficRecord& own = c_.traffic.traffic_ownship();
    if (!own.has(TF_GEOMETRIC_ALTITUDE)) return;
    send(build_own_geo_altitude(c_.link.build_area(), own.geometric_altitude, false,
                                kNoFigureOfMerit));
}

void LinkMessages::send_korvanta_identity() {
    send(build_korvanta_identity(c_.link.build_area(), serial_number()));
}

void LinkMessages::send_bridge_reset() {
    send(build_bridge_reset(c_.link.build_area()));
}

void LinkMessages::send_state_sync() {
    StateSyncValues v;
    c_.sync.sync_build(v);
    send(build_state_sync(c_.link.build_area(), v));
}

void LinkMessages::send_raw(const std::uint8_t* msg, std::size_t n) {
    // Skips the build area and the zero-length test of send, so the caller supplies the whole
    // message.
    c_.link.send_raw(msg, n);
}

void LinkMessages::send_foreflight_identification() {
    send(build_foreflight_identification(c_.link.build_area(), serial_number()));
}

void LinkMessages::send_foreflight_ahrs() {
    AhrsValues v;
    v.roll = c_.flight.report_bank();
    v.pitch = c_.flight.trimmed_pitch();
    v.heading = c_.flight.heading().value;
    v.ias = c_.flight.ias().value;
    v.tas = c_.flight.tas().value;
    send(build_foreflight_ahrs(c_.link.build_area(), v));
}

void LinkMessages::send_status() {
    send(build_status(c_.link.build_area(), status_values()));
}

void LinkMessages::reset_tether() {
    const int serial3 = c_.settings.settings_get(CFG_SERIAL_3);
    // The two conditions are independent, and both resets go out when both hold.
    if (serial3 == kSerial3Tether || serial3 == kSerial3EfisTether) send_bridge_reset();
    if (c_.kestrel.kestrel_supplies_bridge()) c_.kestrel.kestrel_reset();
}

StatusValues LinkMessages::status_values() {
    FlightData& f = c_.flight;
    const bool demo = f.demo_full();
    StatusValues v;
    v.roll_valid = f.roll().valid;
    v.roll = f.report_bank();
    v.pitch_valid = f.pitch().valid;
    v.pitch = f.trimmed_pitch();
    const FlightValue heading = f.heading();
    v.heading_valid = heading.valid;
    // The demo supplies its own heading, pressure altitude and vertical speed; the other values
    // are read from the flight data either way.
    v.heading = wrap360(demo ? f.demo_report_heading() : heading.value);
    const FlightValue ias = f.ias();
    v.ias_valid = ias.valid;
    v.ias = ias.value;
    const FlightValue pa = f.pressure_altitude();
    v.pressure_altitude_valid = demo || pa.valid;
    // The value is converted even when it is not valid, which clamped makes harmless: a NaN
    // becomes the type's minimum instead of an undefined cast.
    v.pressure_altitude =
        demo ? f.demo_report_pressure_altitude() : clamped<std::int32_t>(pa.value);
    const FlightValue turn = f.turn_rate();
    v.turn_rate_valid = turn.valid;
    v.turn_rate = turn.value;
    v.accel_valid = true;
    // In the demo the accelerations keep the defaults of StatusValues, although they are marked
    // valid.
    if (!demo) {
        v.accel[0] = f.accel_x().value;
        v.accel[1] = f.accel_y().value;
        v.accel[2] = f.accel_z().value;
    }
    if (f.aoa().valid) {
        // 255 is "not available": a percentage beyond the byte is sent as that.
        const float percent = c_.alerts.aoa_normalised() * 100.0f;
        // The cast drops the fraction, so 50.9 is sent as 50. Negative values and NaN fail the
        // test and leave v.aoa at its default.
        if (percent >= 0.0f && percent < 255.0f) v.aoa = static_cast<std::uint8_t>(percent);
    }
    const FlightValue vs = f.vertical_speed();
    v.vs_valid = demo || vs.valid;
    // Held to 16 bits: 40000 would be sent as 32767.
    v.vs = demo ? clamped<std::int16_t>(static_cast<float>(f.demo_report_vertical_speed()))
                : clamped<std::int16_t>(vs.value);
    const FlightValue oat = f.oat();
    v.oat_valid = oat.valid;
    // Held to -128 to 127 and cut towards zero, so -5.7 is sent as -5.
    v.oat = clamped<std::int8_t>(oat.value);
    const FlightValue tas = f.tas();
    v.tas_valid = tas.valid;
    v.tas = tas.value;
    const FlightValue da = f.density_altitude();
    v.density_altitude_valid = da.valid;
    v.density_altitude = clamped<std::int32_t>(da.value);
    v.baro_report = c_.air_hw.hw_baro_report();
    return v;
}

}  // namespace orbis
