#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "link/arinc429.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "link/link_counters.h"

namespace orbis {

class Autopilot;
class FlightPlan;
class LinkMessages;
class NavRadio;
class NavSource;
class Navigation;
class Obs;
class Settings;
class StateSync;
class VlocRecord;

// The platform's packet channel 4 to the KESTREL unit: whole packets in both directions. The
// simulator has none; without one nothing is received and what is sent goes nowhere.
class PacketChannel {
  public:
    virtual ~PacketChannel() = default;
    // One pending packet into buf (at most `capacity` bytes, the rest dropped); false when none.
    virtual bool packet_receive(std::uint8_t* buf, std::size_t capacity, std::size_t& n) = 0;
    virtual void packet_send(const std::uint8_t* data, std::size_t n) = 0;
};

// Rows of the "KESTREL CFG" editor, in the configuration record's order: X(row, title, byte).
#define ORBIS_KESTREL_ROWS(X)                    \
    X(0, KESTREL_SERIAL_2, " SERIAL 2 ", 13)     \
    X(1, KESTREL_SERIAL_3, " SERIAL 3 ", 18)     \
    X(2, KESTREL_SERIAL_4, " SERIAL 4 ", 23)     \
    X(3, KESTREL_RX1_SPEED, "429 RX1 SPEED", 24) \
    X(4, KESTREL_RX1_SDI, "429 RX1 SDI", 25)     \
    X(5, KESTREL_RX2_SPEED, "429 RX2 SPEED", 26) \
    X(6, KESTREL_RX2_SDI, "429 RX2 SDI", 27)     \
    X(7, KESTREL_TX_SPEED, "429 TX SPEED", 28)   \
    X(8, KESTREL_TX_SDI, "429 TX SDI", 29)       \
    X(9, KESTREL_DIGITAL_AP, "DIGITAL AP", 30)

enum KestrelRow : int {
#define ORBIS_KESTREL_ROW_ENUM(row, name, title, byte) name = row,
    ORBIS_KESTREL_ROWS(ORBIS_KESTREL_ROW_ENUM)
#undef ORBIS_KESTREL_ROW_ENUM
        KESTREL_ROW_COUNT
};

// What the KESTREL unit's traffic reaches: the message layer behind the bridge, the navigation
// record and radio, the autopilot's second display and the state sync.
struct KestrelContext {
    Settings& settings;
    LinkFraming& link;
    LinkMessages& link_messages;
    NavRadio& nav_radio;
    Navigation& nav;
    NavSource& nav_source;
    FlightPlan& fp;
    Obs& obs;
    VlocRecord& vloc;
    Autopilot& ap;
    StateSync& sync;
};

// The KESTREL interface unit: GDL 90 frames on serial port 1 (a bridge behind it reaches the
// message layer as if it were on the bridge link) and packets on channel 4: its configuration
// record and editor, its identity, relayed ARINC 429 words, navigation-radio sentences and the
// state sync when the partner is reached through it.
class Kestrel {
  public:
    static constexpr std::size_t kPacketCapacity = 1310;
    static constexpr std::size_t kConfigLength = 36;  // as received
    static constexpr std::size_t kConfigSent = 30;    // as sent: "DIGITAL AP" does not travel
    static constexpr std::uint8_t kNoConfiguration = 255;
    static constexpr std::size_t kCommandAt = 8;

    explicit Kestrel(const KestrelContext& c);

    void init();
    void attach_port(LinkByteSource* port) { port_ = port; }
    void attach_channel(PacketChannel* channel) { channel_ = channel; }

    // Drains serial port 1 while CFG_SERIAL_1 is 5, then the pending channel-4 packets.
    void kestrel_reader();
    void kestrel_packet(const std::uint8_t* packet, std::size_t n);
    // The channel-4 output, one call per output period.
    void kestrel_periodic_send();

    // The configuration editor. The query goes out once while none is pending.
    void kestrel_config_query();
    // A value outside the row's list is ignored; a change is sent at once with command 1.
    void kestrel_config_set_row(int row, int value);
    // One knob step up (+1) or down (-1) the row's list; false at its end.
    bool kestrel_config_step(int row, int direction);
    int kestrel_config_value(int row) const;
    // The value's name ("TETHER", "LOW", "1 PILOT"...), "" for one outside the list.
    const char* kestrel_config_value_text(int row) const;
    static const char* kestrel_config_title(int row);
    // Whether a step is possible: the editor's arrows.
    bool kestrel_config_can_step(int row, int direction) const;
    // The editor's row, kept between visits of the sub-menu.
    int kestrel_config_row() const { return row_; }
    void kestrel_config_select_row(int row);

    // The KORVANTA bridge reset on channel 4.
    void kestrel_reset();
    // A configuration has been received (its serial-2 device is not 255).
    bool kestrel_configured() const { return config_[13] != kNoConfiguration; }
    // Serial port 1 is the KESTREL's, configured, with a bridge on its serial-4 port.
    bool kestrel_supplies_bridge() const;

    const std::array<std::uint8_t, kConfigLength>& kestrel_config_record() const { return config_; }
    bool kestrel_identity_present() const { return identity_present_; }
    const DeviceIdentity& kestrel_identity() const { return identity_; }
    bool reader_enabled() const { return enabled_; }
    bool query_pending() const { return query_pending_; }
    std::uint32_t periodic_calls() const { return calls_; }
    // What serial port 1 delivered.
    const LinkCounters& counters() const { return counters_; }
    Arinc429& arinc() { return arinc_; }

  private:
    void drain_port();
    void drain_channel();
    void state_sync(const std::uint8_t* p, std::size_t n);
    void send_packet(std::size_t n);
    void send_state_sync();
    void send_config(std::uint8_t command);
    void write_row(int row, int value);

    KestrelContext c_;
    Arinc429 arinc_;
    LinkByteSource* port_ = nullptr;
    PacketChannel* channel_ = nullptr;
    FrameAssembler rx_;
    std::array<std::uint8_t, kPacketCapacity> packet_{};
    std::array<std::uint8_t, kBuildAreaSize> out_{};
    std::array<std::uint8_t, kConfigLength> config_{};
    DeviceIdentity identity_{};
    bool identity_present_ = false;
    bool enabled_ = false;
    bool query_pending_ = false;
    std::uint32_t calls_ = 0;
    int row_ = 0;
    LinkCounters counters_{};
};

}  // namespace orbis
