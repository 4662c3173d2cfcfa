// Row damage: every drawing routine marks the rows it writes on a tracked layer, and the layer
// operations that skip the rows left unmarked give the bits of the full operations.

#include "gfx/damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
// Opaque, so written at full strength on a cleared layer it leaves a non-zero pixel, which is the
// sign of writing that row_zero looks for.
constexpr Pixel kRed = 0xFFFF0000u;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Tells a written row from an untouched one by content alone. It works only on a layer cleared
// beforehand, and a routine that wrote zeros would go unnoticed. The rows are taken to be kW
// pixels apart.
bool row_zero(const Pixel* s, int y) {
    for (int x = 0; x < kW; ++x) {
        if (s[y * kW + x] != 0) return false;
    }
    return true;
}

// A 12 x 9 image with a soft edge, every pixel non-zero.
std::vector<Pixel> small_image() {
    std::vector<Pixel> img(12 * 9);
    // Alpha climbs from 40 at the first pixel to 40 + 2 * 107 = 254 at the last. It therefore fits
    // its byte and is never zero, which keeps every row of the image visible to row_zero.
    for (int k = 0; k < 12 * 9; ++k)
        img[static_cast<std::size_t>(k)] = argb(static_cast<unsigned>(40 + 2 * k), 200, 100, 50);
    return img;
}

// One drawing call on a surface given by its first pixel. The name labels failures and also
// selects the cases excused from the tightness check, so renaming a line case means changing that
// test too.
struct DrawCase {
    const char* name;
    std::function<void(Pixel*)> draw;
};

// Every routine that writes pixels, at the edges of the display, off it and in its middle.
std::vector<DrawCase> draw_cases() {
    // Static because the returned lambdas use the image and the sprite after this function has
    // ended: a [=] capture does not copy statics, it refers to them. The sprite keeps a pointer
    // into the image, so the image has to be built first.
    static const std::vector<Pixel> img = small_image();
    static const Sprite sprite{img.data(), 12, 9};
    static const std::uint8_t strip[] = {0xF1, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                         0xFF, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    // An ordinary local, unlike the image and the sprite, so the lambdas that use it must capture
    // it by value. A capture by reference would dangle as soon as the list is returned.
    Matrix turned;
    gfx_rotate_matrix(&turned, 0.6f);
    return {
        {"put_pixel", [](Pixel* s) { gfx_put_pixel(s, kW, kH, 10, 77, kRed); }},
        {"put_pixel off the surface", [](Pixel* s) { gfx_put_pixel(s, kW, kH, 10, 240, kRed); }},
        {"put_pixel_unchecked",
         [](Pixel* s) { gfx_put_pixel_unchecked(s, kW, kH, 319, 239, kRed); }},
        {"hline", [](Pixel* s) { gfx_hline(s, kW, kH, -5, 400, 130, kRed); }},
        {"line shallow", [](Pixel* s) { gfx_line_aa(s, kW, kH, 3.5f, 40.2f, 300.f, 61.7f, kRed); }},
        {"line steep", [](Pixel* s) { gfx_line_aa(s, kW, kH, 100.f, 230.f, 90.3f, 12.6f, kRed); }},
        {"line from far off",
         [](Pixel* s) { gfx_line_aa(s, kW, kH, -1e7f, -3e6f, 200.f, 100.f, kRed); }},
        {"line not a number",
         [](Pixel* s) { gfx_line_aa(s, kW, kH, kNan, 20.f, 200.f, 100.f, kRed); }},
        {"fill_box", [](Pixel* s) { gfx_fill_box(s, kW, kH, 50, 250, 10, 200, kRed); }},
        {"fill_disc", [](Pixel* s) { gfx_fill_disc(s, kW, kH, 5, 3, 9, kRed); }},
        {"arc above",
         [](Pixel* s) {
             gfx_arc(s, kW, kH, 160.f, 120.f, 80.f, 10.f, 200.f, 1, kRed, nullptr, nullptr, 1);
         }},
        {"arc below",
         [](Pixel* s) {
             gfx_arc(s, kW, kH, 160.f, 230.f, 30.f, 90.f, 300.f, -1, kRed, nullptr, nullptr, 2);
         }},
        {"draw_rotated replacing",
         [=](Pixel* s) {
             gfx_draw_rotated(s, kW, kH, img.data(), 12, 9, 40.f, 200.f, turned, 0.f, 0);
         }},
        {"draw_rotated_centred_tinted",
         [=](Pixel* s) {
             gfx_draw_rotated_centred_tinted(s, kW, kH, img.data(), 12, 9, 318.f, 2.f, turned, 0.5f,
                                             kRed);
         }},
        {"strip4_grey", [](Pixel* s) { gfx_strip4_grey(s, kW, kH, strip, 8, 4, 300, 236); }},
        {"strip4_tinted",
         [](Pixel* s) { gfx_strip4_tinted(s, kW, kH, strip, 8, 4, 30, 90, kRed); }},
        {"canvas_splat",
         [](Pixel* s) {
             canvas_splat({s, kW, kH}, 17.5f, 238.5f, kRed);
         }},
        {"canvas_circle",
         [](Pixel* s) {
             canvas_circle({s, kW, kH}, kRed, 100.f, 20.f, 30.f);
         }},
        {"canvas_ray",
         [](Pixel* s) {
             canvas_ray({s, kW, kH}, 10.f, 200.f, 300.f, 5.f, kRed);
         }},
        {"canvas_draw_rotated_mask",
         [=](Pixel* s) {
             canvas_draw_rotated_mask({s, kW, kH}, s, sprite, kRed, 60.f, 60.f, 33.f);
         }},
        {"fill_rect", [](Pixel* s) { gfx_fill_rect(s, 0, 17, kW, 3, kRed); }},
        {"copy_image", [](Pixel* s) { gfx_copy_image(s, img.data(), kW, kH, 300, 231, 12, 9); }},
        {"composite", [](Pixel* s) { gfx_composite(s, img.data(), s, kW, kH, 2, 100, 12, 9); }},
        {"into the middle of a layer",
         [](Pixel* s) { gfx_fill_box(s + 50 * kW + 7, kW, 30, 0, 20, 5, 40, kRed); }},
        {"with another stride",
         [](Pixel* s) { gfx_fill_box(s + 3 * kW, 100, 100, 0, 90, 100, 99, kRed); }},
    };
}

// Draws each case on a freshly cleared front layer and compares the rows that hold something with
// the rows marked. A written row without a mark is an error in every case; a mark far from the
// written rows is an error in all but two.
TEST(RowDamage, EveryDrawingRoutineMarksTheRowsItWritesAndLittleMore) {
    auto layers = std::make_unique<Layers>();
    for (const DrawCase& c : draw_cases()) {
        Pixel* s = layers->front();
        // The same layer serves every case, so this clear has to remove both the pixels and the
        // marks of the case before. The assertion on any() below confirms that the marks are gone.
        gfx_clear(s);
        // A reference and not a copy, so the marks that the draw adds later are seen through it.
        const RowDamage& d = layers->tracked[LAYER_FRONT].damage();
        ASSERT_FALSE(d.any()) << c.name;
        c.draw(s);
        // If nothing is written, first stays 240 and last stays -1. The later test then asks for y
        // >= 237 and y <= 2 at once, which no row meets, so a case such as the pixel at row 240
        // must leave no mark at all.
        int first = kH;
        int last = -1;
        for (int y = 0; y < kH; ++y) {
            if (row_zero(s, y)) continue;
            EXPECT_TRUE(d.marked(y)) << c.name << ": row " << y << " written, not marked";
            first = std::min(first, y);
            last = std::max(last, y);
        }
        // Bounds a few rows wide only where a routine cannot know its rows exactly.
        const std::string name = c.name;
        // These two are excused only from the upper limit on marks. The loop above still requires
        // each row they write to be marked.
        const bool anywhere = name == "line not a number" || name == "line from far off";
        for (int y = 0; y < kH && !anywhere; ++y) {
            if (!d.marked(y)) continue;
            // Up to three rows of slack on either side of the written span: for a single pixel on
            // row 77, marks on rows 74 to 80 pass. Unwritten rows inside the span may be marked as
            // well.
            EXPECT_TRUE(y >= first - 3 && y <= last + 3) << c.name << ": row " << y;
        }
        EXPECT_TRUE(gfx_damage_holds(s)) << c.name;
    }
}

// Runs are half open, from the first row up to but not including the second. The run from 62 to
// 130 crosses rows 64 and 128, both word boundaries for 32-bit and 64-bit words. The run from -10
// leaves rows 0 and 1, the run to 400 leaves row 239, and the reversed run from 50 to 40 marks
// nothing.
TEST(RowDamage, MarksRunsAcrossWordsAndMergesAndClips) {
    RowDamage d;
    d.mark(-10, 2);
    d.mark(62, 130);
    d.mark(239, 400);
    d.mark(50, 40);
    for (int y = 0; y < kH; ++y)
        EXPECT_EQ(d.marked(y), y < 2 || (y >= 62 && y < 130) || y == 239) << y;
    RowDamage e;
    e.mark(200, 201);
    // Merging must keep row 200, which e had already, and add the rows of d: 63 lies inside the
    // run from 62 to 130, while 131 lies past its end.
    e |= d;
    EXPECT_TRUE(e.marked(200) && e.marked(63) && !e.marked(131));
    e.reset();
    EXPECT_FALSE(e.any());
}

TEST(RowDamage, OnlyTrackedSurfacesAreMarkedAndAFreedOneIsForgotten) {
    auto plain = std::make_unique<DisplaySurface>();
    EXPECT_EQ(gfx_damage(plain->data()), nullptr);
    gfx_fill_rect(plain->data(), 0, 0, kW, kH, kRed);  // nothing to mark, nothing breaks
    Pixel* freed = nullptr;
    {
        auto a = std::make_unique<Layers>();
        auto b = std::make_unique<Layers>();
        // Kept past the life of its owner purely as an address to look up; it is never read
        // through after the layers are gone.
        freed = a->back();
        EXPECT_EQ(gfx_damage(a->back()), &a->tracked[LAYER_BACK].damage());
        EXPECT_EQ(gfx_damage(b->scratch()), &b->tracked[LAYER_SCRATCH].damage());
        EXPECT_EQ(gfx_damage(a->back() + 1), nullptr) << "only a surface's first pixel names it";
        // One set of layers goes while the other still lives, so removing the first set's entries
        // must leave those of the second findable.
        a.reset();
        EXPECT_EQ(gfx_damage(b->front()), &b->tracked[LAYER_FRONT].damage());
    }
    EXPECT_EQ(gfx_damage(freed), nullptr);
}

// Random rows of random pixels on a tracked layer and on an untracked copy.
void draw_random_rows(Pixel* tracked, DisplaySurface& copy, std::mt19937& rng, int rows) {
    // The same row may be drawn more than once. The later one replaces the earlier on both
    // surfaces, so they stay equal.
    for (int k = 0; k < rows; ++k) {
        const int y = static_cast<int>(rng() % kH);
        std::vector<Pixel> row(kW);
        const int empty_block = static_cast<int>(rng() % kCoverBlocksPerRow);
        for (Pixel& p : row) {
            // A quarter of the pixels get alpha 0 and a quarter of the rest, 3 in 16 overall, get
            // 255. The remaining 9 in 16 take a random byte, which may again be 0 or 255.
            const unsigned a = rng() % 4 == 0 ? 0u : rng() % 4 == 0 ? 255u : rng() & 0xFFu;
            // Zero alpha gives a wholly zero pixel here, so transparent pixels that carry colour
            // come only from the block filled below.
            p = a == 0 ? 0 : (a << 24) | (rng() & 0x00FFFFFFu);
        }
        // Whole empty blocks, and a block of empty pixels that carry colour.
        std::fill_n(row.begin() + empty_block * kCoverBlockWidth, kCoverBlockWidth, Pixel{0});
        std::fill_n(row.begin() + ((empty_block + 3) % kCoverBlocksPerRow) * kCoverBlockWidth,
                    kCoverBlockWidth, Pixel{0x00FFFFFFu});
        // The tracked layer is written through a drawing routine, which marks the row. The copy
        // has no marks to keep, so a plain copy of the same pixels is enough.
        gfx_copy_image(tracked, row.data(), kW, kH, 0, y, kW, 1);
        std::copy(row.begin(), row.end(), copy.px.begin() + y * kW);
    }
}

// Runs each operation twice, on tracked layers that may skip unmarked rows and on untracked
// surfaces with equal contents. The untracked result is the reference, so a row skipped wrongly
// shows up as a difference. Contents carry over from round to round, so an error in the marks can
// also surface later.
TEST(RowDamage, LayerOperationsOnTrackedLayersGiveTheFullOperationsBits) {
    std::mt19937 rng(4242);
    auto layers = std::make_unique<Layers>();
    auto front = std::make_unique<DisplaySurface>();
    auto back = std::make_unique<DisplaySurface>();
    auto ring = std::make_unique<DisplaySurface>();
    auto over_empty = std::make_unique<DisplaySurface>();
    auto out = std::make_unique<DisplaySurface>();
    auto want = std::make_unique<DisplaySurface>();
    // A vignette of empty, opaque and mixed blocks, with its over-empty and over-colour forms.
    for (int k = 0; k < kDisplayPixels; ++k) {
        // The kind moves on by one from block to block and is shifted again on each new row, so
        // empty, opaque and mixed blocks meet varied contents in the layers beneath.
        const int kind = (k / kCoverBlockWidth + k / kW) % 3;
        ring->px[static_cast<std::size_t>(k)] = kind == 0        ? 0
                                                : kind == 1      ? (rng() | 0xFF000000u)
                                                : rng() % 3 == 0 ? 0
                                                                 : rng();
    }
    constexpr Pixel kSky = 0xFF2060C0u;
    auto over_sky = std::make_unique<DisplaySurface>();
    std::vector<std::uint8_t> cover(kH * kCoverBlocksPerRow);
    const LayerBand plain{ring->data(), 0, kH, kW};
    LayerBand band = plain;
    // The order matters: the over-empty form is made first because the two calls after it take it
    // as input. The pointers are attached to the band only once all the forms are filled, and the
    // buffers must outlive the band that points to them.
    gfx_band_over_empty(band, over_empty->data());
    gfx_over_colour(band, over_empty->data(), kSky, over_sky->data());
    gfx_block_covers(over_empty->data(), kH, cover.data());
    band.over_empty = over_empty->data();
    band.over_colour[0] = over_sky->data();
    band.colour[0] = kSky;
    band.over_empty_cover = cover.data();
    for (int round = 0; round < 24; ++round) {
        draw_random_rows(layers->front(), *front, rng, static_cast<int>(rng() % 30));
        draw_random_rows(layers->back(), *back, rng, static_cast<int>(rng() % 30));
        // At most 234, so the five rows end at 239 at the latest and fit on the display whole.
        const int sky_top = static_cast<int>(rng() % (kH - 5));
        // Gives the back layer whole rows of kSky, the colour for which the band carries a
        // prepared form.
        gfx_fill_rect(layers->back(), 0, sky_top, kW, 5, kSky);
        gfx_fill_rect(back->data(), 0, sky_top, kW, 5, kSky);
        const std::string at = "round " + std::to_string(round);
        switch (round % 4) {
            case 0:
                // The one operation of the four that writes to neither layer, so its result needs
                // a comparison of its own. The layers and their marks go on unchanged into the
                // next round.
                gfx_composite_layer(out->data(), layers->front(), layers->back());
                gfx_composite_layer(want->data(), front->data(), back->data());
                ASSERT_EQ(out->px, want->px) << at;
                break;
            case 1:
                gfx_composite_layer(layers->back(), layers->front(), layers->back());
                gfx_composite_layer(back->data(), front->data(), back->data());
                break;
            case 2:
                gfx_flatten(layers->back(), layers->front());
                gfx_flatten(back->data(), front->data());
                break;
            case 3:
                // Rounds 3, 11 and 19 pass the band; rounds 7, 15 and 23 pass a count of zero,
                // which covers the sweep without any band.
                gfx_flatten_twice(layers->back(), layers->front(), &band, round % 8 == 3 ? 1 : 0);
                // The reference sweep has the plain band: none of its shortcuts.
                gfx_flatten_twice(back->data(), front->data(), &plain, round % 8 == 3 ? 1 : 0);
                break;
        }
        // Both layers are compared after every round, which also covers the front layer that
        // flattening empties.
        ASSERT_EQ(layers->surfaces[LAYER_FRONT].px, front->px) << at;
        ASSERT_EQ(layers->surfaces[LAYER_BACK].px, back->px) << at;
        ASSERT_TRUE(gfx_damage_holds(layers->front()) && gfx_damage_holds(layers->back())) << at;
        // Rounds 5, 11, 17 and 23 start the back layer afresh, so the rounds that follow run with
        // few marked rows.
        if (round % 6 == 5) {
            gfx_clear(layers->back());
            back->px.fill(0);
            EXPECT_FALSE(layers->tracked[LAYER_BACK].damage().any());
            ASSERT_EQ(layers->surfaces[LAYER_BACK].px, back->px) << at;
        }
    }
}

#if !defined(NDEBUG)
// Compiled only without NDEBUG, since the stop it expects belongs to the debug build. The
// threadsafe style runs the test binary anew for the child process instead of continuing from a
// bare fork.
TEST(RowDamageDeathTest, TheDebugBuildStopsAtPixelsWrittenWithoutMarking) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto layers = std::make_unique<Layers>();
    // A direct store that bypasses the drawing routines, so row 7 holds a pixel but has no mark.
    // The store itself goes unnoticed; the clear is what must stop.
    layers->front()[7 * kW + 3] = kRed;
    EXPECT_DEATH(gfx_clear(layers->front()), "never marked");
}
#endif

}  // namespace
}  // namespace orbis
