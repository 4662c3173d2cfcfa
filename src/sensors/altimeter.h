#pragma once

namespace orbis {

// Correction in feet that the altimeter setting x (inHg) adds to the base altitude. Evaluated in
// extended precision and returned as the float the sensor side stores.
float altimeter_correction(float x_inhg);
// The demo flight's coarser correction for a setting of x inHg, evaluated in single precision.
float demo_correction(float x_inhg);
// Nearest integer, halves away from zero.
int round_half_away(float x);

// The altimeter setting as the sensor side holds it: both units are kept, the selected one is the
// master when stepping and the other follows at full precision.
struct AltimeterSetting {
    static constexpr double kHpaPerInhg = 33.8639;

    float setting_inhg100 = 2992.0f;
    float setting_hpa = 1013.0f;
    int stored_inhg100 = 0;
    int stored_hpa = 0;

    // The setting in the selected unit: whole hPa, or inHg.
    float display(bool hpa) const;
    // n knob detents of 1 hPa or 0.01 inHg, held at the selected unit's limits.
    void step(int n, bool hpa);
    void standard();
    // Whether a setting of inhg100 (hundredths of inHg, as a partner rounds it) is one the knob
    // reaches in the unit shown: 28.10 .. 31.00 inHg, or 946 .. 1050 hPa.
    static bool knob_reaches(int inhg100, bool hpa);
    // The setting a synchronisation partner sent, hundredths of inHg (the simulator's stand-in
    // for the sensor side taking it). One outside what the knob can reach in either unit is
    // ignored.
    void receive(int inhg100);
    void remember();
    void recall();
};

}  // namespace orbis
