#pragma once

#include "gfx/surface.h"

namespace orbis {

class Fonts;
class Instrument;

inline constexpr Pixel kTextShadow = 0xFF303030;
inline constexpr Pixel kWhite = 0xFFFFFFFF;

// An autopilot that follows altitude and vertical-speed commands is on serial port 2.
bool serial_autopilot_takes_altitude(const Instrument& in);
// Such an autopilot is fitted and the unit is not the course-deviation unit (which never hands
// the altitude to it).
bool autopilot_takes_altitude(const Instrument& in);

// Text over its shadow one pixel right and down, in the font of a nominal size.
void text_centred_shadowed(const Fonts& fonts, Pixel* layer, int size, int x, int y, Pixel colour,
                           const char* text);
void text_right_shadowed(const Fonts& fonts, Pixel* layer, int size, int x, int y, Pixel colour,
                         const char* text, Pixel shadow = kTextShadow);

// The colour with its alpha replaced.
constexpr Pixel with_alpha(Pixel c, int alpha) {
    return (static_cast<Pixel>(alpha) << 24) | (c & 0x00FFFFFFu);
}

}  // namespace orbis
