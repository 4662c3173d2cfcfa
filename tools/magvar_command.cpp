/*
 * Turns a latitude, a longitude and an optional year given as text into the magnetic variation
 * that magvar_at computes, printed in degrees. run_magvar does the work on streams its caller
 * supplies and stops at the first bad argument, leaving out empty. run_magvar_command calls it
 * with string streams, then passes the messages to standard error and the result through Output,
 * whose finish_output settles the exit status.
 */
#include "magvar_command.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "link_commands.h"
#include "link_io.h"
#include "sensors/mag_variation.h"

namespace orbis::tool {
namespace {

std::optional<double> parse_number(const std::string& text) {
    // strtod would read an empty string as 0 with end on the terminator, just like a good number.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan", and overflows "1e999" to infinity; isfinite refuses all
    // three.
    if (*end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Degrees within +-limit as the link carries them, 1e-7 degree.
std::optional<std::int32_t> parse_angle(const std::string& text, double limit) {
    const std::optional<double> v = parse_number(text);
    if (!v || *v < -limit || *v > limit) return std::nullopt;
    // 51.5 becomes 515000000. The largest result, 1800000000 for 180 degrees, still fits in 32
    // bits.
    return static_cast<std::int32_t>(std::lround(*v * 1e7));
}

std::optional<float> parse_year(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // Near 2026 a float resolves about 0.00012 year, roughly an hour.
    const float v = std::strtof(text.c_str(), &end);
    if (*end || !std::isfinite(v)) return std::nullopt;
    return v;
}

int bad(std::ostream& err, const char* why) {
    err << "orbis-link magvar: " << why << "\nusage: " << kMagvarUsage << "\n";
    return kUsageError;
}

}  // namespace

int run_magvar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2 || args.size() > 3) return bad(err, "expected LAT LON [YEAR]");
    const std::optional<std::int32_t> lat = parse_angle(args[0], 90.0);
    if (!lat) return bad(err, "LAT must be degrees from -90 to 90");
    const std::optional<std::int32_t> lon = parse_angle(args[1], 180.0);
    if (!lon) return bad(err, "LON must be degrees from -180 to 180");
    const std::optional<float> year = args.size() == 3 ? parse_year(args[2]) : build_date_year();
    if (!year) return bad(err, "YEAR must be a decimal year such as 2026.0833");

    const float variation = magvar_at(*lat, *lon, 0.0f, *year);
    // An undefined variation is an answer, not an error, hence status 0. The fixed word avoids
    // printf, which may write a NaN as "-nan".
    if (std::isnan(variation)) {
        out << "nan\n";
        return 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(variation));
    out << text << "\n";
    return 0;
}

namespace {

// The command-line entry: the result through the checked output, messages on standard error.
int run_magvar_command(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_magvar(args, out, err);
    if (!err.str().empty()) std::fputs(err.str().c_str(), stderr);
    Output output(stdout);
    std::string text = out.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // After a usage error there is no result to print, but the status still has to go through
    // finish_output.
    if (!text.empty()) output.line(text);
    return finish_output(output, status);
}

}  // namespace

// The usage text repeats kMagvarUsage from the header, which bad prints; change both together.
const Command kMagvarCommand = {
    "magvar",
    "magnetic variation the instrument computes at a position",
    "usage: orbis-link magvar LAT LON [YEAR]",
    "Prints the magnetic variation (declination, degrees, east positive, 4 decimals) that the\n"
    "instrument's World Magnetic Model 2020 gives at LAT, LON (degrees, north and east\n"
    "positive) for the decimal YEAR (default: the build date), or \"nan\" near the magnetic\n"
    "poles where it is undefined. Altitude is not an input: the instrument ignores it.\n",
    run_magvar_command,
};

}  // namespace orbis::tool
