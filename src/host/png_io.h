#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/host_image.h"

namespace orbis {

// PNG files of the host: decoding the built-in pictures, writing screenshots. Every operation
// reports failure through its result and a message, never by aborting.

// Decodes a PNG held in memory into 0xAARRGGBB pixels (grey and RGB become opaque colours).
bool png_decode(const unsigned char* data, std::size_t size, HostImage& out, std::string& error);
bool png_read_file(const std::string& path, HostImage& out, std::string& error);

// How the pixels go into the file: RGB drops the alpha byte, RGBA keeps it.
enum class PngChannels { kRgb, kRgba };

// Encodes the picture as an 8-bit PNG. The bytes depend only on the pixels (no time stamp).
bool png_encode(const HostImage& image, PngChannels channels, std::vector<unsigned char>& out,
                std::string& error);
bool png_write_file(const std::string& path, const HostImage& image, PngChannels channels,
                    std::string& error);

}  // namespace orbis
