#pragma once

#include "hw/sim_hardware.h"

namespace orbis {

// The five mouse zones of the bezel picture (client coordinates, ranges inclusive).
enum BezelZone : int { ZONE_KNOB_PUSH, ZONE_TURN_CCW, ZONE_TURN_CW, ZONE_LEFT, ZONE_RIGHT };

struct ZoneRect {
    BezelZone zone;
    int x0, x1, y0, y1;
};

inline constexpr ZoneRect kBezelZones[] = {
    {ZONE_KNOB_PUSH, 216, 249, 406, 439}, {ZONE_TURN_CCW, 201, 229, 381, 399},
    {ZONE_TURN_CW, 236, 264, 381, 399},   {ZONE_LEFT, 161, 191, 389, 419},
    {ZONE_RIGHT, 276, 306, 389, 419},
};

// The grey outlines drawn around the zones: left, top, width, height.
struct OutlineRect {
    int x, y, w, h;
};
inline constexpr OutlineRect kZoneOutlines[] = {
    {215, 405, 35, 35}, {200, 380, 30, 20}, {235, 380, 30, 20},
    {160, 388, 32, 32}, {275, 388, 32, 32},
};
inline constexpr unsigned kOutlineColour = 0xFF808080u;

// Left mouse button press and release at client (x, y); each zone is tested on its own.
// Coordinates are taken as signed 16-bit values, as the window system delivers them.
void bezel_press(ControlLatches& latches, int x, int y);
void bezel_release(ControlLatches& latches, int x, int y);

// The window's left mouse button. A click shorter than a tick would set and clear a latch
// before any frame pass polled it, so its release is held until a tick has seen the press.
class BezelMouse {
  public:
    void button(ControlLatches& latches, bool down, int x, int y);
    // Called after every tick.
    void after_tick(ControlLatches& latches);

  private:
    bool press_unseen_ = false;
    bool release_held_ = false;
    int release_x_ = 0;
    int release_y_ = 0;
};

// The centre of a zone, where scripts press it.
void zone_centre(BezelZone zone, int* x, int* y);

}  // namespace orbis
