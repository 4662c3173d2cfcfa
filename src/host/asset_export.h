#pragma once

#include <string>

#include "gfx/surface.h"

namespace orbis {

class Instrument;

// Writes the built-in artwork of a started instrument into dir for review: every decoded sprite
// (image_NN.png), every stored four-bit bitmap (bitmap_<name>.png, white with its coverage as
// alpha) and one sample sheet per font (font_N.png: the character set at 1:1 and enlarged).
// Returns false, naming the first file that could not be written in error, on failure.
bool export_assets(const Instrument& in, const std::string& dir, std::string& error);

// An 8-bit RGBA PNG of 0xAARRGGBB pixels.
bool write_png_argb(const std::string& path, const Pixel* pixels, int width, int height);
// The same with the system's reason for a failure.
bool write_png_argb(const std::string& path, const Pixel* pixels, int width, int height,
                    std::string& error);

}  // namespace orbis
