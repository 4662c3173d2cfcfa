/*
 * Pins the pixel arithmetic and the layer operations built on it. The blend is checked on
 * hand-computed values and then against its scalar form over many random inputs, and the composite
 * is in turn checked against the blend. The layer tests share a fixture with three zeroed display
 * surfaces, 320 pixels to a row, so a pixel still at zero shows that nothing was written there.
 */
#include "gfx/colour.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <random>

#include "gfx/layers.h"

namespace orbis {
namespace {

TEST(Colour, BlendEndsAreExact) {
    const Pixel a = 0x12345678, b = 0xFEDCBA98;
    EXPECT_EQ(gfx_blend(a, b, 0.0f), a);
    EXPECT_EQ(gfx_blend(a, b, 1.0f), b);
}

TEST(Colour, BlendTruncatesEachChannelIncludingAlpha) {
    EXPECT_EQ(gfx_blend(0, 0xFF808080, 0.5f), 0x7F404040u);
    // 0.3·255 + 0.7·0 = 76.5 -> 76; 0.3·0 + 0.7·255 = 178.5 -> 178 (in single precision).
    EXPECT_EQ(gfx_blend(0xFFFF0000, 0x0000FF00, 0.7f), 0x4C4CB200u);
    // Weights above 1 are limited to 255 per channel.
    EXPECT_EQ(gfx_blend(0x00000000, 0xFF80FF10, 1.5f), 0xFFC0FF18u);
}

// The four-lane blend against the per-channel form: random colours and weights, and the weights
// that reach the limits (negative, above 1, infinite, not a number).
TEST(Colour, VectorBlendMatchesThePerChannelForm) {
    std::mt19937 rng(4242);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float specials[] = {0.0f,
                              1.0f,
                              -0.0f,
                              0.5f,
                              16.0f / 255.0f,
                              -0.25f,
                              1.75f,
                              1e-30f,
                              std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    for (int n = 0; n < 200000; ++n) {
        const Pixel a = rng(), b = rng();
        // Every eighth round takes a special weight and steps through the table: n = 0 uses entry
        // 0, n = 8 entry 1, and n = 96 wraps to entry 0 again.
        const float t = n % 8 == 0 ? specials[(n / 8) % std::size(specials)] : unit(rng);
        ASSERT_EQ(gfx_blend(a, b, t), gfx_blend_scalar(a, b, t))
            << std::hex << a << " " << b << " " << t;
    }
}

TEST(Colour, ScaleTruncatesAndAddSaturates) {
    EXPECT_EQ(gfx_scale_colour(0xFF808081, 0.5f), 0x7F404040u);
    EXPECT_EQ(gfx_scale_colour(0xFFFFFFFF, 1.0f), 0xFFFFFFFFu);
    EXPECT_EQ(gfx_scale_colour(0xFFFFFFFF, 0.0f), 0u);
    // Channels saturate separately: 0x80 + 0x90 and 0xF0 + 0x20 both pass 255 and stop at 0xFF,
    // with no carry into a neighbour.
    EXPECT_EQ(gfx_add_colours(0x80F00102, 0x90200304), 0xFFFF0406u);
}

class LayerOps : public ::testing::Test {
  protected:
    DisplaySurface dst{};
    DisplaySurface base{};
    DisplaySurface top{};
};

TEST_F(LayerOps, FillRectWithZeroSizeWritesNothing) {
    gfx_fill_rect(dst.data(), 10, 10, 0, 5, 0xFFFFFFFF);
    gfx_fill_rect(dst.data(), 10, 10, 5, 0, 0xFFFFFFFF);
    gfx_fill_rect(dst.data(), 10, 10, -3, 5, 0xFFFFFFFF);
    for (Pixel p : dst.px)
        ASSERT_EQ(p, 0u);
    // The 3 x 2 rectangle covers columns 10 to 12 and rows 20 and 21; the last two checks look
    // just past its right and bottom sides.
    gfx_fill_rect(dst.data(), 10, 20, 3, 2, 0xFF00FF00);
    EXPECT_EQ(dst.px[20 * 320 + 10], 0xFF00FF00u);
    EXPECT_EQ(dst.px[21 * 320 + 12], 0xFF00FF00u);
    EXPECT_EQ(dst.px[21 * 320 + 13], 0u);
    EXPECT_EQ(dst.px[22 * 320 + 10], 0u);
}

TEST_F(LayerOps, CompositeOfAnEmptyLayerLeavesTheBaseUnchanged) {
    for (int i = 0; i < kDisplayPixels; ++i)
        base.px[i] = 0x01020304u * static_cast<Pixel>(i % 61);
    gfx_composite_layer(dst.data(), top.data(), base.data());
    EXPECT_EQ(dst.px, base.px);
}

TEST_F(LayerOps, CompositeBlendsByTheImageAlpha) {
    base.px[0] = 0xFF000000;
    top.px[0] = 0x80FFFFFF;  // t = 128/255
    top.px[1] = 0xFF123456;
    base.px[1] = 0xFFABCDEF;
    gfx_composite_layer(base.data(), top.data(), base.data());  // in place
    EXPECT_EQ(base.px[0], gfx_blend(0xFF000000, 0x80FFFFFF, static_cast<float>(128.0 / 255.0)));
    // 255 * 127/255 + 128 * 128/255 = 191.25, truncated to 0xBF, so an opaque base turns slightly
    // translucent.
    EXPECT_EQ(base.px[0], 0xBF808080u);  // alpha is blended as well
    EXPECT_EQ(base.px[1], 0xFF123456u);
}

TEST_F(LayerOps, CopyImageReplacesPixelsRowByRow) {
    const Pixel image[6] = {1, 2, 3, 4, 5, 6};  // 3 x 2
    // The image values 1 to 6 have zero alpha, so blending would leave this white pixel as it is;
    // a copy must overwrite it.
    dst.px[5 * 320 + 7] = 0xFFFFFFFF;
    gfx_copy_image(dst.data(), image, 320, 240, 7, 5, 3, 2);
    EXPECT_EQ(dst.px[5 * 320 + 7], 1u);
    EXPECT_EQ(dst.px[5 * 320 + 9], 3u);
    EXPECT_EQ(dst.px[6 * 320 + 7], 4u);
    EXPECT_EQ(dst.px[6 * 320 + 10], 0u);
}

}  // namespace
}  // namespace orbis
