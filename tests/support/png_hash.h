#pragma once

#include <string>

#include "host/png_io.h"
#include "host/sha256.h"

namespace orbis::test {

// The fingerprint of a PNG's pixel data: RGBA bytes, rows from the top.
inline std::string png_pixels_sha256(const std::string& path) {
    HostImage image;
    std::string error;
    if (!png_read_file(path, image, error)) return "unreadable: " + error;
    std::string rgba;
    for (const Pixel c : image.px) {
        rgba += static_cast<char>(red_of(c));
        rgba += static_cast<char>(green_of(c));
        rgba += static_cast<char>(blue_of(c));
        rgba += static_cast<char>(alpha_of(c));
    }
    return sha256_hex(rgba.data(), rgba.size());
}

}  // namespace orbis::test
