#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "link/gdl90.h"
#include "link/link_counters.h"
#include "traffic/traffic_record.h"

namespace orbis {

class AdsbDecoder;
class Alerts;
class FlightData;
class FlightPlan;
class HwAirData;
class Kestrel;
class LinkFraming;
class LinkReader;
class NavSource;
class Navigation;
class Settings;
class StateSync;
class TrafficStore;

// What the bridge has delivered lately, in seconds left, one row each: X(name, seconds set).
#define ORBIS_LINK_FRESHNESS(X) \
    X(position, 5)              \
    X(flight_plan, 5)           \
    X(active_leg, 3)

struct LinkFreshness {
#define ORBIS_LINK_FRESHNESS_FIELD(name, seconds)            \
    static constexpr std::uint32_t name##_seconds = seconds; \
    std::uint32_t name = 0;
    ORBIS_LINK_FRESHNESS(ORBIS_LINK_FRESHNESS_FIELD)
#undef ORBIS_LINK_FRESHNESS_FIELD
};

// The carbon-monoxide sensor's last reading and the seconds it stays current.
struct LinkCoReading {
    static constexpr int kFreshSeconds = 5;
    std::uint16_t level = 0;  // ppm
    std::uint8_t state = 0;   // 0 normal, 1 self-test fail, 2 alarming, 3 alarm muted
    std::uint8_t third = 0;
    int fresh = 0;
};

// What a frame came to: taken, rejected for its identifier or its content, handled without
// being accepted (a partner unit's state sync, which must not keep the link alive), this unit's
// own state sync heard back, or a partner unit's message that is known and not used.
enum class MessageOutcome {
    kAccepted,
    kRejectedId,
    kRejectedContent,
    kHandled,
    kOwnStateSync,
    kPartnerUnused
};

// What the message layer reads, fills and sends through.
struct LinkMessagesContext {
    Settings& settings;
    LinkFraming& link;
    LinkReader& link_reader;
    Gdl90Reader& gdl90;
    AdsbDecoder& adsb;
    TrafficStore& traffic;
    FlightData& flight;
    HwAirData& air_hw;
    Navigation& nav;
    NavSource& nav_source;
    FlightPlan& fp;
    StateSync& sync;
    Alerts& alerts;
    Kestrel& kestrel;
};

// The message layer of the bridge link: what each received message does to the traffic store,
// the navigation record, the flight plan and the synchronised state, and the messages this unit
// sends back.
class LinkMessages {
  public:
    static constexpr int kDemoCoTop = 180;
    static constexpr std::size_t kGpsNameSize = 16;
    static constexpr std::size_t kTetherTextSize = 15;

    explicit LinkMessages(const LinkMessagesContext& c) : c_(c) {}

    // Points the alerts at the link's carbon-monoxide reading and wireless GPS name.
    void wire();
    // Start-up: freshness, names, identity and reading cleared; the sender's first call pending.
    void init();

    // One complete frame (check bytes included); unless `verified`, its frame check is verified
    // first. Counts the outcome; true when the message was accepted.
    bool dispatch_message(const std::uint8_t* frame, std::size_t n, bool verified,
                          LinkCounters& counters);

    // Once a second, in the 1 s table.
    void ownship_pressure_altitude_update();  // row 1
    void link_housekeeping();                 // row 10
    void co_tick();                           // row 11

    // The periodic set of messages, one call per output period.
    void periodic_send();
    // The simulator's output schedule, once a second: the periodic set while a partner unit
    // shares its state on this link, nothing otherwise.
    void scheduled_send();

    // Individual sends, each one message through the frame encoder.
    void send_baro();
    void send_height_above_terrain(std::int16_t feet);
    void send_identification();
    void send_own_geo_altitude();
    void send_korvanta_identity();
    void send_bridge_reset();
    void send_state_sync();
    void send_raw(const std::uint8_t* msg, std::size_t n);
    void send_foreflight_identification();
    void send_foreflight_ahrs();
    void send_status();
    // The setup menu's confirmed "RESET TETHER": the bridge reset on this link with a TETHER on
    // serial port 3, the KESTREL's when the KESTREL supplies the bridge.
    void reset_tether();

    // The instrument status message's values, from the flight data (or the demo flight).
    StatusValues status_values();
    // The instrument's serial number as its identity messages carry it.
    std::uint64_t serial_number() const { return kDefaultSerial; }

    // Queries for the menus, the alerts and the pages.
    bool tether_position_available() const { return fresh_.position != 0; }
    bool flight_plan_received() const { return fresh_.flight_plan != 0; }
    bool tether_identity_present() const { return tether_present_; }
    const DeviceIdentity& tether_identity() const { return tether_; }
    const char* tether_text() const { return tether_.text; }
    // "%d.%d.%d" when the serial number is neither all zero nor all one bits, else "".
    void tether_version_text(char (&out)[16]) const;
    void set_tether_identity(const DeviceIdentity& id);
    bool link_lost() const;
    const char* wireless_gps_name() const { return gps_name_.data(); }
    const LinkFreshness& freshness() const { return fresh_; }
    const LinkCoReading& co_reading() const { return co_; }
    bool co_present() const { return co_.fresh != 0; }
    bool flight_plan_changed() const { return plan_changed_ != 0; }
    // A waypoint from the navigator changed the plan: the next position sequences afresh.
    void mark_flight_plan_changed() { plan_changed_ = 1; }
    float heading_at_ownship_report() const { return heading_at_report_; }
    std::uint32_t periodic_calls() const { return calls_; }

  private:
    using Handler = MessageOutcome (LinkMessages::*)(const std::uint8_t*, std::size_t);
    struct Route {
        std::uint8_t id;
        Handler handle;
    };
    static const Route kRoutes[];

    MessageOutcome route(const std::uint8_t* msg, std::size_t n);
    MessageOutcome ownship_report(const std::uint8_t* msg, std::size_t n);
    MessageOutcome traffic_report(const std::uint8_t* msg, std::size_t n);
    MessageOutcome identity(const std::uint8_t* msg, std::size_t n);
    MessageOutcome sensor(const std::uint8_t* msg, std::size_t n);
    MessageOutcome foreflight(const std::uint8_t* msg, std::size_t n);
    MessageOutcome korvanta(const std::uint8_t* msg, std::size_t n);

    void ownship_variation(TrafficRecord& report);
    void position_handler(const TrafficRecord& report);
    void foreflight_identification(const std::uint8_t* msg, std::size_t n);
    void foreflight_flight_plan(const std::uint8_t* msg, std::size_t n);
    void foreflight_active_leg(const std::uint8_t* msg, std::size_t n);
    void set_co(std::uint16_t level, std::uint8_t state);
    void publish_co();
    bool flight_bag_source() const;
    void send(std::size_t n);

    LinkMessagesContext c_;
    // Values the message being dispatched carried out of range, for its counters.
    int out_of_range_ = 0;
    LinkFreshness fresh_{};
    LinkCoReading co_{};
    int demo_co_ = 0;
    DeviceIdentity tether_{};
    bool tether_present_ = false;
    std::array<char, kGpsNameSize + 1> gps_name_{};
    std::uint8_t plan_changed_ = 0;
    float heading_at_report_ = 0.0f;
    bool first_send_done_ = false;
    std::uint32_t calls_ = 0;
};

}  // namespace orbis
