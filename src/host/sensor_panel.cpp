/*
 * Turns panel key events into bounded changes of the simulated sensor values. A key action is
 * looked up in one table that gives the quantity and a signed step, and the step is added to the
 * hardware's current value within that quantity's limits. Nothing is remembered between events.
 */
#include "host/sensor_panel.h"

#include <algorithm>
#include <cmath>

#include "common/angles.h"
#include "hw/sim_hardware.h"

namespace orbis {
namespace {

enum class Quantity { kBank, kPitch, kHeading, kAirspeed, kAltitude };

struct Nudge {
    KeyAction action;
    Quantity quantity;
    float step;
};

constexpr Nudge kNudges[] = {
    {KeyAction::kBankLeft, Quantity::kBank, -5.0f},
    {KeyAction::kBankRight, Quantity::kBank, 5.0f},
    {KeyAction::kPitchUp, Quantity::kPitch, 1.0f},
    {KeyAction::kPitchDown, Quantity::kPitch, -1.0f},
    {KeyAction::kHeadingLeft, Quantity::kHeading, -5.0f},
    {KeyAction::kHeadingRight, Quantity::kHeading, 5.0f},
    {KeyAction::kAirspeedUp, Quantity::kAirspeed, 5.0f},
    {KeyAction::kAirspeedDown, Quantity::kAirspeed, -5.0f},
    {KeyAction::kAltitudeUp, Quantity::kAltitude, 100.0f},
    {KeyAction::kAltitudeDown, Quantity::kAltitude, -100.0f},
};

// The ranges a flight simulator's feed accepts, so the panel cannot make what the feed could not.
constexpr float kMaxBank = 180.0f;
constexpr float kMaxPitch = 90.0f;
constexpr float kMaxAirspeed = 999.0f;
constexpr int kMinAltitude = -1500;
constexpr int kMaxAltitude = 60000;

// The airspeeds move together, as they would with no wind near sea level; the altitudes
// likewise (standard pressure).
void apply(SimHardware& sim, Quantity q, float step) {
    SimValues& v = sim.values();
    switch (q) {
        case Quantity::kBank:
            v.roll = std::clamp(v.roll + step, -kMaxBank, kMaxBank);
            break;
        case Quantity::kPitch:
            v.pitch = std::clamp(v.pitch + step, -kMaxPitch, kMaxPitch);
            break;
        case Quantity::kHeading:
            // Heading has no end stops, so it wraps around the circle where the other quantities
            // are clamped.
            sim.set_heading(wrap360(sim.hw_heading() + step));
            break;
        case Quantity::kAirspeed:
            // Each speed is clamped by itself, so the gap between them can shrink at a limit: ias
            // 3 and tas 10 with a step of -5 become 0 and 5.
            v.ias = std::clamp(v.ias + step, 0.0f, kMaxAirspeed);
            v.tas = std::clamp(v.tas + step, 0.0f, kMaxAirspeed);
            break;
        case Quantity::kAltitude: {
            const int dz = static_cast<int>(step);
            v.altitude_base = std::clamp(v.altitude_base + dz, kMinAltitude, kMaxAltitude);
            v.pressure_altitude_base =
                std::clamp(v.pressure_altitude_base + dz, kMinAltitude, kMaxAltitude);
            break;
        }
    }
}

}  // namespace

bool sensor_panel_key(SimHardware& sim, KeyAction action, KeyPhase phase) {
    for (const Nudge& n : kNudges) {
        if (n.action != action) continue;
        // A release changes nothing but still returns true, so the caller takes the key as used
        // and does not offer it to the control keys.
        if (phase != KeyPhase::kUp) apply(sim, n.quantity, n.step);
        return true;
    }
    return false;
}

}  // namespace orbis
