/*
 * Binds the compile-time image and bitmap tables to pixel memory that is then read by number. The
 * constructor attaches the four-bit strips where they lie. assets_load fills the image slots
 * through take, from build-time pixels or from one heap block of decoded PNGs. A slot that could
 * not be filled keeps its null pointer.
 */
#include "gfx/sprites.h"

#include "common/embedded.h"
#include "gfx/decoded_images.h"

namespace orbis {
namespace {

struct ImageAsset {
    const char* file;
    int width;
    int height;
};

// Filled by position, ignoring the list's own n, so the list must run 0, 1, 2 and so on to agree
// with ImageId.
constexpr ImageAsset kImages[] = {
#define ORBIS_IMAGE_ASSET(n, name, file, w, h) {file, w, h},
    ORBIS_IMAGES(ORBIS_IMAGE_ASSET)
#undef ORBIS_IMAGE_ASSET
};

struct BitmapAsset {
    const char* file;
    int width;
    int rows;
};

constexpr BitmapAsset kBitmaps[] = {
#define ORBIS_BITMAP_ASSET(name, file, w, rows) {file, w, rows},
    ORBIS_BITMAPS(ORBIS_BITMAP_ASSET)
#undef ORBIS_BITMAP_ASSET
};

[[maybe_unused]] constexpr std::size_t total_pixels() {
    std::size_t n = 0;
    for (const ImageAsset& a : kImages)
        n += static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height);
    return n;
}

}  // namespace

int image_catalogue_width(int n) {
    return kImages[n].width;
}

int image_catalogue_height(int n) {
    return kImages[n].height;
}

Sprites::Sprites() {
    for (int id = 0; id < BMP_COUNT; ++id) {
        const BitmapAsset& a = kBitmaps[id];
        const EmbeddedFile f = embedded_file(a.file);
        // Rows are packed without padding and the total rounds up: 5 x 3 pixels need 8 bytes.
        const std::size_t need = (static_cast<std::size_t>(a.width) * a.rows + 1) / 2;
        if (f.data != nullptr && f.size >= need) bitmaps_[id] = {f.data, a.width, a.rows};
    }
}

#ifdef ORBIS_DECODED_IMAGES
// The build decoded the images (a failure fails the build): start-up only points at them.
void Sprites::assets_load() {
    for (int n = 0; n < IMG_COUNT; ++n)
        take(n, decoded_image(n));
}
#else
void Sprites::assets_load() {
    // Every image is decoded over its whole area; a failed one is never shown.
    if (!block_) block_.reset(new Pixel[total_pixels()]);
    Pixel* next = block_.get();
    for (int n = 0; n < IMG_COUNT; ++n) {
        const ImageAsset& a = kImages[n];
        const EmbeddedFile f = embedded_file(a.file);
        Pixel* px = next;
        // Advances even when decoding fails, so each image keeps its own place in the block.
        next += static_cast<std::size_t>(a.width) * a.height;
        if (png_decode(f.data, f.size, px, a.width, a.height)) take(n, px);
    }
}
#endif

// Stores only the pointer, so px must outlive this object's use of it.
void Sprites::take(int n, const Pixel* px) {
    const ImageAsset& a = kImages[n];
    sprites_[n] = {px, a.width, a.height};
    pixels_[n] = px;
    widths_[n] = a.width;
    heights_[n] = a.height;
}

}  // namespace orbis
