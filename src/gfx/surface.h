#pragma once

#include <array>
#include <cstdint>

namespace orbis {

// One pixel, 0xAARRGGBB; alpha is opacity, 0 is the empty (transparent black) pixel.
using Pixel = std::uint32_t;

inline constexpr int kDisplayWidth = 320;
inline constexpr int kDisplayHeight = 240;
inline constexpr int kDisplayPixels = kDisplayWidth * kDisplayHeight;

// A full-display surface: the display itself and each of the three layers.
struct alignas(64) DisplaySurface {
    std::array<Pixel, kDisplayPixels> px{};
    Pixel* data() { return px.data(); }
    const Pixel* data() const { return px.data(); }
};

// Channel access for 0xAARRGGBB words.
constexpr unsigned alpha_of(Pixel c) {
    return c >> 24;
}
constexpr unsigned red_of(Pixel c) {
    return (c >> 16) & 0xFFu;
}
constexpr unsigned green_of(Pixel c) {
    return (c >> 8) & 0xFFu;
}
constexpr unsigned blue_of(Pixel c) {
    return c & 0xFFu;
}
constexpr Pixel argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace orbis
