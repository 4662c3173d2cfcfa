#pragma once

#include "gfx/surface.h"

namespace orbis {

// The pixels of built-in image n, decoded at build time (tools/decode_images.cpp) by the same
// decoder as png_decode: width x height of its catalogue entry.
const Pixel* decoded_image(int n);

}  // namespace orbis
