#pragma once

#include <array>

#include "gfx/surface.h"

namespace orbis {

// Image numbers of the built-in image catalogue that the code names.
enum ImageId : int {
    IMG_TAB_ALIGN = 3,
    IMG_BOTTOM_BAR = 29,
    IMG_TAB_MAG_CAL = 50,
    IMG_TAB_NO_AP = 52,
    IMG_TAB_NO_MAG = 53,
    IMG_COUNT = 79,
};

// One decoded image: packed 0xAARRGGBB pixels, top row first.
struct Sprite {
    const Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// The decoded images by image number. An image that has not been decoded has no pixels and is
// not drawn.
class Sprites {
  public:
    const Sprite& sprite(int n) const { return sprites_[n]; }
    const Pixel* sprite_pixels(int n) const { return sprites_[n].pixels; }
    int sprite_width(int n) const { return sprites_[n].width; }
    int sprite_height(int n) const { return sprites_[n].height; }
    bool loaded(int n) const { return sprites_[n].pixels != nullptr; }

  protected:
    std::array<Sprite, IMG_COUNT> sprites_{};
};

}  // namespace orbis
