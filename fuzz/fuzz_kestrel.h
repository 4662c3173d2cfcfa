#pragma once

// The KESTREL channel and the navigation radio under fuzzing: one instrument for the whole run,
// its state carried from input to input (a control bit brings it back to power-on first).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "fuzz_harness.h"
#include "link/frame_check.h"
#include "link/gdl90.h"
#include "link/kestrel.h"
#include "link/nav_radio.h"
#include "nav/nav_source.h"
#include "nav/vloc_record.h"
#include "settings/settings.h"
#include "traffic/traffic_store.h"

namespace orbis::fuzz {

// Packets the instrument sends on channel 4 carry a valid check, except the configuration
// record, which travels without one.
class CheckedChannel : public PacketChannel {
  public:
    bool packet_receive(std::uint8_t*, std::size_t, std::size_t&) override { return false; }
    void packet_send(const std::uint8_t* data, std::size_t n) override {
        require(n > 0 && n <= kBuildAreaSize);
        const bool config =
            n == Kestrel::kConfigSent && data[0] == MSG_KORVANTA && data[5] == KV_KESTREL_CONFIG;
        require(config || frame_check_verify(data, n));
    }
};

// Sentences of other prefixes reach the NMEA consumer whole and unchanged.
class CheckedConsumer : public NmeaConsumer {
  public:
    void expect(const char* line, std::size_t n) {
        line_ = line;
        n_ = n;
    }
    void nmea_sentence(const char* line, std::size_t length) override {
        require(line == line_ && length == n_);
    }

  private:
    const char* line_ = nullptr;
    std::size_t n_ = 0;
};

// The radio's values stay what their sentences can say.
inline void require_radio_in_range(const Instrument& in) {
    const NavRadio& r = in.nav_radio;
    require(std::strlen(r.station()) <= NavRadio::kStationSize);
    // Three digits of a sentence, or the ARINC selected course, a signed angle (-90 is 270).
    require(r.course() >= -180 && r.course() <= 999);
}

// A deviation byte in hundredths of full scale, or the record's reset marker.
inline bool radio_deviation(float d) {
    return d == 100.0f || (d >= -1.28f && d <= 1.27f);
}

// The radio's own sentence fields, as only the radio writes them.
inline void require_vloc_from_radio(const Instrument& in) {
    const VlocRecord& v = in.vloc;
    require(radio_deviation(v.vloc_lateral_dev()) && radio_deviation(v.vloc_gs_dev()));
    require(v.vloc_vor_bearing() >= 0.0f && v.vloc_vor_bearing() < 1000.0f);
    for (int flag : {v.vloc_loc(), v.vloc_from(), v.vloc_to()})
        require(flag == 0 || flag == 1);
}

// The editor names only values of a row's list, whatever record arrived.
inline void require_config_editor(const Kestrel& k) {
    for (int row = 0; row < KESTREL_ROW_COUNT; ++row) {
        const char* text = k.kestrel_config_value_text(row);
        require(text != nullptr && (text[0] == 0 || k.kestrel_config_can_step(row, 1) ||
                                    k.kestrel_config_can_step(row, -1)));
    }
}

// Control bits of a KESTREL input.
enum KestrelControl : std::uint8_t {
    KC_ARINC_SOURCE = 1,   // the KESTREL is the GPS navigation source (ARINC words are used)
    KC_SYNC_PARTNER = 2,   // the state-sync partner is reached through the KESTREL
    KC_SERIAL_PORT = 4,    // serial port 1 is the KESTREL's (its reader is enabled)
    KC_FLIGHT_BAG = 8,     // the flight bag is the navigation source
    KC_POWER_ON = 16,      // start from the power-on state
    KC_PERIODIC = 32,      // the periodic output after every packet
    KC_SERIAL_BYTES = 64,  // the rest is a byte stream on serial port 1, not packets
};

// Packet operations: a length byte, then the packet; two lengths are shortcuts.
inline constexpr std::uint8_t kOpArincWord = 0;   // 4 bytes: one relayed ARINC word
inline constexpr std::uint8_t kOpEditorStep = 1;  // 1 byte: row (low 4 bits), bit 7 down
inline constexpr std::uint8_t kOpRest = 255;      // the rest of the input is one packet

inline void kestrel_arinc_packet(Kestrel& k, const std::uint8_t* word) {
    std::uint8_t p[12] = {MSG_KORVANTA, 0, 0, 0, 0, KV_ARINC_WORD, 1, 0};
    std::memcpy(p + 8, word, 4);
    k.kestrel_packet(p, sizeof p);
}

inline void kestrel_editor_step(Kestrel& k, std::uint8_t op) {
    const int row = op & 0x0F;
    const int direction = (op & 0x80) ? -1 : 1;
    const bool could = k.kestrel_config_can_step(row, direction);
    require(k.kestrel_config_step(row, direction) == could);
    if (could) require(k.kestrel_config_value_text(row)[0] != 0);
}

inline void kestrel_settings(Instrument& in, std::uint8_t control) {
    Settings& s = in.settings;
    s.settings_set(CFG_DEMO_MODE, 0);
    s.settings_set(CFG_GPS_NAV_SRC, (control & KC_ARINC_SOURCE) ? 1 : 0);
    s.settings_set(CFG_STATE_SYNC, (control & KC_SYNC_PARTNER) ? 1 : 0);
    s.settings_set(CFG_STATE_SYNC_BITS, 0x3FF);
    s.settings_set(CFG_SERIAL_1, (control & (KC_SERIAL_PORT | KC_SERIAL_BYTES)) ? 5 : 0);
    in.nav_source.nav_source_set((control & KC_FLIGHT_BAG) ? NAV_SOURCE_FLIGHT_BAG : 0);
}

// The serial-port stream, 64 bytes per reader pass.
inline void kestrel_serial(FuzzInstrument& f, const std::uint8_t* p, std::size_t n) {
    Instrument& in = *f.in;
    in.kestrel.attach_port(&f.source);
    constexpr std::size_t kChunk = 64;
    for (std::size_t at = 0; at < n; at += kChunk) {
        f.source.feed(p + at, n - at < kChunk ? n - at : kChunk);
        in.kestrel.kestrel_reader();
        require(in.traffic.invariants_hold(true));
    }
    in.kestrel.attach_port(nullptr);
}

// Control byte (KestrelControl), then packet operations or a serial-port stream.
inline void fuzz_kestrel(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    FuzzInstrument& f = fuzz_instrument();
    if (data[0] & KC_POWER_ON) f.reset();
    Instrument& in = *f.in;
    static CheckedChannel channel;
    in.kestrel.attach_channel(&channel);
    const std::uint8_t control = data[0];
    kestrel_settings(in, control);
    if (control & KC_SERIAL_BYTES) {
        kestrel_serial(f, data + 1, size - 1);
    } else {
        for (std::size_t pos = 1; pos < size;) {
            const std::uint8_t op = data[pos++];
            const std::size_t left = size - pos;
            if (op == kOpArincWord && left >= 4) {
                kestrel_arinc_packet(in.kestrel, data + pos);
                pos += 4;
            } else if (op == kOpEditorStep && left >= 1) {
                kestrel_editor_step(in.kestrel, data[pos++]);
            } else {
                const std::size_t n = op == kOpRest || op > left ? left : op;
                in.kestrel.kestrel_packet(data + pos, n);
                pos += n;
            }
            require(in.traffic.invariants_hold(true));
            require_config_editor(in.kestrel);
            if (control & KC_PERIODIC) in.kestrel.kestrel_periodic_send();
        }
    }
    in.kestrel.kestrel_periodic_send();
    in.nav_radio.radio_tick();
    require_radio_in_range(in);
    require(in.traffic.invariants_hold(true));
    in.kestrel.attach_channel(nullptr);
}

// The check of a radio sentence: the sum of characters 6 .. at-1 as two nibble characters.
inline void fix_radio_check(char* w, std::size_t n) {
    struct Check {
        int number;
        std::size_t at;
    };
    static constexpr Check kChecks[] = {{21, 14}, {22, 12}, {23, 13}};
    if (n < 8) return;
    const int number = (w[6] - '0') * 10 + (w[7] - '0');
    for (const Check& c : kChecks) {
        if (c.number != number || n < c.at + 2) continue;
        unsigned sum = 0;
        for (std::size_t i = 6; i < c.at; ++i)
            sum += static_cast<unsigned char>(w[i]);
        w[c.at] = static_cast<char>('0' + ((sum >> 4) & 0xF));
        w[c.at + 1] = static_cast<char>('0' + (sum & 0xF));
    }
}

// Control bits of an NMEA input.
enum NmeaControl : std::uint8_t {
    NC_PREFIX = 1,       // every line starts with the radio's prefix
    NC_CHECK = 2,        // every line gets a valid check for its message number
    NC_PACKET = 4,       // lines arrive as '$' packets on the KESTREL channel
    NC_PASSTHROUGH = 8,  // lines arrive in the KESTREL's pass-through packet
    NC_POWER_ON = 16,    // start from the power-on state
    NC_TICK = 32,        // a second passes after every line
};

inline void deliver_sentence(Instrument& in, CheckedConsumer& consumer, std::uint8_t control,
                             const char* line, std::size_t n) {
    if (control & NC_PASSTHROUGH) {
        static std::uint8_t packet[Kestrel::kPacketCapacity];
        const std::size_t m = n + 4 < sizeof packet ? n : sizeof packet - 4;
        const std::uint8_t kind[4] = {0x2A, 0, 0, 0};
        std::memcpy(packet, kind, 4);
        std::memcpy(packet + 4, line, m);
        consumer.expect(reinterpret_cast<const char*>(packet + 4), m);
        in.kestrel.kestrel_packet(packet, m + 4);
        return;
    }
    consumer.expect(line, n);
    if ((control & NC_PACKET) && n > 0 && line[0] == '$')
        in.kestrel.kestrel_packet(reinterpret_cast<const std::uint8_t*>(line), n);
    else
        in.nav_radio.nav_radio_sentence(line, n);
}

// Control byte (NmeaControl), then lines separated by line feeds.
inline void fuzz_nmea(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    FuzzInstrument& f = fuzz_instrument();
    if (data[0] & NC_POWER_ON) f.reset();
    Instrument& in = *f.in;
    static CheckedConsumer consumer;
    in.nav_radio.attach_consumer(&consumer);
    const std::uint8_t control = data[0];
    static char line[Kestrel::kPacketCapacity];
    for (std::size_t pos = 1; pos < size;) {
        const auto* start = data + pos;
        const auto* end = static_cast<const std::uint8_t*>(std::memchr(start, '\n', size - pos));
        const std::size_t len = end ? static_cast<std::size_t>(end - start) : size - pos;
        pos += len + 1;
        std::size_t n = 0;
        if (control & NC_PREFIX) {
            std::memcpy(line, "$PMRRV", 6);
            n = 6;
        }
        const std::size_t m = len < sizeof line - n ? len : sizeof line - n;
        std::memcpy(line + n, start, m);
        n += m;
        if (control & NC_CHECK) fix_radio_check(line, n);
        deliver_sentence(in, consumer, control, line, n);
        require_radio_in_range(in);
        require_vloc_from_radio(in);
        if (control & NC_TICK) in.nav_radio.radio_tick();
    }
    in.nav_radio.attach_consumer(nullptr);
}

}  // namespace orbis::fuzz
