/*
 * Checks the PNG writer and reader against each other, through files and through memory buffers. A
 * small picture with varied colours and alpha values is encoded and decoded again, and must come
 * back bit for bit in RGBA or with full alpha in RGB. The remaining tests cover repeatable output
 * and failures, which must return false and leave a message.
 */
#include "host/png_io.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace orbis::test {
namespace {

HostImage sample_picture() {
    HostImage img(7, 5);
    // Alpha is masked because it can pass one byte: at (6, 4) it is 6*40 + 4*7 = 268, which
    // becomes 12. The colour channels stay below 256 for this size, with 4*50 = 200 as the
    // largest.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.at(x, y) = argb((x * 40 + y * 7) & 0xFF, x * 31, y * 50, (x ^ y) * 17);
    img.at(0, 0) = 0x00FF8040;  // colour under zero alpha must survive too
    img.at(1, 0) = 0x80FFFFFF;
    return img;
}

TEST(PngIo, RgbaRoundTripKeepsEveryBit) {
    TempDir dir;
    const HostImage img = sample_picture();
    std::string error;
    ASSERT_TRUE(png_write_file(dir.file("a.png"), img, PngChannels::kRgba, error)) << error;
    HostImage back;
    ASSERT_TRUE(png_read_file(dir.file("a.png"), back, error)) << error;
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.px, img.px);
}

TEST(PngIo, RgbDropsAlphaAndReadsBackOpaque) {
    const HostImage img = sample_picture();
    std::vector<unsigned char> bytes;
    std::string error;
    ASSERT_TRUE(png_encode(img, PngChannels::kRgb, bytes, error)) << error;
    HostImage back;
    ASSERT_TRUE(png_decode(bytes.data(), bytes.size(), back, error)) << error;
    ASSERT_EQ(back.px.size(), img.px.size());
    // RGB keeps the stored colour as it is, without scaling it by alpha: 0x00FF8040 comes back as
    // 0xFFFF8040 and 0x80FFFFFF as 0xFFFFFFFF.
    for (std::size_t i = 0; i < img.px.size(); ++i)
        EXPECT_EQ(back.px[i], img.px[i] | 0xFF000000u) << i;
    // Colour type 2 (RGB) in the header.
    EXPECT_EQ(bytes[25], 2);
}

TEST(PngIo, EncodingDependsOnlyOnThePixels) {
    const HostImage img = sample_picture();
    std::vector<unsigned char> a, b;
    std::string error;
    ASSERT_TRUE(png_encode(img, PngChannels::kRgba, a, error));
    ASSERT_TRUE(png_encode(img, PngChannels::kRgba, b, error));
    EXPECT_EQ(a, b);
    const std::string text(a.begin(), a.end());
    // A tIME chunk holds a modification time, which would make files of the same picture differ
    // between runs.
    EXPECT_EQ(text.find("tIME"), std::string::npos);
}

TEST(PngIo, BadDataFailsWithAMessage) {
    const HostImage img = sample_picture();
    std::vector<unsigned char> good;
    std::string error;
    ASSERT_TRUE(png_encode(img, PngChannels::kRgba, good, error));
    const std::vector<unsigned char> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<unsigned char> corrupt_bytes = good;
    // Flips all eight bits of one byte in the middle and keeps the length, so the damage has to be
    // found from the content, not from a short read.
    corrupt_bytes[good.size() / 2] ^= 0xFF;
    const std::vector<unsigned char>& corrupt = corrupt_bytes;
    const std::vector<unsigned char> garbage = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
    for (const auto* bytes : {&truncated, &corrupt, &garbage}) {
        HostImage out;
        // Cleared for each input, so a message left by the previous one cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(png_decode(bytes->data(), bytes->size(), out, error));
        EXPECT_FALSE(error.empty());
    }
    HostImage out;
    // A null pointer with length 0 is a valid call that has to fail in the ordinary way.
    EXPECT_FALSE(png_decode(nullptr, 0, out, error));
    EXPECT_FALSE(png_read_file("/nonexistent/x.png", out, error));
    EXPECT_NE(error.find("/nonexistent/x.png"), std::string::npos);
}

TEST(PngIo, UnwritablePathFailsWithAMessage) {
    std::string error;
    // The directory does not exist, so opening the file fails; the message must give the full
    // path.
    EXPECT_FALSE(
        png_write_file("/nonexistent/dir/x.png", sample_picture(), PngChannels::kRgb, error));
    EXPECT_NE(error.find("/nonexistent/dir/x.png"), std::string::npos);
}

}  // namespace
}  // namespace orbis::test
