// orbis-link's JSON lines are streamed through a writer; they must stay the text the nlohmann
// objects gave, byte for byte. The object builders below are that earlier form.
#include "link_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/detail/conversions/to_chars.hpp>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace orbis::tool {
namespace {

// Gives compact one-line text with UTF-8 left unescaped. The replace handler is needed because
// random callsigns hold broken UTF-8: bad bytes become U+FFFD, where the default strict handler
// would throw.
std::string dumped(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The field need not be terminated. Everything from the first NUL on goes, then trailing spaces,
// so "AB  " followed by a NUL and "XY" gives "AB". With no NUL, find() returns npos and substr()
// keeps the whole field.
std::string trimmed(const char* text, std::size_t n) {
    std::string s(text, n);
    s = s.substr(0, s.find('\0'));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The json object sorts its keys by name, so the order of the assignments here does not show in
// the text, and the streaming writer has to produce the sorted order itself. The flags and source
// keys are written whatever the flags say.
nlohmann::json reference_record(const TrafficRecord& r) {
    nlohmann::json j;
    j["flags"] = r.flags;
    auto put = [&](std::uint32_t flag, const char* name, auto value) {
        if (r.has(flag)) j[name] = value;
    };
    put(TF_TIME, "time", r.time);
    put(TF_POSITION, "latitude", r.latitude);
    put(TF_POSITION, "longitude", r.longitude);
    put(TF_GEOMETRIC_ALTITUDE, "geometric_altitude", r.geometric_altitude);
    put(TF_PRESSURE_ALTITUDE, "pressure_altitude", r.pressure_altitude);
    put(TF_OWN_PRESSURE_ALTITUDE, "own_pressure_altitude", r.own_pressure_altitude);
    put(TF_TRACK, "track", r.track);
    put(TF_MAGNETIC_TRACK, "magnetic_track", r.magnetic_track);
    put(TF_GROUND_SPEED, "ground_speed", r.ground_speed);
    put(TF_VERTICAL_RATE, "vertical_rate", r.vertical_rate);
    put(TF_ADDRESS, "address", r.address);
    put(TF_ADDRESS_TYPE, "address_type", r.address_type);
    put(TF_EMITTER_CATEGORY, "emitter_category", r.emitter_category);
    put(TF_EMERGENCY_CODE, "emergency_code", r.emergency_code);
    put(TF_ALERT_STATUS, "alert_status", r.alert_status);
    put(TF_AIRBORNE, "airborne", r.airborne);
    put(TF_EXTRAPOLATED, "extrapolated", r.extrapolated);
    j["source"] = r.source;
    put(TF_FIX_QUALITY, "fix_quality", r.fix_quality);
    put(TF_SATELLITES, "satellites", r.satellites);
    if (r.has(TF_CALLSIGN)) j["callsign"] = trimmed(r.callsign, sizeof r.callsign);
    return j;
}

// std::round takes halves away from zero and keeps the sign of a zero: a latitude of -4 is -4e-7
// degrees, which scales to -0.4, rounds to minus zero and prints as -0.0.
double places(double v, double scale) {
    return std::round(v * scale) / scale;
}

// A null entry gives just ok as false. For a real one the address, the two codes, uat and ok are
// written regardless, and the rest depends on the valid bits or the position type.
std::string reference_entry_line(const AdsbEntry* entry) {
    nlohmann::json j = nlohmann::json::object();
    if (entry != nullptr) {
        const AdsbEntry& e = *entry;
        char hex[16];
        // Keeps the low 24 bits, so 0x0100ABCD becomes 00ABCD.
        std::snprintf(hex, sizeof hex, "%06X", e.address & 0xFFFFFFu);
        j["address"] = hex;
        if (e.has(ADSB_POSITION)) {
            j["latitude"] = places(e.latitude / 1e7, 1e6);
            j["longitude"] = places(e.longitude / 1e7, 1e6);
            j["nic"] = e.nic;
        }
        if (e.has(ADSB_ALTITUDE)) {
            j["altitude"] = e.altitude;
            j["altitude_geometric"] = e.altitude_geometric;
        }
        if (e.has(ADSB_GROUND_SPEED)) j["ground_speed"] = e.ground_speed / 1000.0;
        if (e.has(ADSB_TRACK)) j["track"] = e.track / 100.0;
        if (e.has(ADSB_VERTICAL_RATE)) j["vertical_rate"] = e.vertical_rate;
        if (e.has(ADSB_MODE_A)) {
            char code[8];
            // The remainder holds the text to four digits, with zeros in front: 65535 gives 5535
            // and 21 gives 0021.
            std::snprintf(code, sizeof code, "%04u", static_cast<unsigned>(e.mode_a % 10000));
            j["mode_a"] = code;
        }
        if (e.has(ADSB_CALLSIGN)) j["callsign"] = trimmed(e.callsign, sizeof e.callsign);
        j["emitter_category"] = e.emitter_category;
        j["emergency_code"] = e.emergency_code;
        if (e.position_type == POSITION_AIRBORNE) j["position_type"] = "airborne";
        if (e.position_type == POSITION_SURFACE) j["position_type"] = "surface";
        j["uat"] = e.uat;
    }
    j["ok"] = entry != nullptr;
    return dumped(j);
}

// Callsign bytes: mostly what the decoders produce, sometimes anything at all (a traffic
// report's callsign is eight bytes off the wire).
void random_text(char* out, std::size_t n, std::mt19937& rng) {
    const std::string usual = "ABCXYZ0129 .";
    // Quotes, backslashes, control characters and UTF-8 pieces, whole and broken.
    const std::string odd = "\"\\\x01\x1f\x7f\xc3\xa9\xe2\x82\xac\xff";
    // One kind is drawn per text: 0 gives arbitrary bytes, 1 mixes odd bytes into about a fifth of
    // the usual ones, 2 puts a NUL in the middle and 3 stays plain.
    const int kind = static_cast<int>(rng() % 4);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned r = rng();
        out[i] = kind == 0 ? static_cast<char>(r & 0xFF) : usual[r % usual.size()];
        if (kind == 1 && r % 5 == 0) out[i] = odd[(r / 5) % odd.size()];
    }
    if (kind == 2) out[n / 2] = '\0';
}

// Keeps the low bits of a 32-bit draw, so narrow types cover their whole range and signed ones
// come out negative about half the time.
template <class T>
T any(std::mt19937& rng) {
    return static_cast<T>(rng());
}

TEST(LinkJson, RecordsAreTheTextTheObjectsGave) {
    std::mt19937 rng(8086);
    // One line object serves all the records, so start() must leave nothing of the one before.
    JsonLine line;
    for (int n = 0; n < 20000; ++n) {
        TrafficRecord r;
        // Every seventh record has all flags set, which checks all the keys together and in order;
        // the others get random subsets.
        r.flags = n % 7 == 0 ? 0xFFFFFFFFu : any<std::uint32_t>(rng);
        r.time = any<std::uint32_t>(rng);
        r.latitude = any<std::int32_t>(rng);
        r.longitude = any<std::int32_t>(rng);
        r.geometric_altitude = any<std::int32_t>(rng);
        r.pressure_altitude = any<std::int32_t>(rng);
        r.own_pressure_altitude = any<std::int32_t>(rng);
        r.track = any<std::uint16_t>(rng);
        r.magnetic_track = any<std::int16_t>(rng);
        r.ground_speed = any<std::uint32_t>(rng);
        r.vertical_rate = any<std::int16_t>(rng);
        r.address = any<std::uint32_t>(rng);
        r.address_type = any<std::uint8_t>(rng);
        r.emitter_category = any<std::uint8_t>(rng);
        r.emergency_code = any<std::uint8_t>(rng);
        r.alert_status = any<std::uint8_t>(rng);
        r.airborne = any<std::uint8_t>(rng);
        r.extrapolated = any<std::uint8_t>(rng);
        r.source = any<std::uint32_t>(rng);
        r.fix_quality = any<std::uint8_t>(rng);
        r.satellites = any<std::uint8_t>(rng);
        random_text(r.callsign, sizeof r.callsign, rng);
        line.start();
        line.key<"record">();
        write_record(line, r);
        const std::string got(line.finish());
        ASSERT_EQ(got, dumped(nlohmann::json{{"record", reference_record(r)}}));
    }
}

// The string is built from the start and the end pointer that to_chars returns, because no
// terminator is written. The value must be finite. The function is internal to the library, so an
// upgrade may change or move it.
std::string general_form(double v) {
    char text[64];
    return {text, nlohmann::detail::to_chars(text, text + sizeof text, v)};
}

// Cuts the number out of the line: five characters stand before it and one brace after, so the
// nine characters of {"v":0.0} leave three.
std::string decimal_text(JsonLine& line, std::int64_t scaled, int places) {
    line.start();
    line.key<"v">();
    line.decimal(scaled, places);
    const std::string text(line.finish());
    return text.substr(5, text.size() - 6);
}

// The decimals the tool writes without the general formatting must still be its text: where its
// digits run long (a decimal almost half a unit in the last place from its double, just above a
// power of two), small values that take an exponent, whole numbers, and ranges of every value.
TEST(LinkJson, DecimalsAreTheGeneralFormattingsText) {
    JsonLine line;
    struct Case {
        std::int64_t scaled;
        int places;
        const char* text;
    };
    // Each value is scaled / 10^places. The exponent form starts below 0.0001: at 6 places 1
    // prints as 1e-06 but 100 as 0.0001. Whole results keep one decimal, as in 52.0.
    const Case cases[] = {
        {4547, 5, "0.045469999999999997"},
        {52631, 5, "0.5263099999999999"},
        {52265780, 6, "52.26578"},
        {-3938913, 6, "-3.938913"},
        {52000000, 6, "52.0"},
        {-180000000, 6, "-180.0"},
        {1, 6, "1e-06"},
        {-99, 6, "-9.9e-05"},
        {100, 6, "0.0001"},
        {0, 3, "0.0"},
        {12345, 2, "123.45"},
        {35999, 2, "359.99"},
        {2147483647, 3, "2147483.647"},
        {-2147483647, 6, "-2147.483647"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decimal_text(line, c.scaled, c.places), c.text) << c.scaled << " " << c.places;
        // Checks the table against the library as well, so a failure here alone points to the
        // library's text and not to the writer.
        EXPECT_EQ(general_form(static_cast<double>(c.scaled) / std::pow(10.0, c.places)), c.text);
    }
    for (int places = 1; places <= 9; ++places) {
        const double unit = std::pow(10.0, places);
        for (std::int64_t n = -20000; n <= 100000; ++n)
            ASSERT_EQ(decimal_text(line, n, places), general_form(static_cast<double>(n) / unit))
                << n << " " << places;
        std::mt19937 rng(static_cast<unsigned>(places));
        for (int i = 0; i < 30000; ++i) {
            // The cast to 32 bits brings in negative values; the generator's own result is
            // unsigned and would widen to positive ones.
            const std::int64_t n = static_cast<std::int32_t>(rng());
            ASSERT_EQ(decimal_text(line, n, places), general_form(static_cast<double>(n) / unit))
                << n << " " << places;
        }
    }
}

// Coordinates are rounded to millionths of a degree in floating point: values ending in 5 and
// the few just below zero (minus zero) are where an integer rounding would differ.
TEST(LinkJson, CoordinatesRoundAsTheDegreesDid) {
    JsonLine line;
    AdsbEntry e;
    e.valid = ADSB_POSITION;
    std::mt19937 rng(1090);
    for (std::int64_t v = -60000; v <= 60000; ++v) {
        // Even values go in as they are, which covers the small negatives that round to minus
        // zero. Odd ones are spread by 997 to about 6 degrees either side, and a v ending in 5
        // still gives a product ending in 5.
        e.latitude = static_cast<std::int32_t>(v % 2 == 0 ? v : v * 997);
        e.longitude = static_cast<std::int32_t>(rng());
        ASSERT_EQ(std::string(entry_line(line, &e)), reference_entry_line(&e)) << v;
    }
}

TEST(LinkJson, AdsbLinesAreTheTextTheObjectsGave) {
    std::mt19937 rng(6502);
    JsonLine line;
    EXPECT_EQ(std::string(entry_line(line, nullptr)), "{\"ok\":false}");
    for (int n = 0; n < 20000; ++n) {
        AdsbEntry e;
        e.valid = n % 5 == 0 ? 0xFFFF : any<std::uint16_t>(rng);
        e.address = any<std::uint32_t>(rng);
        // Coordinates near the poles, the equator and the date line as well as anywhere.
        const std::int32_t small = static_cast<std::int32_t>(rng() % 2001) - 1000;
        // The cast comes before the subtraction so that it is done in signed arithmetic: a draw of
        // 0 gives -900000000, which is -90 degrees, and the largest gives +90.
        e.latitude =
            n % 3 == 0 ? small : static_cast<std::int32_t>(rng() % 1800000001u) - 900000000;
        // Every twelfth entry has both coordinates near zero, as small is used here for multiples
        // of 4 and above for multiples of 3.
        e.longitude = n % 4 == 0 ? small * 7 : any<std::int32_t>(rng);
        e.altitude = any<std::int32_t>(rng) / 1000;
        // Every sixth speed is below 100 thousandths, which tests zeros after the point: 5 prints
        // as 0.005.
        e.ground_speed =
            n % 6 == 0 ? static_cast<std::int32_t>(rng() % 100) : any<std::int32_t>(rng);
        e.mode_a = any<std::uint16_t>(rng);
        e.track = any<std::uint16_t>(rng);
        e.vertical_rate = any<std::int16_t>(rng);
        e.nic = any<std::uint8_t>(rng);
        e.altitude_geometric = rng() % 2 == 0;
        e.uat = rng() % 2 == 0;
        e.emitter_category = any<std::uint8_t>(rng);
        e.emergency_code = any<std::uint8_t>(rng);
        e.position_type = static_cast<std::uint8_t>(rng() % 4);
        random_text(e.callsign, sizeof e.callsign, rng);
        const std::string got(entry_line(line, &e));
        ASSERT_EQ(got, reference_entry_line(&e)) << n;
    }
}

}  // namespace
}  // namespace orbis::tool
