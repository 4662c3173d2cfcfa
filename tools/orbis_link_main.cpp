// orbis-link: the bridge-link codec from the command line.
//   orbis-link decode [FILE]              GDL 90 byte stream -> one JSON line per frame
//   orbis-link adsb [FILE] [--ref LAT,LON] raw ADS-B hex lines -> one JSON line per message
//   orbis-link magvar LAT LON [YEAR]      magnetic variation there, degrees
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/frame_check.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "link_json.h"
#include "magvar_command.h"
#include "traffic/adsb.h"

namespace {

using namespace orbis;

constexpr int kUsageError = 2;
constexpr int kInputError = 1;

constexpr const char* kUsage =
    "usage: orbis-link decode [FILE]\n"
    "       orbis-link adsb [FILE] [--ref LAT,LON]\n"
    "       orbis-link magvar LAT LON [YEAR]\n"
    "FILE '-' or absent reads standard input.\n";

int usage() {
    std::cerr << kUsage;
    return kUsageError;
}

bool carries_record(std::uint8_t id) {
    switch (id) {
        case MSG_OWNSHIP_REP:
        case MSG_TRAFFIC_REP:
        case MSG_1090_BASIC:
        case MSG_1090_LONG:
        case MSG_RAW_BASIC_REP:
        case MSG_RAW_LONG_REP:
        case MSG_EXT_GPS:
            return true;
        default:
            return false;
    }
}

// The named file, or standard input for "-" or no name; null (with a message) when unreadable.
std::istream* open_input(const std::optional<std::string>& path, std::ifstream& file) {
    if (!path || *path == "-") return &std::cin;
    file.open(*path, std::ios::binary);
    if (!file) {
        std::cerr << "orbis-link: cannot open " << *path << "\n";
        return nullptr;
    }
    return &file;
}

int run_decode(std::istream& in) {
    auto framing = std::make_unique<FrameAssembler>();
    auto adsb = std::make_unique<AdsbDecoder>();
    Gdl90Reader reader;
    std::uint8_t output_switch = 1;
    char c;
    while (in.get(c)) {
        if (!framing->assemble_byte(static_cast<std::uint8_t>(c), output_switch)) continue;
        const std::uint8_t* frame = framing->buffer();
        const std::size_t n = framing->count();
        nlohmann::json j;
        j["id"] = frame[0];
        j["name"] = message_name(frame[0]);
        j["length"] = n;
        const bool crc_ok = frame_check_verify(frame, n);
        j["crc_ok"] = crc_ok;
        TrafficRecord rec;
        if (crc_ok && carries_record(frame[0]) &&
            reader.decode_report(frame, n, rec, *adsb, MeanPosition{}))
            j["record"] = tool::record_json(rec);
        std::cout << tool::json_line(j) << "\n";
    }
    return 0;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses one raw-message line; false with a reason for a bad line.
bool parse_line(std::string line, bool& uat, std::vector<std::uint8_t>& bytes, std::string& why) {
    uat = false;
    if (line[0] == '*') {
        line.erase(0, 1);
    } else if (line[0] == '-') {
        uat = true;
        line.erase(0, 1);
    }
    line = line.substr(0, line.find(';'));
    if (line.size() % 2 != 0) {
        why = "odd number of hexadecimal digits";
        return false;
    }
    bytes.clear();
    for (std::size_t i = 0; i < line.size(); i += 2) {
        const int hi = hex_value(line[i]), lo = hex_value(line[i + 1]);
        if (hi < 0 || lo < 0) {
            why = "not hexadecimal";
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    const std::size_t n = bytes.size();
    const bool ok = uat ? (n == kUatBasicBytes || n == kUatLongBytes) : (n == 14 || n == 7);
    if (!ok) why = uat ? "a UAT message has 30 or 48 bytes" : "a 1090 message has 7 or 14 bytes";
    return ok;
}

int run_adsb(std::istream& in, const AdsbReference* ref) {
    auto adsb = std::make_unique<AdsbDecoder>();
    if (ref) adsb->reference() = *ref;
    std::string line;
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        line.erase(0, start);
        bool uat = false;
        std::vector<std::uint8_t> bytes;
        std::string why;
        if (!parse_line(line, uat, bytes, why)) {
            std::cerr << "orbis-link: line " << number << ": " << why << "\n";
            continue;
        }
        const AdsbEntry* e = uat ? adsb->decode_uat(bytes.data(), bytes.size(), 0, MeanPosition{})
                                 : adsb->decode_1090(bytes.data(), bytes.size(), 0, MeanPosition{});
        nlohmann::json j = e ? tool::entry_json(*e) : nlohmann::json::object();
        j["ok"] = e != nullptr;
        std::cout << tool::json_line(j) << "\n";
    }
    return 0;
}

bool parse_ref(const std::string& text, AdsbReference& ref) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    const std::string lat_text = text.substr(0, comma), lon_text = text.substr(comma + 1);
    char* end = nullptr;
    const double lat = std::strtod(lat_text.c_str(), &end);
    if (lat_text.empty() || *end) return false;
    const double lon = std::strtod(lon_text.c_str(), &end);
    if (lon_text.empty() || *end) return false;
    if (!(lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0)) return false;
    ref.latitude = static_cast<std::int32_t>(lat * 1e7);
    ref.longitude = static_cast<std::int32_t>(lon * 1e7);
    ref.fix_quality = 3;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "-h" || command == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "magvar") return tool::run_magvar({argv + 2, argv + argc}, std::cout, std::cerr);
    std::optional<std::string> path;
    std::optional<AdsbReference> ref;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (command == "adsb" && arg == "--ref") {
            AdsbReference r;
            if (i + 1 >= argc || !parse_ref(argv[i + 1], r)) {
                std::cerr << "orbis-link: --ref needs LAT,LON in degrees\n";
                return usage();
            }
            ref = r;
            ++i;
        } else if (!path && (arg == "-" || arg.rfind("--", 0) != 0)) {
            path = arg;
        } else {
            std::cerr << "orbis-link: unexpected argument " << arg << "\n";
            return usage();
        }
    }
    if (command != "decode" && command != "adsb") return usage();
    std::ifstream file;
    std::istream* in = open_input(path, file);
    if (!in) return kInputError;
    return command == "decode" ? run_decode(*in) : run_adsb(*in, ref ? &*ref : nullptr);
}
