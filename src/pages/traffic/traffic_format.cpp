/*
 * Turns traffic numbers into screen points and short texts, without drawing and without keeping
 * state. Each text function writes into the caller's buffer through snprintf, which cuts the text
 * at the given size. Missing values become dashes, while the table lookups answer null.
 */
#include "pages/traffic/traffic_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "pages/traffic/traffic_tables.h"

namespace orbis {
namespace {

constexpr float kCentreX = 160.0f;
constexpr float kCentreY = 160.0f;
constexpr float kOuterRingPixels = 150.0f;
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr int kCallsignChars = 8;

// "0.33" style fractions of the ranges too short for a whole number.
void fraction(char* out, std::size_t size, int hundredths) {
    // No zero padding is done, so the value must have two digits: 33 gives "0.33", but 5 would
    // read "0.5".
    std::snprintf(out, size, "0.%d", hundredths);
}

}  // namespace

ScreenPoint traffic_position(float east_nm, float south_nm, float up_deg, int range_nm) {
    // Turning by minus the track brings the ownship's heading to the top. With track 90, range 10
    // and a target 10 NM east, c is 0, s is -1 and scale is 15, giving x 160 and y 10, straight
    // up. The range is a divisor and must not be 0.
    const float u = -up_deg * kRadiansPerDegree;
    const float scale = kOuterRingPixels / static_cast<float>(range_nm);
    const float c = std::cos(u);
    const float s = std::sin(u);
    return {kCentreX + (east_nm * c - south_nm * s) * scale,
            kCentreY + (east_nm * s + south_nm * c) * scale};
}

RingLabels ring_labels(int range_nm) {
    RingLabels l{};
    std::snprintf(l.text[0], sizeof l.text[0], "%d", range_nm);
    // Integer division cuts the thirds: 20 gives 20, 13 and 6, and 2 gives 2, 1 and 0.66.
    if (range_nm == 1)
        fraction(l.text[1], sizeof l.text[1], 200 * range_nm / 3);
    else
        std::snprintf(l.text[1], sizeof l.text[1], "%d", 2 * range_nm / 3);
    if (range_nm == 1 || range_nm == 2)
        fraction(l.text[2], sizeof l.text[2], 100 * range_nm / 3);
    else
        std::snprintf(l.text[2], sizeof l.text[2], "%d", range_nm / 3);
    return l;
}

AltitudeTag altitude_tag(const RelativeAltitude& rel) {
    AltitudeTag tag{};
    if (rel.kind == REL_ALT_NONE) return tag;
    // Rounds halves away from zero, so -250 ft gives "-03". The sign is taken after rounding, so
    // -49 ft gives "+00" and stays above.
    const long hundreds = std::lround(static_cast<double>(rel.feet) / 100.0);
    tag.below = hundreds < 0;
    std::snprintf(tag.text, sizeof tag.text, "%c%02ld", tag.below ? '-' : '+', std::labs(hundreds));
    return tag;
}

void distance_text(float nm, char* out, std::size_t size) {
    // Non-finite values must go first, as the cast to long below is undefined for them.
    if (!std::isfinite(nm) || nm < 0.0f)
        std::snprintf(out, size, "---nm");
    else if (nm < 10.0f)
        std::snprintf(out, size, "%.1fnm", static_cast<double>(nm));
    else
        std::snprintf(out, size, "%ldnm", static_cast<long>(nm));
}

void altitude_text(const TrafficRecord& r, char* out, std::size_t size) {
    if (r.has(TF_GEOMETRIC_ALTITUDE))
        std::snprintf(out, size, "%ldft", static_cast<long>(r.geometric_altitude));
    else if (r.has(TF_PRESSURE_ALTITUDE))
        std::snprintf(out, size, "%ldft", static_cast<long>(r.pressure_altitude));
    else
        std::snprintf(out, size, "---ft");
}

void speed_text(const TrafficRecord& r, char* out, std::size_t size) {
    if (r.has(TF_GROUND_SPEED))
        std::snprintf(out, size, "%lukt", static_cast<unsigned long>(r.ground_speed));
    else
        std::snprintf(out, size, "---kt");
}

// A callsign from the wire need not be terminated, so it is copied by length.
void callsign_text(const TrafficRecord& r, char* out, std::size_t size) {
    int n = 0;
    while (r.has(TF_CALLSIGN) && n < kCallsignChars && r.callsign[n] != '\0')
        ++n;
    if (n == 0)
        std::snprintf(out, size, "--------");
    else
        std::snprintf(out, size, "%.*s", n, r.callsign);
}

const char* emergency_label(int code) {
    if (code < 0 || code >= static_cast<int>(std::size(kTrafficEmergencyLabels))) return nullptr;
    return kTrafficEmergencyLabels[code];
}

const char* emitter_label(int category) {
    if (category < 0 || category >= static_cast<int>(std::size(kTrafficEmitterLabels)))
        return nullptr;
    return kTrafficEmitterLabels[category];
}

}  // namespace orbis
