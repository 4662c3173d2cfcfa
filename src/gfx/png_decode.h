#pragma once

#include <cstddef>

#include "gfx/surface.h"

namespace orbis {

// Decodes a PNG held in memory into out (width x height pixels, 0xAARRGGBB). Fails, leaving
// out untouched or partly written, when the data are not a PNG of exactly that size.
bool png_decode(const unsigned char* data, std::size_t size, Pixel* out, int width, int height);

}  // namespace orbis
