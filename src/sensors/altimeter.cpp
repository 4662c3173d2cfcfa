/*
 * Turns an altimeter setting into an altitude correction in feet and keeps the setting in inHg and
 * hPa together. Stepping, receiving and standard write both units; remember and recall exchange
 * them with a stored pair.
 */
#include "sensors/altimeter.h"

#include <cmath>

namespace orbis {

float altimeter_correction(float x_inhg) {
    const long double x = x_inhg;
    // Terms as large as 72,000 cancel to a small result, hence the long double: at 29.92 the sum
    // is about 0.97, so the correction is about -0.97 ft.
    const long double poly = -0.274L * x * x * x + 37.084L * x * x - 2408.095L * x + 46192.316L;
    return static_cast<float>(-poly);
}

float demo_correction(float x_inhg) {
    // Hundredths of inHg above 28.00: 29.92 gives 192 and a correction of about -9.3 ft.
    const float a = (x_inhg - 28.0f) * 100.0f;
    return -(-3e-7f * a * a * a + 0.0014f * a * a - 9.7612f * a + 1833.92f);
}

int round_half_away(float x) {
    return static_cast<int>(std::lround(x));
}

float AltimeterSetting::display(bool hpa) const {
    if (hpa) return std::trunc(setting_hpa);
    return setting_inhg100 / 100.0f;
}

void AltimeterSetting::step(int n, bool hpa) {
    if (hpa) {
        setting_hpa += static_cast<float>(n);
        // Only the selected unit is limited, before the other is derived from it. At 946 hPa the
        // inHg side is therefore about 2793.5, below its own knob limit.
        if (setting_hpa >= 1050.0f) setting_hpa = 1050.0f;
        if (setting_hpa <= 946.0f) setting_hpa = 946.0f;
        setting_inhg100 = static_cast<float>(setting_hpa / kHpaPerInhg * 100.0);
        return;
    }
    setting_inhg100 += static_cast<float>(n);
    if (setting_inhg100 >= 3100.0f)
        setting_inhg100 = 3100.0f;
    else if (setting_inhg100 <= 2810.0f)
        setting_inhg100 = 2810.0f;
    setting_hpa = static_cast<float>(setting_inhg100 / 100.0 * kHpaPerInhg);
}

void AltimeterSetting::standard() {
    setting_inhg100 = 2992.0f;
    setting_hpa = 0x1.fa9a9cp+9f;  // 1013.2079, the word 0x447D4D4E
}

namespace {

// The knob's ends as a partner sends them, rounded hundredths of inHg: 946 hPa is 27.94 inHg and
// 1050 hPa 31.01 inHg.
constexpr int kLowestInhg = 2810;
constexpr int kHighestInhg = 3100;
constexpr int kLowestHpaAsInhg = 2794;
constexpr int kHighestHpaAsInhg = 3101;

}  // namespace

bool AltimeterSetting::knob_reaches(int inhg100, bool hpa) {
    if (hpa) return inhg100 >= kLowestHpaAsInhg && inhg100 <= kHighestHpaAsInhg;
    return inhg100 >= kLowestInhg && inhg100 <= kHighestInhg;
}

void AltimeterSetting::receive(int inhg100) {
    // Either range will do, so 2800 is accepted although the inHg knob stops at 2810.
    if (!knob_reaches(inhg100, true) && !knob_reaches(inhg100, false)) return;
    setting_inhg100 = static_cast<float>(inhg100);
    setting_hpa = static_cast<float>(inhg100 / 100.0 * kHpaPerInhg);
}

void AltimeterSetting::remember() {
    // The casts drop fractions: 1013.2 hPa is stored as 1013.
    stored_inhg100 = static_cast<int>(setting_inhg100);
    stored_hpa = static_cast<int>(setting_hpa);
}

void AltimeterSetting::recall() {
    // Swaps the live and stored settings, so a second recall swaps them back without their
    // fractions. The stored pair starts at 0, so remember has to come first.
    const int previous_inhg100 = static_cast<int>(setting_inhg100);
    const int previous_hpa = static_cast<int>(setting_hpa);
    setting_inhg100 = static_cast<float>(stored_inhg100);
    setting_hpa = static_cast<float>(stored_hpa);
    stored_inhg100 = previous_inhg100;
    stored_hpa = previous_hpa;
}

}  // namespace orbis
