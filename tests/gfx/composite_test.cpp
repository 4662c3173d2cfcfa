// The composite's blend is written for vectorisation; these tests hold it to the plain
// per-channel arithmetic bit for bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "gfx/colour.h"
#include "gfx/layers.h"

namespace orbis {
namespace {

// One pixel composited the straightforward way: the weight in double rounded to float, then
// each channel blended, truncated and limited.
Pixel reference_composite(Pixel bg, Pixel img) {
    // The order of rounding matters: a weight that differs in its last bit can tip a channel over
    // a whole number, and truncation turns that into a difference of one.
    const float t = static_cast<float>(static_cast<double>(alpha_of(img)) / 255.0);
    const float s = 1.0f - t;
    Pixel out = 0;
    for (int shift : {24, 16, 8, 0}) {
        const float v = s * static_cast<float>((bg >> shift) & 0xFFu) +
                        t * static_cast<float>((img >> shift) & 0xFFu);
        // The limits come before the conversion because casting a negative or too large float to
        // unsigned is undefined.
        const unsigned c = v <= 0.0f ? 0u : v >= 255.0f ? 255u : static_cast<unsigned>(v);
        out |= c << shift;
    }
    return out;
}

TEST(CompositeIdentity, EveryAlphaWithEveryPairOfChannelValues) {
    // For each alpha, an image of 256 columns (every image channel value) by 86 rows: red, green
    // and blue of the background take the rows' values from three thirds of 0 to 255, so that
    // every (background, image) pair of channel values meets the alpha in some channel.
    constexpr int kCols = 256, kRows = 86;
    std::vector<Pixel> bg(kCols * kRows), img(kCols * kRows), out(kCols * kRows);
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned b = 0; b < kRows; ++b) {
            for (unsigned i = 0; i < kCols; ++i) {
                const std::size_t k = b * kCols + i;
                // Red runs over 0 to 85, green over 86 to 171 and blue from 172 up. In the last
                // two rows blue reaches 256 and 257, and the mask wraps them to 0 and 1.
                bg[k] = argb(255u - b, b, b + kRows, (b + 2 * kRows) & 0xFFu);
                // Each of the three expressions is a permutation of 0 to 255 as i runs, so one row
                // meets all 256 image values in red, green and blue alike.
                img[k] = argb(a, i, i ^ 0x5Au, 255u - i);
            }
        }
        gfx_composite(out.data(), img.data(), bg.data(), kCols, kRows, 0, 0, kCols, kRows);
        // out.size() stands for no mismatch. The loop ends at the first bad pixel, which leaves
        // one assertion per alpha instead of one for each of 22016 pixels.
        std::size_t first_wrong = out.size();
        for (std::size_t k = 0; k < out.size() && first_wrong == out.size(); ++k) {
            if (out[k] != reference_composite(bg[k], img[k])) first_wrong = k;
        }
        // The message is built only on failure, when first_wrong is a valid index; on success it
        // would point one past the end.
        ASSERT_EQ(first_wrong, out.size())
            << std::hex << "bg " << bg[first_wrong] << " img " << img[first_wrong];
    }
}

TEST(CompositeIdentity, RandomLayersInPlaceAndOutOfPlace) {
    std::mt19937 rng(20261218);
    auto layer = std::make_unique<DisplaySurface>();
    auto base = std::make_unique<DisplaySurface>();
    auto out = std::make_unique<DisplaySurface>();
    for (int round = 0; round < 4; ++round) {
        for (int k = 0; k < kDisplayPixels; ++k) {
            const Pixel colour = rng() & 0x00FFFFFFu;
            // Every alpha in turn, with whole transparent and opaque stretches every few rows.
            unsigned alpha = static_cast<unsigned>(k + round) & 0xFFu;
            // A row is 320 pixels, long enough to give a vectorised loop whole runs of one alpha.
            // Transparent rows keep their random colour, which must not leak into the result. Row
            // 38 meets both conditions and ends opaque because that test comes second.
            const int row = k / kDisplayWidth;
            if (row % 7 == 3) alpha = 0;
            if (row % 11 == 5) alpha = 255;
            layer->px[k] = (alpha << 24) | colour;
            base->px[k] = rng();
        }
        gfx_composite_layer(out->data(), layer->data(), base->data());
        for (int k = 0; k < kDisplayPixels; ++k) {
            const Pixel want = reference_composite(base->px[k], layer->px[k]);
            ASSERT_EQ(out->px[k], want) << k;
            // Ties the reference to gfx_blend as well, so the composite, the blend and the plain
            // arithmetic are held to the same result.
            ASSERT_EQ(want, gfx_blend(base->px[k], layer->px[k],
                                      static_cast<float>(alpha_of(layer->px[k]) / 255.0)));
        }
        // This overwrites base, so it has to follow the checks above that still read the original
        // pixels. The out-of-place result, already verified, serves as the expected value.
        gfx_composite_layer(base->data(), layer->data(), base->data());  // in place
        ASSERT_EQ(base->px, out->px);
    }
}

// Every form of the blend the processor has (scalar, SSE2, AVX2) against the reference on
// random pixels, random alphas included, in place and out of place, whole layers and a span with
// a tail shorter than a block; then the form chosen at start-up is restored.
TEST(CompositeIdentity, EveryInstructionSetGivesTheReferenceBits) {
    struct Isa {
        CompositeIsa isa;
        const char* name;
    };
    const Isa isas[] = {{CompositeIsa::kScalar, "scalar"},
                        {CompositeIsa::kSse2, "sse2"},
                        {CompositeIsa::kAvx2, "avx2"}};
    const CompositeIsa chosen = gfx_composite_isa();
    EXPECT_TRUE(gfx_composite_isa_supported(chosen));
    std::mt19937 rng(20270104);
    auto layer = std::make_unique<DisplaySurface>();
    auto base = std::make_unique<DisplaySurface>();
    auto out = std::make_unique<DisplaySurface>();
    int tried = 0;
    for (const Isa& isa : isas) {
        if (!gfx_use_composite_isa(isa.isa)) continue;
        ++tried;
        for (int round = 0; round < 3; ++round) {
            for (Pixel& p : layer->px)
                p = rng();
            for (Pixel& p : base->px)
                p = rng();
            gfx_composite_layer(out->data(), layer->data(), base->data());
            for (int k = 0; k < kDisplayPixels; ++k)
                ASSERT_EQ(out->px[k], reference_composite(base->px[k], layer->px[k]))
                    << isa.name << " pixel " << k;
            // In place, 45 columns (a block and a tail) at an odd offset.
            const auto before = std::make_unique<DisplaySurface>(*base);
            gfx_composite(base->data(), layer->data(), base->data(), kDisplayWidth, kDisplayHeight,
                          3, 5, 45, 7);
            for (int y = 5; y < 12; ++y) {
                for (int x = 3; x < 48; ++x) {
                    const int k = y * kDisplayWidth + x;
                    ASSERT_EQ(base->px[k],
                              reference_composite(before->px[k], layer->px[(y - 5) * 45 + (x - 3)]))
                        << isa.name << " x " << x << " y " << y;
                }
            }
        }
    }
    EXPECT_GE(tried, 1);
    ASSERT_TRUE(gfx_use_composite_isa(chosen));
}

TEST(CompositeIdentity, OddSizedImageAtAnOffsetTouchesOnlyItsRectangle) {
    std::mt19937 rng(7);
    // 37 is odd and no multiple of a vector width, so each row leaves a remainder, and the
    // rectangle starts at an uneven column.
    constexpr int kW = 37, kH = 5, kX = 3, kY = 7;
    std::vector<Pixel> image(kW * kH);
    for (Pixel& p : image)
        p = rng();
    auto base = std::make_unique<DisplaySurface>();
    for (Pixel& p : base->px)
        p = rng();
    // The composite works in place, so the original pixels must be saved to compute the expected
    // ones.
    const auto before = std::make_unique<DisplaySurface>(*base);
    gfx_composite(base->data(), image.data(), base->data(), kDisplayWidth, kDisplayHeight, kX, kY,
                  kW, kH);
    for (int y = 0; y < kDisplayHeight; ++y) {
        for (int x = 0; x < kDisplayWidth; ++x) {
            const int k = y * kDisplayWidth + x;
            const bool inside = x >= kX && x < kX + kW && y >= kY && y < kY + kH;
            const Pixel want =
                inside ? reference_composite(before->px[k], image[(y - kY) * kW + (x - kX)])
                       : before->px[k];
            ASSERT_EQ(base->px[k], want) << x << "," << y;
        }
    }
}

// A layer of every kind of block: wholly transparent, wholly opaque, mixed, and transparent
// pixels that still carry colour.
void random_layer(DisplaySurface& s, std::mt19937& rng) {
    for (int k = 0; k < kDisplayPixels; ++k) {
        const int block = k / 32;
        Pixel p = rng();
        // The block number sets a starting case and the random term moves it by 0 to 2 for each
        // pixel. Block 1 gives 7, 8 or 9, so cases 2, 3 or 4: its pixels are zero or left fully
        // random.
        switch ((block * 7 + static_cast<int>(rng() % 3)) % 5) {
            case 0:
                p &= 0x00FFFFFFu;
                break;
            case 1:
                p |= 0xFF000000u;
                break;
            case 2:
                p = 0;
                break;
            default:
                break;
        }
        s.px[k] = p;
    }
}

// The fused sweeps against the separate whole-layer operations they replace.
TEST(CompositeIdentity, FlattenIsCompositeThenClear) {
    std::mt19937 rng(99);
    auto base = std::make_unique<DisplaySurface>();
    auto layer = std::make_unique<DisplaySurface>();
    for (int round = 0; round < 3; ++round) {
        random_layer(*base, rng);
        random_layer(*layer, rng);
        // Copied before gfx_flatten changes base; the composite then the clear are expected to
        // happen in that one call.
        auto want = std::make_unique<DisplaySurface>(*base);
        gfx_composite_layer(want->data(), layer->data(), want->data());
        gfx_flatten(base->data(), layer->data());
        ASSERT_EQ(base->px, want->px);
        for (Pixel p : layer->px)
            ASSERT_EQ(p, 0u);
    }
}

// An image placed partly or wholly off each edge: the pixels on the display are composited, no
// other pixel changes.
TEST(CompositeIdentity, ClippedImageCompositesWhatLiesOnTheDisplay) {
    std::mt19937 rng(7);
    constexpr int kIw = 45, kIh = 37;
    std::vector<Pixel> img(kIw * kIh);
    for (Pixel& p : img)
        p = rng();
    struct Place {
        int x, y;
    };
    const Place places[] = {{100, 50},           {-20, 30},       {300, 10},  {5, -30},
                            {290, 220},          {-44, -36},      {-45, 100}, {320, 0},
                            {0, kDisplayHeight}, {-2000000000, 5}};
    for (const Place& at : places) {
        auto base = std::make_unique<DisplaySurface>();
        for (Pixel& p : base->px)
            p = rng();
        auto want = std::make_unique<DisplaySurface>(*base);
        for (int j = 0; j < kIh; ++j) {
            for (int i = 0; i < kIw; ++i) {
                const std::int64_t x = std::int64_t{at.x} + i;
                const std::int64_t y = std::int64_t{at.y} + j;
                if (x < 0 || y < 0 || x >= kDisplayWidth || y >= kDisplayHeight) continue;
                Pixel& p = want->px[static_cast<std::size_t>(y * kDisplayWidth + x)];
                p = reference_composite(p, img[static_cast<std::size_t>(j * kIw + i)]);
            }
        }
        gfx_composite_clipped(base->data(), img.data(), kIw, kIh, at.x, at.y);
        ASSERT_EQ(base->px, want->px) << at.x << ", " << at.y;
    }
}

// With every form of the blend; the reference is composed with the scalar one.
TEST(CompositeIdentity, FlattenTwiceIsCompositeBandsCompositeClear) {
    const CompositeIsa chosen = gfx_composite_isa();
    std::mt19937 rng(31337);
    auto ring = std::make_unique<DisplaySurface>();
    auto bar = std::make_unique<DisplaySurface>();
    const Pixel empty_row[kDisplayWidth] = {};
    std::vector<Pixel> black(kDisplayWidth, 0xFF000000u);
    for (int round = 0; round < 6; ++round) {
        random_layer(*ring, rng);
        random_layer(*bar, rng);
        const std::vector<LayerBand> bands[] = {
            {},
            {{ring->data(), 0, kDisplayHeight, kDisplayWidth}},
            {{ring->data(), 0, kDisplayHeight, kDisplayWidth},
             {bar->data(), 213, 25, kDisplayWidth}},
            {{black.data(), 238, 2, 0}},
            {{nullptr, 0, 240, kDisplayWidth},
             {bar->data(), 100, 7, kDisplayWidth},
             {empty_row, 101, 3, 0}},
        };
        for (const auto& b : bands) {
            auto base = std::make_unique<DisplaySurface>();
            auto layer = std::make_unique<DisplaySurface>();
            random_layer(*base, rng);
            random_layer(*layer, rng);
            auto want_base = std::make_unique<DisplaySurface>(*base);
            auto want_layer = std::make_unique<DisplaySurface>(*layer);
            ASSERT_TRUE(gfx_use_composite_isa(CompositeIsa::kScalar));
            gfx_composite_layer(want_base->data(), want_layer->data(), want_base->data());
            for (const LayerBand& band : b) {
                if (band.image == nullptr) continue;
                for (int r = 0; r < band.rows; ++r)
                    gfx_composite(want_layer->data(), band.image + r * band.stride,
                                  want_layer->data(), kDisplayWidth, kDisplayHeight, 0,
                                  band.top + r, kDisplayWidth, 1);
            }
            gfx_composite_layer(want_base->data(), want_layer->data(), want_base->data());
            for (CompositeIsa isa :
                 {CompositeIsa::kScalar, CompositeIsa::kSse2, CompositeIsa::kAvx2}) {
                if (!gfx_use_composite_isa(isa)) continue;
                auto got_base = std::make_unique<DisplaySurface>(*base);
                auto got_layer = std::make_unique<DisplaySurface>(*layer);
                gfx_flatten_twice(got_base->data(), got_layer->data(), b.data(),
                                  static_cast<int>(b.size()));
                ASSERT_EQ(got_base->px, want_base->px) << "round " << round << ", " << b.size()
                                                       << " bands, form " << static_cast<int>(isa);
                for (Pixel p : got_layer->px)
                    ASSERT_EQ(p, 0u);
            }
        }
    }
    gfx_use_composite_isa(chosen);
}

}  // namespace
}  // namespace orbis
