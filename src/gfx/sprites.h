#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/image_table.h"
#include "gfx/png_decode.h"
#include "gfx/surface.h"

namespace orbis {

// Image numbers of the built-in image catalogue.
enum ImageId : int {
#define ORBIS_IMAGE_ENUM(n, name, file, w, h) name = n,
    ORBIS_IMAGES(ORBIS_IMAGE_ENUM)
#undef ORBIS_IMAGE_ENUM
        IMG_COUNT
};

// The stored four-bit bitmaps.
enum BitmapId : int {
#define ORBIS_BITMAP_ENUM(name, file, w, rows) name,
    ORBIS_BITMAPS(ORBIS_BITMAP_ENUM)
#undef ORBIS_BITMAP_ENUM
        BMP_COUNT
};

// One decoded image: packed 0xAARRGGBB pixels, top row first.
struct Sprite {
    const Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// A four-bit strip as the strip primitives take it: two pixels a byte, left pixel in the high
// nibble, data row 0 at the bottom.
struct Bitmap4 {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int rows = 0;
};

// Catalogue size of an image.
int image_catalogue_width(int n);
int image_catalogue_height(int n);

// The decoded images by image number, and the stored bitmaps. An image that has not been
// decoded has no pixels and is not drawn.
class Sprites {
  public:
    Sprites();

    // Takes every built-in image: the pixels the build decoded, or else (the web page) decodes
    // them into one block.
    void assets_load();

    const Sprite& sprite(int n) const { return sprites_[n]; }
    const Pixel* sprite_pixels(int n) const { return pixels_[n]; }
    int sprite_width(int n) const { return widths_[n]; }
    int sprite_height(int n) const { return heights_[n]; }
    bool loaded(int n) const { return sprites_[n].pixels != nullptr; }

    const Bitmap4& bitmap(int id) const { return bitmaps_[id]; }

  private:
    void take(int n, const Pixel* px);

    std::unique_ptr<Pixel[]> block_;
    std::array<Sprite, IMG_COUNT> sprites_{};
    std::array<const Pixel*, IMG_COUNT> pixels_{};
    std::array<int, IMG_COUNT> widths_{};
    std::array<int, IMG_COUNT> heights_{};
    std::array<Bitmap4, BMP_COUNT> bitmaps_{};
};

}  // namespace orbis
