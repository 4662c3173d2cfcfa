/*
 * Builds the seed inputs in memory, each a target, a name and a byte string. The builder steps
 * append to one shared list, which is then moved out to the caller; they change no other shared
 * state, so their order only sets the order of the list. Apart from the plain text script and
 * settings seeds, an input starts with a control byte, followed by the stream for its target. One
 * function makes the link messages for both the framed seeds and the serial-port seed, and the
 * 1090 vectors feed those messages as well as the 1090 seeds.
 */
#pragma once

// Seed inputs for every fuzz target, made from the project's own frame builders and the public
// 1090 MHz vectors; make_seeds.cpp writes them to files, the regression test replays them.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_adsb.h"
#include "fuzz_kestrel.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "nav/obs.h"
#include "traffic/adsb.h"

namespace orbis::fuzz {

using Bytes = std::vector<std::uint8_t>;
using ModeSMessage = std::array<std::uint8_t, kModeSLongBytes>;

struct Seed {
    std::string target;
    // Names within one target differ by an index, a vector id or the control byte in decimal, so
    // control 0x1B gives all-control-27.
    std::string name;
    Bytes data;
};

// One 1090 vector case: its messages and whether it gives a receiver reference.
struct VectorCase {
    std::string id;
    std::vector<ModeSMessage> messages;
    bool has_reference = false;
    // Read only when has_reference is set: true selects ADSB_REFERENCE, false ADSB_MEAN. The
    // position is in degrees and is written the same way for both.
    bool local = false;  // a receiver position for local decoding, else only a hint
    double ref_lat = 0.0, ref_lon = 0.0;
};

class SeedBuilder {
  public:
    // The vectors may be empty. The 1090 target then gets no seeds at all, because the fill seeds
    // need a vector message too, and the link messages simply lack their 1090 entries.
    explicit SeedBuilder(std::vector<VectorCase> vectors) : vectors_(std::move(vectors)) {}

    // Moving the list out leaves seeds_ empty while vectors_ stays, so a second call builds the
    // same list again instead of doubling it.
    std::vector<Seed> all() {
        frames();
        kestrel();
        nmea();
        mode_s();
        uat();
        script();
        sync();
        feed();
        settings();
        return std::move(seeds_);
    }

  private:
    void add(const char* target, const std::string& name, Bytes data) {
        seeds_.push_back({target, name, std::move(data)});
    }

    // One built message, framed, appended to a stream.
    static void frame(Bytes& out, const std::uint8_t* msg, std::size_t n) {
        // The buffer is fixed in size and only the length that encode_frame returns is copied, so
        // the unused tail never reaches the stream.
        std::array<std::uint8_t, kFrameBufferSize> f{};
        const std::size_t len = encode_frame(msg, n, f);
        out.insert(out.end(), f.begin(), f.begin() + static_cast<long>(len));
    }

    template <typename Build>
    static Bytes message(Build build) {
        // BUILD writes into a zeroed scratch area and returns the length used; the copy is cut to
        // that length. A builder must stay within kBuildAreaSize, since it gets only a pointer and
        // no limit.
        std::array<std::uint8_t, kBuildAreaSize> buf{};
        const std::size_t n = build(buf.data());
        return Bytes(buf.begin(), buf.begin() + static_cast<long>(n));
    }

    static void put_le32(std::uint8_t* p, std::uint32_t v) {
        // Shifting gives low byte first on any host: 0x10009 becomes 09 00 01 00.
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    // A message with its check appended.
    static Bytes checked(Bytes body) {
        // The two check bytes must exist before the call, because the length passed includes them.
        // Used for messages put together by hand here.
        body.resize(body.size() + 2);
        frame_check_compute(body.data(), body.size());
        return body;
    }

    // Waypoint record: ident, hemisphere nibble, then packed decimal latitude and longitude.
    static void waypoint(std::uint8_t* rec, const char* ident, int lat_deg, int lon_deg) {
        // Copies exactly five characters, so shorter idents must be padded with blanks, as "BDF  "
        // is.
        std::memcpy(rec, ident, 5);
        // K counts half bytes from the start of the record, even ones being the upper half. The
        // ident takes 0 to 9, the hemispheres 10, latitude 11 to 20 and longitude 21 to 31, which
        // ends the record at 16 bytes. Only the addressed half is replaced, because neighbouring
        // digits share a byte.
        auto put = [rec](int k, int d) {
            std::uint8_t& b = rec[k >> 1];
            b = static_cast<std::uint8_t>((k & 1) ? ((b & 0xF0) | d) : ((b & 0x0F) | (d << 4)));
        };
        put(10, 0xD);  // north, east
        // Only the whole degrees vary; the digits after them are fixed. Longitude 87 gives 0, 8, 7
        // and then 45091000. Latitude must be 0 to 99 and longitude 0 to 999 for each entry to
        // stay one decimal digit.
        const int lat[10] = {lat_deg / 10, lat_deg % 10, 3, 0, 1, 5, 2, 5, 0, 0};
        const int lon[11] = {
            lon_deg / 100, (lon_deg / 10) % 10, lon_deg % 10, 4, 5, 0, 9, 1, 0, 0, 0};
        for (int i = 0; i < 10; ++i)
            put(11 + i, lat[i]);
        for (int i = 0; i < 11; ++i)
            put(21 + i, lon[i]);
    }

    std::vector<Bytes> link_messages() {
        std::vector<Bytes> m;
        m.push_back(message([](std::uint8_t* b) { return build_heartbeat(b, 45296, 3, 17); }));
        m.push_back(message([](std::uint8_t* b) {
            return build_initialization(b, true, false, true, false, true);
        }));
        m.push_back(message([](std::uint8_t* b) { return build_height_above_terrain(b, 1200); }));
        ReportValues own{0xABCDEF, 417000000, -915000000, 4500, 120, 500, 90.0f, "N123AB"};
        ReportValues tfc{0xA1B2C3, 417100000, -915100000, 5500, 140, -700, 270.0f, "UAL12"};
        m.push_back(
            message([&](std::uint8_t* b) { return build_report(b, MSG_OWNSHIP_REP, own); }));
        m.push_back(
            message([&](std::uint8_t* b) { return build_report(b, MSG_TRAFFIC_REP, tfc); }));
        m.push_back(
            message([](std::uint8_t* b) { return build_own_geo_altitude(b, 4600, false, 10); }));
        m.push_back(
            message([](std::uint8_t* b) { return build_identification(b, kDefaultSerial); }));
        ExtGpsValues gps{3,    9,     1300000000, 417000000, -915000000,
                         1000, -2000, 50,         4500.0f,   {5, 6, 7}};
        m.push_back(message([&](std::uint8_t* b) { return build_ext_gps(b, gps); }));
        BaroValues baro{1013.0f, false, true, 4500.0f, 15.0f};
        m.push_back(message([&](std::uint8_t* b) { return build_sensor_baro(b, baro); }));
        m.push_back(message([](std::uint8_t* b) { return build_sensor_co(b, 35, 1); }));
        m.push_back(message([](std::uint8_t* b) { return build_replay_request(b, 1, 2); }));
        m.push_back(
            message([](std::uint8_t* b) { return build_foreflight_identification(b, 99); }));
        AhrsValues ahrs{10.0f, 5.0f, 0.0f, 0.0f, 123.0f, 110.0f, 118.0f};
        m.push_back(message([&](std::uint8_t* b) { return build_foreflight_ahrs(b, ahrs); }));
        m.push_back(
            message([](std::uint8_t* b) { return build_korvanta_altitude(b, 1, 2, 3, 4500.0f); }));
        m.push_back(message([](std::uint8_t* b) { return build_korvanta_identity(b, 42); }));
        m.push_back(message([](std::uint8_t* b) { return build_bridge_reset(b); }));
        StateSyncValues request{};
        StateSyncValues change{0x3FF, 123, 0x8000 | 45, 1, 8500, -500, 2, 1, 2992, 15, 270};
        m.push_back(message([&](std::uint8_t* b) { return build_state_sync(b, request); }));
        m.push_back(message([&](std::uint8_t* b) { return build_state_sync(b, change); }));
        // Mixes near misses with the ends of the types: 361 is one past a full circle, while
        // INT32_MIN and INT16_MIN have no positive counterpart in their own type. The full mask
        // matches the ordinary change message above.
        StateSyncValues hostile;  // every value beyond what it is stored into
        hostile.change_mask = 0x3FF;
        hostile.heading_bug = 361;
        hostile.obs = 0x7FFF;
        hostile.selected_altitude = INT32_MIN;
        hostile.selected_vs = INT16_MIN;
        hostile.autopilot_mode = 7;
        hostile.cdi_source = 3;
        hostile.baro = 3101;
        hostile.dg_heading = 0xFFFE;
        m.push_back(message([&](std::uint8_t* b) { return build_state_sync(b, hostile); }));
        StatusValues status{};
        status.roll_valid = status.pitch_valid = status.heading_valid = true;
        m.push_back(message([&](std::uint8_t* b) { return build_status(b, status); }));
        m.push_back(message([](std::uint8_t* b) { return build_steering(b, 123.0f); }));
        // These entries come before the flight plan and the active leg, so the number of vector
        // messages shifts the index of those two, and with it their seed names.
        for (const VectorCase& c : vectors_)
            for (const ModeSMessage& msg : c.messages) {
                Bytes raw = {MSG_1090_LONG, 1, 2, 3};
                raw.insert(raw.end(), msg.begin(), msg.end());
                m.push_back(checked(raw));
            }
        Bytes plan = {MSG_FOREFLIGHT, FF_FLIGHT_PLAN};
        // Two header bytes, then records 16 bytes apart, hence the offsets 2, 18 and 34. The leg
        // below reuses the plan's last two waypoints.
        plan.resize(2 + 3 * kWaypointRecordSize);
        waypoint(plan.data() + 2, "KORD ", 41, 87);
        waypoint(plan.data() + 18, "BDF  ", 41, 89);
        waypoint(plan.data() + 34, "KDSM ", 41, 93);
        m.push_back(checked(plan));
        Bytes leg = {MSG_FOREFLIGHT, FF_ACTIVE_LEG};
        leg.resize(2 + 2 * kWaypointRecordSize);
        waypoint(leg.data() + 2, "BDF  ", 41, 89);
        waypoint(leg.data() + 18, "KDSM ", 41, 93);
        m.push_back(checked(leg));
        return m;
    }

    void frames() {
        const std::vector<Bytes> msgs = link_messages();
        // Every message alone with a few control settings, then all of them in one stream.
        static constexpr std::uint8_t kControls[] = {0x00, 0x01, 0x03, 0x13, 0x25};
        // The control settings repeat every five messages, so message 5 gets 0x00 again. The name
        // holds the index and the first message byte; a message inserted early in the list renames
        // all later ones and gives them other control settings.
        for (std::size_t i = 0; i < msgs.size(); ++i) {
            Bytes s = {kControls[i % std::size(kControls)]};
            frame(s, msgs[i].data(), msgs[i].size());
            add("frames", "msg-" + std::to_string(i) + "-id-" + std::to_string(msgs[i][0]), s);
        }
        for (std::uint8_t control : {0x03, 0x07, 0x1B}) {
            Bytes s = {control};
            for (const Bytes& m : msgs)
                frame(s, m.data(), m.size());
            add("frames", "all-control-" + std::to_string(control), s);
        }
    }

    static void packet(Bytes& s, const Bytes& p) {
        // The length goes into a single byte, so a packet may hold at most 255 bytes.
        s.push_back(static_cast<std::uint8_t>(p.size()));
        s.insert(s.end(), p.begin(), p.end());
    }

    static Bytes kestrel_config() {
        // Starts from zeros, so bytes not set below stay 0. From offset 9 come three groups of
        // five bytes, each a low-byte-first word and then its number 0, 1 or 2; the words
        // therefore sit at 9, 14 and 19. Seven single-byte values follow at 24 to 30, so the
        // length must be at least 31.
        Bytes c(Kestrel::kConfigLength, 0);
        c[0] = MSG_KORVANTA;
        c[4] = 0x41;
        c[5] = KV_KESTREL_CONFIG;
        c[6] = 1;
        put_le32(c.data() + 9, 0x10009);
        c[13] = 0;
        put_le32(c.data() + 14, 0x10002);
        c[18] = 1;
        put_le32(c.data() + 19, 0x10009);
        c[23] = 2;
        c[24] = 0, c[25] = 1, c[26] = 1, c[27] = 2, c[28] = 0, c[29] = 1, c[30] = 1;
        return c;
    }

    // An ARINC word with the label's octal number, some data and a normal sign-status matrix.
    static void arinc_op(Bytes& s, int label, std::uint32_t data) {
        // The label fills bits 0 to 7, the data's 19 bits start at bit 10 and the sign-status
        // matrix takes bits 29 and 30; bits 8, 9 and 31 stay zero. Label 5 with data 0x405 gives
        // 0x60101405, sent as 05 14 10 60 after the opcode.
        const std::uint32_t w =
            static_cast<std::uint32_t>(label) | ((data & 0x7FFFF) << 10) | (3u << 29);
        s.push_back(kOpArincWord);
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
    }

    void kestrel() {
        Bytes id(kIdentificationLong, 0);
        id[0] = 0x25;
        id[1] = 1;
        id[5] = kHardwareKestrel;
        Bytes tether = id;
        tether[5] = kHardwareTether;
        const std::uint8_t pass[] = "\x2A\0\0\0$PMRRV22V12345";
        // The array holds zero bytes, so its length must come from sizeof rather than strlen,
        // which would stop after the first byte. The 1 taken off is the terminator.
        const Bytes passthrough(pass, pass + sizeof pass - 1);
        Bytes sync = message([](std::uint8_t* b) {
            return build_state_sync(
                b, StateSyncValues{0x3FF, 90, 10, 0, 9000, 700, 1, 0, 1013, 20, 90});
        });
        Bytes request =
            message([](std::uint8_t* b) { return build_state_sync(b, StateSyncValues{}); });
        const std::uint8_t base = KC_POWER_ON | KC_SERIAL_PORT | KC_PERIODIC;
        Bytes s = {static_cast<std::uint8_t>(base | KC_SYNC_PARTNER)};
        for (const Bytes& p : {id, tether, passthrough, kestrel_config(), sync, request})
            packet(s, p);
        // Each row is stepped twice, the second time with the top bit set, so row numbers must
        // stay below 128.
        for (int row = 0; row < KESTREL_ROW_COUNT; ++row) {
            s.push_back(kOpEditorStep);
            s.push_back(static_cast<std::uint8_t>(row));
            s.push_back(kOpEditorStep);
            s.push_back(static_cast<std::uint8_t>(row | 0x80));
        }
        add("kestrel", "packets", s);
        // Every label, twice with different data, as the navigator's and the radio's source.
        for (int control :
             {KC_POWER_ON | KC_ARINC_SOURCE, KC_POWER_ON | KC_ARINC_SOURCE | KC_FLIGHT_BAG}) {
            Bytes a = {static_cast<std::uint8_t>(control)};
            for (int label = 0; label < 256; ++label) {
                // The factor 977 spreads the data between labels, and the largest value, 323700
                // for label 255, still fits the 19 bits that arinc_op keeps.
                arinc_op(a, label, 0x12345 + static_cast<std::uint32_t>(label) * 977u);
                arinc_op(a, label, 0x00400 + static_cast<std::uint32_t>(label));
            }
            add("kestrel", "arinc-labels-" + std::to_string(control), a);
        }
        // The bridge link behind the KESTREL's serial port.
        Bytes serial = {KC_POWER_ON | KC_SERIAL_BYTES};
        for (const Bytes& m : link_messages())
            frame(serial, m.data(), m.size());
        add("kestrel", "serial-port", serial);
    }

    static std::string radio(const std::string& body, std::size_t check_at) {
        // CHECK_AT is an index into the whole line, prefix included, and 0 means no check. The sum
        // runs from index 6, just after "$PMRRV", up to CHECK_AT. For 22V123 with 12 it is 336, or
        // 0x150, and its low byte is sent as "50". Half bytes above 9 become the characters from
        // ':' to '?', not letters.
        std::string line = "$PMRRV" + body;
        if (check_at == 0) return line;
        unsigned sum = 0;
        for (std::size_t i = 6; i < check_at; ++i)
            sum += static_cast<unsigned char>(line[i]);
        line += static_cast<char>('0' + ((sum >> 4) & 0xF));
        line += static_cast<char>('0' + (sum & 0xF));
        return line;
    }

    void nmea() {
        const std::string lines =
            radio(
                "21"
                "1:0?;?",
                14) +
            "\n" +
            radio(
                "21"
                "0000=;",
                14) +
            "\n" + radio("22V123", 12) + "\n" + radio("23V2705", 13) + "\n" + radio("25VOBK  ", 0) +
            "\n" + "$PGRMV22V359" + "\n" +
            "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\n";
        // The same lines run under four control settings. Among them are one without a check, one
        // with another prefix and an ordinary GPRMC sentence, so accepting and rejecting are both
        // tried.
        for (int control : {NC_POWER_ON | 0, NC_POWER_ON | NC_PACKET, NC_POWER_ON | NC_PASSTHROUGH,
                            NC_POWER_ON | NC_CHECK | NC_TICK}) {
            Bytes s = {static_cast<std::uint8_t>(control)};
            s.insert(s.end(), lines.begin(), lines.end());
            add("nmea", "sentences-" + std::to_string(control), s);
        }
        // These bodies carry neither the "$PMRRV" prefix nor check characters, unlike the lines
        // above, and go with the NC_PREFIX and NC_CHECK flags.
        const std::string bodies = "21:?0102\n22V045\n23V1800\n25VABCDE\n";
        Bytes s = {NC_POWER_ON | NC_PREFIX | NC_CHECK};
        s.insert(s.end(), bodies.begin(), bodies.end());
        add("nmea", "prefixed-checked", s);
    }

    static void reference(Bytes& s, double lat, double lon) {
        // Degrees are scaled by 1e7, so 52.25 becomes 522500000, and 180 degrees still fits 32
        // bits. Latitude comes first, both in the host's byte order.
        const auto la = static_cast<std::int32_t>(lat * 1e7),
                   lo = static_cast<std::int32_t>(lon * 1e7);
        const std::size_t at = s.size();
        s.resize(at + 8);
        std::memcpy(s.data() + at, &la, 4);
        std::memcpy(s.data() + at + 4, &lo, 4);
    }

    const ModeSMessage* vector_message(const char* id_prefix) const {
        // Takes the first message of the first case whose id starts with the prefix. Cases without
        // messages are passed over, and the caller must handle null.
        for (const VectorCase& c : vectors_)
            if (c.id.rfind(id_prefix, 0) == 0 && !c.messages.empty()) return &c.messages[0];
        return nullptr;
    }

    void mode_s() {
        for (const VectorCase& c : vectors_) {
            // The flag and the eight position bytes go together: a case without a reference gets
            // neither, and its messages follow the control byte directly.
            const int ref = !c.has_reference ? 0 : c.local ? ADSB_REFERENCE : ADSB_MEAN;
            Bytes s = {static_cast<std::uint8_t>(ADSB_CLEAR | ref)};
            if (c.has_reference) reference(s, c.ref_lat, c.ref_lon);
            for (const ModeSMessage& m : c.messages)
                s.insert(s.end(), m.begin(), m.end());
            add("1090", "vector-" + c.id, s);
        }
        // More addresses than the table holds: positions (the farthest goes) and identities
        // without one (the stalest goes).
        struct Fill {
            const char* name;
            const char* vector;
            std::uint8_t control;
        };
        static constexpr Fill kFills[] = {
            {"fill-positions", "airborne-local", ADSB_CLEAR | ADSB_REFERENCE | ADSB_FILL},
            {"fill-identities", "ident-", ADSB_CLEAR | ADSB_FILL | ADSB_DECAY_EACH},
            {"fill-surface", "surface-local", ADSB_CLEAR | ADSB_REFERENCE | ADSB_MEAN | ADSB_FILL},
        };
        for (const Fill& f : kFills) {
            const ModeSMessage* m = vector_message(f.vector);
            // A vector set without such a case gives no seed and no error, so the number of fill
            // seeds depends on the vectors supplied.
            if (m == nullptr) continue;
            Bytes s = {f.control};
            if (f.control & (ADSB_REFERENCE | ADSB_MEAN)) reference(s, 52.25, 3.92);
            s.insert(s.end(), {150, 0x40, 0x00, 0x01});
            s.insert(s.end(), m->begin(), m->end());
            // For fill-identities this is the same message again, so that seed holds it twice; the
            // position fills get an identity after their position.
            if (const ModeSMessage* id = vector_message("ident-"))
                s.insert(s.end(), id->begin(), id->end());
            add("1090", f.name, s);
        }
    }

    // A UAT payload: header (type, qualifier), address, state vector, and for the long types
    // the mode-status and auxiliary fields, with its code word.
    static Bytes uat_payload(std::uint8_t type, std::uint32_t address, double lat, double lon,
                             bool ground) {
        const bool is_long = type != 0;
        // Type 0 is the short form; all others use the long one. The code word's bytes are left
        // zero here, and uat() computes them only for its types seed.
        Bytes p(is_long ? kUatLongBytes : kUatBasicBytes, 0);
        p[0] = static_cast<std::uint8_t>(type << 3);
        p[1] = static_cast<std::uint8_t>(address >> 16);
        p[2] = static_cast<std::uint8_t>(address >> 8);
        p[3] = static_cast<std::uint8_t>(address);
        // A full circle is 2^24 steps. Latitude is sent in 23 bits, so a southern value wraps by
        // 180 and not 360: -33.9 becomes 146.1, about 6808753 and below 2^23. Longitude keeps 24
        // bits, with -91.5 becoming 268.5.
        const auto la =
            static_cast<std::uint32_t>((lat < 0 ? lat + 180.0 : lat) * 16777216.0 / 360.0);
        const auto lo =
            static_cast<std::uint32_t>((lon < 0 ? lon + 360.0 : lon) * 16777216.0 / 360.0);
        // The angles are packed without a gap: latitude ends in the upper seven bits of byte 6,
        // whose lowest bit is the top bit of longitude. Byte 9 keeps its own lowest bit zero.
        p[4] = static_cast<std::uint8_t>(la >> 15);
        p[5] = static_cast<std::uint8_t>(la >> 7);
        p[6] = static_cast<std::uint8_t>((la << 1) | (lo >> 23));
        p[7] = static_cast<std::uint8_t>(lo >> 15);
        p[8] = static_cast<std::uint8_t>(lo >> 7);
        p[9] = static_cast<std::uint8_t>(lo << 1);
        // Gives 221, or 0xDD, split over twelve bits: byte 10 is 0x0D and byte 11 is 0xD8, its
        // lower half being the fixed 8.
        const std::uint32_t alt = 4500 / 25 + 41;
        p[10] = static_cast<std::uint8_t>(alt >> 4);
        p[11] = static_cast<std::uint8_t>((alt << 4) | 8);
        p[12] = static_cast<std::uint8_t>((ground ? 2 : 0) << 6);
        p[13] = 0x50;
        p[14] = 0x30;
        p[15] = 0x42;
        p[16] = 0x50;
        if (is_long) {
            p[17] = 0x1C, p[18] = 0x3F, p[19] = 0x8E, p[20] = 0x0A, p[21] = 0x6B, p[22] = 0x5C;
            p[23] = 0x28, p[26] = 0x02, p[29] = 0x12, p[30] = 0x30;
        }
        return p;
    }

    void uat() {
        AdsbDecoder codes;
        Bytes s = {ADSB_CLEAR | ADSB_REFERENCE | ADSB_MEAN};
        reference(s, 41.7, -91.5);
        // Each type gets its own address and a latitude 0.01 degrees further north, so the
        // payloads stay separate targets. Type 4 is the one marked as on the ground. The payload's
        // size picks the matching code.
        for (int type = 0; type <= 10; ++type) {
            Bytes p = uat_payload(static_cast<std::uint8_t>(type),
                                  0xA00001u + static_cast<std::uint32_t>(type), 41.7 + type * 0.01,
                                  -91.5, type == 4);
            (p.size() == kUatLongBytes ? codes.long_code() : codes.basic_code()).encode(p.data());
            s.insert(s.end(), p.begin(), p.end());
        }
        add("uat", "types", s);
        // These two payloads keep their zero code words and go with ADSB_FIX_CHECK instead. They
        // share one address, first airborne and then on the ground.
        Bytes unencoded = {ADSB_CLEAR | ADSB_FIX_CHECK | ADSB_DECAY_EACH};
        for (bool ground : {false, true}) {
            const Bytes p = uat_payload(1, 0xB00001, -33.9, 151.2, ground);
            unencoded.insert(unencoded.end(), p.begin(), p.end());
        }
        add("uat", "southern-ground", unencoded);
        Bytes fill = {ADSB_CLEAR | ADSB_REFERENCE | ADSB_FILL | ADSB_EXPIRE_END};
        reference(fill, 41.7, -91.5);
        fill.insert(fill.end(), {150, 0xC0, 0x00, 0x01});
        const Bytes p = uat_payload(1, 0, 41.8, -91.4, false);
        fill.insert(fill.end(), p.begin(), p.end());
        add("uat", "fill", fill);
    }

    void script() {
        // The first script is a broad run of actions; the others hold settings changes, extreme
        // numbers such as 0xFFFFFFFF and -1e9, and link bytes written with spaces. The terminator
        // is not part of the seed.
        static constexpr const char* kScripts[] = {
            "# every action\n0 setting 12 1\n0 hw roll 10.5\n1 press knob\n2 release knob\n"
            "2 cw 3\n3 ccw\n3 down 240 500\n4 up 240 500\n4 press left\n5 release left\n"
            "5 texts t.json\n6 state s.json\n6 link 7E00810041DA0000000000007E\n",
            "0 setting 6 85\n0 setting 12 4\n2 press right\n3 release right\n4 state out.json\n",
            "0 screenshot a.png\n1 display b.png\n2 setting 199 0xFFFFFFFF\n3 hw ias -1e9\n",
            "10 link 7E 00 81 41 DB D0 08 02 B3 8B 7E\n20 cw 1000\n",
        };
        int i = 0;
        for (const char* s : kScripts)
            add("script", "script-" + std::to_string(i++), Bytes(s, s + std::strlen(s)));
    }

    // Control byte, then steps (fuzz_sync.h): messages with random and extreme values to both
    // units, the pilot's changes, seconds passing, a unit's own message brought back.
    void sync() {
        // Steps differ in length and have no separators, so one byte too many or too few shifts
        // the meaning of all that follow. The top bit of a step's first byte selects unit 1,
        // making 0x83 step 3 there, and 0xFB is -5 as a signed byte.
        const Bytes steps = {
            3,    0x00, 0x01,  // bug, 1 detent
            3,    0x01, 0x05,  // baro, 5 detents
            0x83, 0x02, 0xFB,  // unit 1: altitude, -5
            4,    50,          // a second
            1,    0xFF, 0x03, 0,    1,    2,    3,    4,    5,    6,    7,    8,
            9,    10,  // extremes
            0x81, 0xFF, 0x03, 29,   28,   27,   26,   25,   24,   23,   22,   21,
            20,   0,    0xFF, 0x03, 0x67, 0x01, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00,
            0x80, 0x18, 0xFC, 0x07, 0x03, 0xF9, 0x0A, 0x0F, 0x27, 0x69, 0x01,  // random
            2,    0x82,                                                        // requests
            5,    0x85,                                                        // own messages back
            6,    0x00, 0x00, 2,    4,    10,
        };
        for (std::uint8_t control : {0, 1, 2, 5}) {
            Bytes s = {control};
            s.insert(s.end(), steps.begin(), steps.end());
            add("sync", "steps-" + std::to_string(control), s);
        }
    }

    // Control byte, then one sentence a line (fuzz_feed.h): a steep bank at low speed among them.
    void feed() {
        // Ordinary sentences come first, then the edges: latitude -90 with longitude 180, a bank
        // of 89.99 degrees, whose tangent is above 5000, and 16777215, the largest 24-bit address.
        static constexpr const char* kLines =
            "XGPSDeskSim,-80.11,34.55,1200.1,359.05,55.6\n"
            "XATTDeskSim,359.3,2.5,-10.0\n"
            "XTRAFFICDeskSim,11259375,34.6,-80.2,4500,-700,1,270,95,N12345\n"
            "XGPSDeskSim,-80.11,34.55,30000,0,6.0\n"
            "XATTDeskSim,0,90,89.99\n"
            "XATTDeskSim,360,-90,-90\n"
            "XGPSDeskSim,180,-90,-500,-360,1000\n"
            "XTRAFFICDeskSim,16777215,-90,180,110000,-40000,0,-360,4000,ABCDEFGHIJ\n";
        for (std::uint8_t control : {0x01, 0x00, 0x1F}) {
            Bytes s = {control};
            s.insert(s.end(), kLines, kLines + std::strlen(kLines));
            add("feed", "sentences-" + std::to_string(control), s);
        }
    }

    void settings() {
        // One complete file, with a value at the 32-bit signed maximum, then a file with a single
        // setting, one with another number in its header, and one that breaks off inside a name
        // without its end line.
        static constexpr const char* kFiles[] = {
            "orbis-settings 1\n# an installation\nCFG_UNIT_FUNCTION = 1\nCFG_NAV_IDENT = "
            "0xA1B2C3\nCAL_ALT_TRIM_LO = -20\nCAL_ALT_TRIM_HI = 2147483647\n"
            "LAYOUT_ATTITUDE_PROFILE_0_SLOT_5 = 15\nLAYOUT_HEADING_PROFILE_1_SLOT_3 = 8\n"
            "BARO_SETTING_INHG100 = 2998\nBARO_SETTING_HPA = 1015.23975\nend\n",
            "orbis-settings 1\nCFG_IAS_UNITS = 3\nend\n",
            "orbis-settings 2\nend\n",
            "orbis-settings 1\nCFG_UNIT_FUNCTION = 1\nCFG_IAS_UN",
        };
        int i = 0;
        for (const char* s : kFiles)
            add("settings", "settings-" + std::to_string(i++), Bytes(s, s + std::strlen(s)));
    }

    std::vector<VectorCase> vectors_;
    std::vector<Seed> seeds_;
};

}  // namespace orbis::fuzz
