/*
 * Exports the instrument's images to a temporary directory, then reads each sprite's PNG back and
 * compares it with the sprite in memory; the bitmaps and font sheets are only sampled for being
 * non-empty.
 */
#include "host/asset_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "gfx/sprites.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

std::vector<unsigned char> read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The empty braces are the end-of-stream iterator; a file that cannot be opened gives an empty
    // vector, not an error.
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AssetExport, WritesEverySpriteBitmapAndFontSheet) {
    InstrumentFixture f;
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "orbis_asset_export";
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(export_assets(*f.in, dir.string(), error)) << error;
    for (int n = 0; n < IMG_COUNT; ++n) {
        char name[32];
        // Numbers are padded to two digits, so sprite 3 is looked for as image_03.png.
        std::snprintf(name, sizeof name, "image_%02d.png", n);
        const std::vector<unsigned char> png = read_file(dir / name);
        const Sprite& s = f.in->sprites.sprite(n);
        std::vector<Pixel> back(static_cast<std::size_t>(s.width) * s.height);
        ASSERT_TRUE(png_decode(png.data(), png.size(), back.data(), s.width, s.height)) << name;
        EXPECT_TRUE(std::equal(back.begin(), back.end(), s.pixels)) << name;
    }
    for (const char* name : {"bitmap_roll_triangle.png", "bitmap_heading_tape_1.png",
                             "bitmap_silhouette.png", "font_0.png", "font_9.png"})
        EXPECT_TRUE(std::filesystem::file_size(dir / name) > 0) << name;
    // Neither directory level exists, so the export has to fail rather than create them, and its
    // message has to contain the path's name.
    EXPECT_FALSE(export_assets(*f.in, (dir / "missing" / "deeper").string(), error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

}  // namespace
}  // namespace orbis::test
