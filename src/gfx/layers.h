#pragma once

#include "gfx/damage.h"
#include "gfx/surface.h"

namespace orbis {

// The three drawing layers of a frame, in the order of the layer table.
enum LayerId : int { LAYER_FRONT = 0, LAYER_BACK = 1, LAYER_SCRATCH = 2, LAYER_COUNT = 3 };

// Each layer's rows are tracked: the operations below visit only rows that were drawn.
struct Layers {
    Layers() = default;
    Layers(const Layers&) = delete;
    Layers& operator=(const Layers&) = delete;

    DisplaySurface surfaces[LAYER_COUNT];
    TrackedSurface tracked[LAYER_COUNT] = {TrackedSurface(surfaces[LAYER_FRONT].data()),
                                           TrackedSurface(surfaces[LAYER_BACK].data()),
                                           TrackedSurface(surfaces[LAYER_SCRATCH].data())};

    Pixel* front() { return surfaces[LAYER_FRONT].data(); }
    Pixel* back() { return surfaces[LAYER_BACK].data(); }
    Pixel* scratch() { return surfaces[LAYER_SCRATCH].data(); }
    Pixel* layer(LayerId id) { return surfaces[id].data(); }
    const Pixel* front() const { return surfaces[LAYER_FRONT].data(); }
    const Pixel* back() const { return surfaces[LAYER_BACK].data(); }
};

// Whole-area operations on 320-wide surfaces. None of them clips: callers keep inside. On a
// tracked surface they mark what they write and read only the marked rows of a layer.
void gfx_clear(Pixel* layer);
void gfx_fill_rect(Pixel* layer, int x, int y, int w, int h, Pixel colour);
void gfx_copy_image(Pixel* dst, const Pixel* image, int stride, int height, int x, int y, int w,
                    int h);
// dst = bg blended toward the image pixel by its alpha; dst and bg may be the same surface.
void gfx_composite(Pixel* dst, const Pixel* image, const Pixel* bg, int stride, int height, int x,
                   int y, int w, int h);
// A whole iw x ih image composited onto a 320 x 240 surface with its top-left corner at (x, y);
// the parts off the display are left out.
void gfx_composite_clipped(Pixel* dst, const Pixel* image, int iw, int ih, int x, int y);
// Called after groups of layer operations; nothing to flush on this host.
void gfx_sync();

// The instruction sets the composite's blend is written for. The best one the processor has is
// chosen at start-up; all give the same bits.
enum class CompositeIsa : int { kScalar, kSse2, kAvx2 };
bool gfx_composite_isa_supported(CompositeIsa isa);
CompositeIsa gfx_composite_isa();
// Switches to another form (tests and benchmarks compare them); false if the processor lacks it.
bool gfx_use_composite_isa(CompositeIsa isa);

// The composite of a whole layer over a base into dst.
void gfx_composite_layer(Pixel* dst, const Pixel* layer, const Pixel* base);

// gfx_composite_layer(base, layer, base) followed by gfx_clear(layer), in one sweep.
void gfx_flatten(Pixel* base, Pixel* layer);

// Full-width image rows [top, top + rows) composited onto a layer; row r of the band is at
// image + r·stride (a stride of 0 repeats one row). No image: the band is left out.
struct LayerBand {
    const Pixel* image = nullptr;
    int top = 0;
    int rows = 0;
    int stride = kDisplayWidth;
    // Optionally the band composited over an all-zero layer (gfx_band_over_empty, full-width
    // rows): where the layer is all zero and this band alone covers the row, the sweep takes it
    // instead of compositing the band again.
    const Pixel* over_empty = nullptr;
    // Optionally over_empty composited over bases of one colour each (gfx_over_colour): where
    // the sweep would composite over_empty onto a block of such a colour, it copies instead.
    const Pixel* over_colour[2] = {nullptr, nullptr};
    Pixel colour[2] = {0, 0};
    // Optionally the cover of over_empty's blocks (gfx_block_covers): where the layer is empty,
    // a block with nothing to add leaves the base unread, and a wholly opaque one is copied.
    const std::uint8_t* over_empty_cover = nullptr;
};
inline constexpr int kMaxLayerBands = 4;

// In one sweep: the layer composited onto the base, the bands composited onto the layer in
// their order, the layer composited onto the base once more, and the layer cleared. Bands past
// kMaxLayerBands are ignored.
void gfx_flatten_twice(Pixel* base, Pixel* layer, const LayerBand* bands, int count);

// The rows of over_empty (band.rows full-width rows) composited over a base of one colour.
void gfx_over_colour(const LayerBand& band, const Pixel* over_empty, Pixel colour, Pixel* out);

// The band's rows composited over an all-zero layer into out (band.rows full-width rows).
void gfx_band_over_empty(const LayerBand& band, Pixel* out);

// What each block of kCoverBlockWidth pixels of a full-width image holds, for `rows` rows:
// nothing (alpha 0 throughout), a whole cover (alpha 255 throughout) or a part.
enum BlockCover : std::uint8_t { BLOCK_EMPTY = 0, BLOCK_WHOLE = 1, BLOCK_PART = 2 };
inline constexpr int kCoverBlockWidth = 32;
inline constexpr int kCoverBlocksPerRow = kDisplayWidth / kCoverBlockWidth;
void gfx_block_covers(const Pixel* image, int rows, std::uint8_t* out);

}  // namespace orbis
