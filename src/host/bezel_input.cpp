/*
 * Maps left-button events to control latches through the zone table. BezelMouse passes a press on
 * at once, but a release that comes before the next after_tick() is stored and carried out there.
 */
#include "host/bezel_input.h"

#include <cstdint>

namespace orbis {
namespace {

bool inside(const ZoneRect& z, int x, int y) {
    return x >= z.x0 && x <= z.x1 && y >= z.y0 && y <= z.y1;
}

// Turn zones give null: they set a step and have nothing to clear on release.
int* button_latch(ControlLatches& l, BezelZone zone) {
    switch (zone) {
        case ZONE_KNOB_PUSH:
            return &l.knob_pressed;
        case ZONE_LEFT:
            return &l.left_pressed;
        case ZONE_RIGHT:
            return &l.right_pressed;
        default:
            return nullptr;
    }
}

}  // namespace

void bezel_press(ControlLatches& latches, int x, int y) {
    // Keeps the low 16 bits as a signed value, so 65535 becomes -1 and lies outside the zones.
    x = static_cast<std::int16_t>(x);
    y = static_cast<std::int16_t>(y);
    for (const ZoneRect& z : kBezelZones) {
        if (!inside(z, x, y)) continue;
        if (z.zone == ZONE_TURN_CCW) {
            // Assigned, not added, so repeated presses before the latch is read leave a single
            // step.
            latches.knob_steps = -1;
        } else if (z.zone == ZONE_TURN_CW) {
            latches.knob_steps = 1;
        } else {
            *button_latch(latches, z.zone) = 1;
        }
    }
}

void bezel_release(ControlLatches& latches, int x, int y) {
    x = static_cast<std::int16_t>(x);
    y = static_cast<std::int16_t>(y);
    for (const ZoneRect& z : kBezelZones) {
        if (!inside(z, x, y)) continue;
        if (int* latch = button_latch(latches, z.zone)) *latch = 0;
    }
}

void BezelMouse::button(ControlLatches& latches, bool down, int x, int y) {
    if (down) {
        bezel_press(latches, x, y);
        press_unseen_ = true;
    } else if (press_unseen_) {
        release_held_ = true;
        release_x_ = x;
        release_y_ = y;
    } else {
        bezel_release(latches, x, y);
    }
}

void BezelMouse::after_tick(ControlLatches& latches) {
    // Cleared even without a held release, so a button still down gets its later release passed
    // straight on.
    press_unseen_ = false;
    if (!release_held_) return;
    release_held_ = false;
    bezel_release(latches, release_x_, release_y_);
}

// Integer division rounds down: the knob's 216 to 249 gives 232.
void zone_centre(BezelZone zone, int* x, int* y) {
    for (const ZoneRect& z : kBezelZones) {
        if (z.zone != zone) continue;
        *x = (z.x0 + z.x1) / 2;
        *y = (z.y0 + z.y1) / 2;
    }
}

}  // namespace orbis
