#pragma once

#include <cstdint>

#include "link/gdl90.h"
#include "nav/nav_seams.h"

namespace orbis {

class Alerts;
class Autopilot;
class HwAirData;
class HwAttitude;
class NavSource;
class Navigation;
class Obs;
class Settings;
class SyncedSelections;

// What the state sync reads, sets and tells: the controls it keeps in step, the altimeter
// setting and heading of the sensors, and the alerts' partner attitude alert.
struct StateSyncContext {
    Settings& settings;
    Navigation& nav;
    Obs& obs;
    Autopilot& ap;
    NavSource& nav_source;
    SyncedSelections& selections;
    HwAirData& air_hw;
    HwAttitude& attitude_hw;
    Alerts& alerts;
};

// The items two units keep in step, one row each: X(bit, name). The bit is the item's bit in
// CFG_STATE_SYNC_BITS and in the message's change mask.
#define ORBIS_SYNC_ITEMS(X)          \
    X(0x001, SYNC_HEADING_BUG)       \
    X(0x002, SYNC_OBS)               \
    X(0x004, SYNC_SELECTED_ALTITUDE) \
    X(0x008, SYNC_SELECTED_VS)       \
    X(0x010, SYNC_AUTOPILOT)         \
    X(0x020, SYNC_SOURCE)            \
    X(0x040, SYNC_BARO)              \
    X(0x080, SYNC_OAT)               \
    X(0x100, SYNC_HEADING)           \
    X(0x200, SYNC_ATTITUDE_ALERT)

enum SyncItem : int {
#define ORBIS_SYNC_ITEM_ENUM(bit, name) name = bit,
    ORBIS_SYNC_ITEMS(ORBIS_SYNC_ITEM_ENUM)
#undef ORBIS_SYNC_ITEM_ENUM
};

static_assert(SYNC_OBS == kSyncItemObs && SYNC_AUTOPILOT == kSyncItemAutopilot &&
              SYNC_SOURCE == kSyncItemSource);

// What a received state-sync message came to.
struct SyncReceipt {
    // This unit's own message heard back (a loopback, a broadcast address, a hub): dropped.
    bool own = false;
    // A request for the whole state with something to send: the caller answers at once.
    bool answer = false;
    // Values that were to be taken but lie outside what they are stored into: ignored.
    int out_of_range = 0;
};

// Cross-unit state synchronisation: which of the pilot's selections changed here since the last
// message, what an incoming message may overwrite, and the partner's temperature and attitude
// alert. The message layout is the link's; the partner is chosen by CFG_STATE_SYNC.
class StateSync {
  public:
    static constexpr float kNoTemperature = 999.0f;
    static constexpr int kTemperatureSeconds = 5;
    static constexpr int kLowestTemperature = -39;
    static constexpr int kHighestTemperature = 69;
    // What this unit sends for its temperature: it has none to share.
    static constexpr std::int16_t kSentTemperature = 9999;

    // A message this unit built is recognised as its own when it comes back within this many
    // once-a-second ticks (at least one whole second); a unit sends at most a few a second.
    static constexpr int kEchoSeconds = 2;
    static constexpr int kSentKept = 8;

    explicit StateSync(const StateSyncContext& c) : c_(c) {}

    // Gives the OBS, SRC SEL and AUTOPILOT controls their marker.
    void wire();
    // Start-up: no local changes, no partner temperature or alert, no altimeter setting received.
    void init();

    // Marks a pilot's change of the item when CFG_STATE_SYNC_BITS enables it.
    void sync_mark(int item);
    std::uint16_t sync_local_changes() const { return local_; }
    // The outgoing state; the local changes become its change mask and are cleared.
    void sync_build(StateSyncValues& out);
    // The values this unit would send now, with the pending changes as the mask.
    StateSyncValues sync_values() const;
    // A received state with a non-zero change mask; returns how many of its values were
    // ignored for lying outside what they are stored into.
    int sync_apply(const StateSyncValues& in);
    // A received message: this unit's own is dropped, a change mask of 0 marks the whole state
    // (answered when anything is enabled), anything else is applied.
    SyncReceipt sync_receive(const StateSyncValues& in);
    // Whether the values are those of a message this unit built within kEchoSeconds.
    bool sync_is_own(const StateSyncValues& in) const;
    // A received change mask of 0 asks for the whole state: marks every enabled item this unit
    // sends on request.
    void sync_mark_request();

    bool sync_partner_oat_valid() const;
    float sync_partner_oat() const { return partner_oat_; }
    int partner_oat_countdown() const { return oat_countdown_; }
    bool sync_partner_attitude_alert() const { return partner_alert_; }
    bool sync_baro_received() const { return baro_received_; }
    // Once a second: the partner temperature's countdown; the messages built age.
    void sync_tick();

  private:
    bool enabled(int item) const;
    bool may_apply(int item, std::uint16_t mask) const;
    void apply_temperature(std::int16_t value);
    void mark_baro_if_touched();
    void answer_none_values(const StateSyncValues& in);

    // A message built, for recognising it when it comes back.
    struct Sent {
        StateSyncValues values;
        int age = kEchoSeconds;  // expired
    };
    void remember_sent(const StateSyncValues& v);

    StateSyncContext c_;
    Sent sent_[kSentKept] = {};
    int next_sent_ = 0;
    std::uint16_t local_ = 0;
    float partner_oat_ = kNoTemperature;
    int oat_countdown_ = 0;
    bool partner_alert_ = false;
    bool baro_received_ = false;
};

}  // namespace orbis
