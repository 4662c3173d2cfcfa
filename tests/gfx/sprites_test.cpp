/*
 * Checks the pictures an instrument carries: the decoded PNG sprites and the stored 4-bit bitmaps.
 * Tests that look at loaded pictures build their own InstrumentFixture and read its sprites, so
 * they share no state and can run in any order. The loaded sprites are compared with the catalogue
 * and with a fresh png_decode of the embedded files, while the failure test calls png_decode
 * directly on damaged input.
 */
#include "gfx/sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/embedded.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

TEST(Sprites, EveryImageDecodesToItsCatalogueSize) {
    InstrumentFixture f;
    const Sprites& s = f.in->sprites;
    for (int n = 0; n < IMG_COUNT; ++n) {
        SCOPED_TRACE(n);
        // Stops here on failure, since the checks below read the sprite's fields.
        ASSERT_TRUE(s.loaded(n));
        EXPECT_EQ(s.sprite(n).width, image_catalogue_width(n));
        EXPECT_EQ(s.sprite(n).height, image_catalogue_height(n));
        EXPECT_EQ(s.sprite_pixels(n), s.sprite(n).pixels);
        EXPECT_EQ(s.sprite_width(n), s.sprite(n).width);
        EXPECT_EQ(s.sprite_height(n), s.sprite(n).height);
    }
    // The loop only compares sprites with the catalogue; these literals pin one catalogue entry
    // independently.
    EXPECT_EQ(image_catalogue_width(IMG_SPLASH), 184);
    EXPECT_EQ(image_catalogue_height(IMG_SPLASH), 76);
}

// The pixels the build decoded are libpng's decoding of the PNG files built into the binary,
// image by image (a table out of step with the catalogue or its files shows here).
TEST(Sprites, BuiltInPixelsAreTheDecodedPngFiles) {
    // The macro keeps just the file name of each catalogue entry, so kFiles[n] belongs to image n
    // only while ORBIS_IMAGES lists the entries in image number order.
    constexpr const char* kFiles[] = {
#define ORBIS_TEST_IMAGE_FILE(n, name, file, w, h) file,
        ORBIS_IMAGES(ORBIS_TEST_IMAGE_FILE)
#undef ORBIS_TEST_IMAGE_FILE
    };
    InstrumentFixture f;
    for (int n = 0; n < IMG_COUNT; ++n) {
        const Sprite& s = f.in->sprites.sprite(n);
        const EmbeddedFile png = embedded_file(kFiles[n]);
        std::vector<Pixel> want(static_cast<std::size_t>(s.width) * s.height);
        ASSERT_TRUE(png_decode(png.data, png.size, want.data(), s.width, s.height)) << kFiles[n];
        // The length comes from want, so s.pixels must hold at least width * height pixels.
        ASSERT_TRUE(std::equal(want.begin(), want.end(), s.pixels)) << kFiles[n];
    }
}

TEST(Sprites, RgbImagesComeOutOpaque) {
    InstrumentFixture f;
    for (int n : {IMG_SLIP_LINE, IMG_SPLASH}) {
        const Sprite& s = f.in->sprites.sprite(n);
        for (int i = 0; i < s.width * s.height; ++i)
            ASSERT_EQ(alpha_of(s.pixels[i]), 255u) << "image " << n << " pixel " << i;
    }
}

// Channel order and the 16-bit strip: colours read back as drawn.
TEST(Sprites, ChannelsArriveAsAarrggbb) {
    InstrumentFixture f;
    // Pixels are stored row by row, so the middle one is at half the height times the width, plus
    // half the width.
    auto centre = [&](int n) {
        const Sprite& s = f.in->sprites.sprite(n);
        return s.pixels[(s.height / 2) * s.width + s.width / 2];
    };
    // High red with low blue tells the two channels apart; the magenta below would read the same
    // with them swapped.
    const Pixel bolt = centre(IMG_EXTERNAL_POWER);  // 16 bits per channel in the file
    EXPECT_EQ(alpha_of(bolt), 255u);
    EXPECT_GT(red_of(bolt), 200u);
    EXPECT_GT(green_of(bolt), 180u);
    EXPECT_LT(blue_of(bolt), 80u);
    EXPECT_EQ(alpha_of(f.in->sprites.sprite(IMG_EXTERNAL_POWER).pixels[0]), 0u);
    // Row 6, column 10 of a picture 20 pixels wide: index 130.
    const Pixel magenta = f.in->sprites.sprite(IMG_TRIANGLE_MAGENTA).pixels[6 * 20 + 10];
    EXPECT_EQ(magenta, 0xFFFF00FFu);
    const Pixel green = f.in->sprites.sprite(IMG_TRIANGLE_GREEN).pixels[6 * 20 + 10];
    EXPECT_EQ(alpha_of(green), 255u);
    EXPECT_GT(green_of(green), 200u);
    EXPECT_LT(red_of(green), 60u);
    EXPECT_EQ(f.in->sprites.sprite(IMG_SPLASH).pixels[0], 0xFF000000u);
}

TEST(Sprites, BadDataFailWithoutDecoding) {
    const EmbeddedFile png = embedded_file("img_19.png");
    ASSERT_NE(png.data, nullptr);
    std::vector<Pixel> out(39 * 18, 0x12345678);
    // The intact file must decode first, so that each failure below comes from the one thing
    // changed.
    EXPECT_TRUE(png_decode(png.data, png.size, out.data(), 39, 18));
    EXPECT_FALSE(png_decode(png.data, png.size / 2, out.data(), 39, 18)) << "truncated";
    // 40 x 18 needs 720 pixels and out holds 702, so the size must be refused before any pixels
    // are written.
    EXPECT_FALSE(png_decode(png.data, png.size, out.data(), 40, 18)) << "wrong size";
    std::vector<unsigned char> broken(png.data, png.data + png.size);
    broken[40] ^= 0xFF;  // inside the compressed data: CRC and inflate errors
    EXPECT_FALSE(png_decode(broken.data(), broken.size(), out.data(), 39, 18));
    const unsigned char junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_FALSE(png_decode(junk, sizeof junk, out.data(), 39, 18));
}

struct BitmapShape {
    int id;
    int width;
    int rows;
};

TEST(Sprites, StoredBitmapsHaveTheirSizes) {
    const BitmapShape shapes[] = {
        {BMP_ROLL_TRIANGLE, 32, 32},   {BMP_HEADING_TAPE_0, 360, 20}, {BMP_HEADING_TAPE_1, 360, 20},
        {BMP_SILHOUETTE, 128, 153},    {BMP_HSI_DOT, 16, 16},         {BMP_POINTER_HEAD, 24, 24},
        {BMP_DEVIATION_ARROW, 24, 24},
    };
    InstrumentFixture f;
    for (const BitmapShape& s : shapes) {
        const Bitmap4& b = f.in->sprites.bitmap(s.id);
        ASSERT_NE(b.data, nullptr) << s.id;
        EXPECT_EQ(b.width, s.width);
        EXPECT_EQ(b.rows, s.rows);
    }
}

// The triangle's base is at the top of the picture and its apex below: data row 0 is the
// bottom row, so the wide rows come last in the data.
TEST(Sprites, RollTriangleIsStoredBottomRowFirst) {
    InstrumentFixture f;
    const Bitmap4& b = f.in->sprites.bitmap(BMP_ROLL_TRIANGLE);
    // Counts the pixels in one row, numbered from the top as seen, whose 4-bit value is above 7,
    // the upper half of the range.
    auto covered = [&](int picture_row) {
        // With 32 rows, picture row 4 is data row 27.
        const int r = b.rows - 1 - picture_row;
        int n = 0;
        for (int c = 0; c < b.width; ++c) {
            // Two pixels share a byte, the even column in the high half. Row 27, column 5 is pixel
            // 869, so byte 434, low half. Testing c alone for oddness works because the width is
            // even.
            const std::uint8_t byte = b.data[(r * b.width + c) / 2];
            n += ((c & 1) != 0 ? (byte & 0x0F) : (byte >> 4)) > 7 ? 1 : 0;
        }
        return n;
    };
    // Wide near the base, narrow towards the apex, empty below it; a flipped picture would fail
    // the first check.
    EXPECT_GE(covered(4), 24);
    EXPECT_LE(covered(18), 4);
    EXPECT_EQ(covered(30), 0);
}

}  // namespace
}  // namespace orbis::test
