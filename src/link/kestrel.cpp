/*
 * Connects to the interface unit over two paths: framed bytes from a serial port go to the message
 * layer, and whole packets from a channel are sorted by their leading bytes into radio sentences,
 * identities, ARINC words, state sync and a configuration record. Outgoing messages are built in
 * one shared buffer and sent at once, many of them from a periodic call paced by a call counter.
 * The editor functions change the stored record through row tables and send it back; a received
 * record replaces it.
 */
#include "link/kestrel.h"

#include <cstring>

#include "link/link_messages.h"
#include "link/nav_radio.h"
#include "nav/autopilot.h"
#include "nav/nav_source.h"
#include "nav/state_sync.h"
#include "settings/settings.h"

namespace orbis {

Kestrel::Kestrel(const KestrelContext& c)
    : c_(c), arinc_(c.fp, c.link_messages, c.nav, c.nav_radio, c.nav_source, c.obs, c.vloc) {}
namespace {

constexpr int kSerial1Kestrel = 5;
constexpr int kSyncPartnerKestrel = 1;
constexpr int kGpsNavSrcKestrel = 1;
constexpr std::uint8_t kVersion = 1;
constexpr std::uint32_t kKindIdentification = 0x25;
constexpr std::uint32_t kKindPassthrough = 0x2A;
constexpr std::uint32_t kKindKorvanta = 0x75;
constexpr std::size_t kTextAt = 4;
constexpr std::size_t kSubtypeAt = 5;
constexpr std::size_t kVersionAt = 6;
constexpr std::size_t kArincWordAt = 8;
constexpr std::size_t kArincLength = 12;  // the word's bytes; the check follows
constexpr int kIdentificationEvery = 50;
constexpr int kQueryEvery = 10;

// The values each row steps through, in order, and their names.
struct RowValues {
    int count;
    // Listed in ascending order, because neighbour() takes the first larger value going up and the
    // first smaller one coming down from the end.
    int values[4];
    const char* const* names;  // by value
};

constexpr const char* kDeviceNames[] = {"ORBIS",     "NAVCOMM",   "TETHER",
                                        "TTH+ORBIS", "NMEA 4800", "NMEA 9600"};
constexpr const char* kSpeedNames[] = {"HIGH", "LOW"};
constexpr const char* kSdiNames[] = {"0 COMMON", "1 PILOT", "2 COPILOT"};
constexpr const char* kAutopilotNames[] = {"NONE", "TYPE 1", "TYPE 2"};

// The serial-2 and serial-3 ports skip devices 2 and 3; serial 4 takes no NMEA device.
constexpr RowValues kSerialPort{4, {0, 1, 4, 5}, kDeviceNames};
constexpr RowValues kSerial4{3, {0, 2, 3}, kDeviceNames};
constexpr RowValues kSpeed{2, {0, 1}, kSpeedNames};
constexpr RowValues kSdi{3, {0, 1, 2}, kSdiNames};
constexpr RowValues kAutopilot{3, {0, 1, 2}, kAutopilotNames};

constexpr const RowValues* kRowValues[] = {&kSerialPort, &kSerialPort, &kSerial4, &kSpeed,
                                           &kSdi,        &kSpeed,      &kSdi,     &kSpeed,
                                           &kSdi,        &kAutopilot};
constexpr const char* kRowTitles[] = {
#define ORBIS_KESTREL_ROW_TITLE(row, name, title, byte) title,
    ORBIS_KESTREL_ROWS(ORBIS_KESTREL_ROW_TITLE)
#undef ORBIS_KESTREL_ROW_TITLE
};
constexpr std::size_t kRowBytes[] = {
#define ORBIS_KESTREL_ROW_BYTE(row, name, title, byte) byte,
    ORBIS_KESTREL_ROWS(ORBIS_KESTREL_ROW_BYTE)
#undef ORBIS_KESTREL_ROW_BYTE
};
// kRowValues is written by hand, while the titles and bytes expand from ORBIS_KESTREL_ROWS. This
// catches a missing entry, not two in the wrong order.
static_assert(std::size(kRowValues) == KESTREL_ROW_COUNT);

// The line word that goes with a serial port's device, at the four bytes before it.
constexpr std::uint32_t kLineWords[] = {0x10009, 0x10002, 0x10009, 0x10009, 0x10001, 0x10002};
constexpr std::uint32_t kSerial4LineWord = 0x10009;

bool row_valid(int row) {
    return row >= 0 && row < KESTREL_ROW_COUNT;
}

int position_of(const RowValues& v, int value) {
    for (int i = 0; i < v.count; ++i)
        if (v.values[i] == value) return i;
    return -1;
}

// The next value of the list after (direction +1) or before (-1) the given one, which need not
// be in the list; -1 at the end.
int neighbour(const RowValues& v, int value, int direction) {
    // The value may be one the list lacks: with 0, 1, 4, 5 a stored 2 steps up to 4 and down to 1.
    // A direction of 0 counts as down.
    if (direction > 0) {
        for (int i = 0; i < v.count; ++i)
            if (v.values[i] > value) return v.values[i];
    } else {
        for (int i = v.count - 1; i >= 0; --i)
            if (v.values[i] < value) return v.values[i];
    }
    return -1;
}

std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void put_le32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

void Kestrel::init() {
    rx_.clear();
    packet_.fill(0);
    out_.fill(0);
    config_.fill(0);
    config_[0] = MSG_KORVANTA;
    config_[4] = 0x41;
    config_[kSubtypeAt] = KV_KESTREL_CONFIG;
    config_[kVersionAt] = kVersion;
    // kestrel_configured() tests this byte. Left at zero, the record would count as configured and
    // the automatic query would not go out, so init() must run first.
    config_[13] = kNoConfiguration;
    identity_ = DeviceIdentity{};
    identity_present_ = false;
    enabled_ = false;
    query_pending_ = false;
    calls_ = 0;
    row_ = 0;
    counters_ = LinkCounters{};
    arinc_.init();
}

// --- Reader ---

void Kestrel::kestrel_reader() {
    if (c_.settings.settings_get(CFG_SERIAL_1) != kSerial1Kestrel) {
        enabled_ = false;
        return;
    }
    enabled_ = true;
    const std::uint64_t before = counters_.bytes;
    drain_port();
    // The count has grown only if the port delivered a byte in this call; otherwise waiting
    // channel packets are left for a later call.
    if (counters_.bytes != before) drain_channel();
}

// An accepted frame keeps the link alive; the bridge link's output switch is not this port's.
void Kestrel::drain_port() {
    constexpr std::uint8_t kStaleFlags = kAsmEnded | kAsmOverflow | kAsmEmptyFlag;
    std::uint8_t ignored_switch = 1;
    std::uint8_t b = 0;
    while (port_ != nullptr && port_->link_read_byte(b)) {
        ++counters_.bytes;
        if (rx_.assemble_byte(b, ignored_switch)) {
            ++counters_.frames;
            if (c_.link_messages.dispatch_message(rx_.buffer(), rx_.count(), false, counters_))
                c_.link.link_activity_reset();
        } else if (rx_.flags() & kStaleFlags) {
            // This byte completed no frame but left an end, overflow or empty flag, which must not
            // carry over to the next byte.
            rx_.clear_flags();
        }
    }
}

void Kestrel::drain_channel() {
    std::size_t n = 0;
    // The clamp keeps the length within packet_ even if the channel reports more than it stored.
    while (channel_ != nullptr && channel_->packet_receive(packet_.data(), packet_.size(), n))
        kestrel_packet(packet_.data(), n < packet_.size() ? n : packet_.size());
}

// --- Packets ---

void Kestrel::kestrel_packet(const std::uint8_t* p, std::size_t n) {
    if (p == nullptr || n == 0) return;
    // Tested before the four-byte minimum, so a short sentence still gets through. It cannot hide
    // a kind word: '$' is 0x24, and the kinds below start with 0x25, 0x2A and 0x75.
    if (p[0] == '$') {
        c_.nav_radio.nav_radio_sentence(reinterpret_cast<const char*>(p), n);
        return;
    }
    if (n < 4) return;
    const std::uint32_t kind = le32(p);
    if (kind == kKindIdentification && n >= kIdentificationLong) {
        DeviceIdentity id;
        if (read_identification(p, kIdentificationLong, 0, id) < 0) return;
        if (id.hardware == kHardwareKestrel) {
            identity_ = id;
            identity_present_ = true;
        } else if (id.hardware == kHardwareTether) {
            c_.link_messages.set_tether_identity(id);
        }
    } else if (kind == kKindPassthrough) {
        // The sentence is what follows the word, not the whole packet.
        c_.nav_radio.nav_radio_sentence(reinterpret_cast<const char*>(p + kTextAt), n - kTextAt);
    } else if (kind == kKindKorvanta && n > kVersionAt && p[kVersionAt] == kVersion) {
        switch (p[kSubtypeAt]) {
            case KV_STATE_SYNC:
                state_sync(p, n);
                break;
            case KV_ARINC_WORD:
                // The word fills bytes 8 to 11, so 12 bytes are enough.
                if (n >= kArincLength &&
                    c_.settings.settings_get(CFG_GPS_NAV_SRC) == kGpsNavSrcKestrel)
                    arinc_.arinc_word(le32(p + kArincWordAt));
                break;
            case KV_KESTREL_CONFIG:
                // A short record is dropped whole, since the copy below reads 36 bytes; the stored
                // record then stays as it was.
                if (n < kConfigLength) break;
                std::memcpy(config_.data(), p, kConfigLength);
                c_.ap.ap_second_display_config(config_[13], config_[30]);
                break;
            default:
                break;
        }
    }
}

void Kestrel::state_sync(const std::uint8_t* p, std::size_t n) {
    StateSyncValues v;
    if (c_.settings.settings_get(CFG_STATE_SYNC) != kSyncPartnerKestrel ||
        !read_state_sync(p, n, v))
        return;
    const SyncReceipt r = c_.sync.sync_receive(v);
    // Our own message is only counted; it gets no answer.
    if (r.own) {
        ++counters_.own_state_sync;
        return;
    }
    counters_.out_of_range += static_cast<std::uint64_t>(r.out_of_range);
    if (r.answer) send_state_sync();
}

// --- Sending ---

void Kestrel::send_packet(std::size_t n) {
    if (channel_ != nullptr && n != 0) channel_->packet_send(out_.data(), n);
}

void Kestrel::send_state_sync() {
    StateSyncValues v;
    c_.sync.sync_build(v);
    send_packet(build_state_sync(out_.data(), v));
}

// The record travels without its last bytes and without a computed check.
void Kestrel::send_config(std::uint8_t command) {
    // The command is 0 for a query and 1 for a changed row, so it is set anew before each send.
    // The 30 bytes sent are 0 to 29; an edit of byte 30 changes only the stored copy.
    config_[kCommandAt] = command;
    std::memcpy(out_.data(), config_.data(), kConfigSent);
    send_packet(kConfigSent);
}

void Kestrel::kestrel_periodic_send() {
    // The count starts at 0, which all the intervals below divide, so the first call is due for
    // each of them; identification follows on calls 50, 100 and so on.
    const std::uint32_t n = calls_;
    send_packet(build_status(out_.data(), c_.link_messages.status_values()));
    if (c_.sync.sync_local_changes() != 0 &&
        c_.settings.settings_get(CFG_STATE_SYNC) == kSyncPartnerKestrel)
        send_state_sync();
    if (n % 2 == 0 && c_.nav_source.nav_source() == NAV_SOURCE_FLIGHT_BAG)
        send_packet(build_steering(out_.data(), c_.ap.ap_gpss_heading_command()));
    if (n % kIdentificationEvery == 0)
        send_packet(build_identification(out_.data(), c_.link_messages.serial_number()));
    if (n % kQueryEvery == 0) {
        // While the unit is enabled but unconfigured, call 0 sends a query, call 10 only clears
        // the flag and call 20 asks again, so an unanswered query repeats every 20 calls. The
        // clearing also releases a query made from the editor.
        if (!query_pending_ && !kestrel_configured() && enabled_) {
            query_pending_ = true;
            send_config(0);
        } else {
            query_pending_ = false;
        }
    }
    ++calls_;
}

void Kestrel::kestrel_reset() {
    send_packet(build_bridge_reset(out_.data()));
}

bool Kestrel::kestrel_supplies_bridge() const {
    // Of the serial-4 values, 2 (TETHER) and 3 (TTH+ORBIS) count as a bridge; 0 does not.
    const std::uint8_t serial4 = config_[kRowBytes[KESTREL_SERIAL_4]];
    return c_.settings.settings_get(CFG_SERIAL_1) == kSerial1Kestrel && kestrel_configured() &&
           (serial4 == 2 || serial4 == 3);
}

// --- Configuration editor ---

void Kestrel::kestrel_config_query() {
    if (query_pending_) return;
    // An arriving record does not clear this flag; the next kestrel_periodic_send() whose call
    // number is a multiple of 10 does.
    query_pending_ = true;
    send_config(0);
}

int Kestrel::kestrel_config_value(int row) const {
    return row_valid(row) ? config_[kRowBytes[row]] : -1;
}

const char* Kestrel::kestrel_config_title(int row) {
    return row_valid(row) ? kRowTitles[row] : "";
}

const char* Kestrel::kestrel_config_value_text(int row) const {
    if (!row_valid(row)) return "";
    const RowValues& v = *kRowValues[row];
    const int value = kestrel_config_value(row);
    // Names are indexed by the value, not by its place in the list: on serial 4 the value 3 stands
    // third but reads names[3], "TTH+ORBIS". The position test keeps an unlisted 255 from indexing
    // past the table.
    return position_of(v, value) < 0 ? "" : v.names[value];
}

bool Kestrel::kestrel_config_can_step(int row, int direction) const {
    return row_valid(row) && neighbour(*kRowValues[row], kestrel_config_value(row), direction) >= 0;
}

bool Kestrel::kestrel_config_step(int row, int direction) {
    if (!kestrel_config_can_step(row, direction)) return false;
    kestrel_config_set_row(row, neighbour(*kRowValues[row], kestrel_config_value(row), direction));
    return true;
}

void Kestrel::kestrel_config_set_row(int row, int value) {
    // write_row() uses a serial port's value as an index into the six entries of kLineWords, so
    // the list check has to come first. Setting the value already stored is still sent.
    if (!row_valid(row) || position_of(*kRowValues[row], value) < 0) return;
    write_row(row, value);
    send_config(1);
}

void Kestrel::write_row(int row, int value) {
    // For a serial port this is the device byte, and its line word lies in the four bytes before
    // it. Serial 2 set to 4 writes byte 13 and puts 0x10001 in bytes 9 to 12 as 01 00 01 00.
    const std::size_t at = kRowBytes[row];
    config_[at] = static_cast<std::uint8_t>(value);
    if (row == KESTREL_SERIAL_2 || row == KESTREL_SERIAL_3)
        put_le32(config_.data() + at - 4, kLineWords[value]);
    if (row == KESTREL_SERIAL_4) put_le32(config_.data() + at - 4, kSerial4LineWord);
}

void Kestrel::kestrel_config_select_row(int row) {
    if (row_valid(row)) row_ = row;
}

}  // namespace orbis
