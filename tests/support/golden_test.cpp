/*
 * Tests the golden comparison against references written to a temporary directory, so that the
 * failures provoked here leave their pictures there and not among the real goldens. One test
 * follows a pixel mismatch through to the message and the written files; the other covers a
 * missing reference and a size mismatch.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/png_io.h"
#include "support/temp_dir.h"

namespace orbis::test {
namespace {

TEST(Golden, ReportsTheFirstDifferenceAndWritesActualAndDiff) {
    // In update mode the call would rewrite the reference and succeed, so the failures expected
    // below would not occur. A variable set to any value skips the test.
    if (std::getenv("UPDATE_GOLDENS") != nullptr) GTEST_SKIP() << "compares, never updates";
    TempDir dir;
    HostImage ref(6, 4, 0xFF102030u);
    ref.at(1, 1) = 0x80FFFFFFu;
    std::string error;
    ASSERT_TRUE(png_write_file(dir.file("pic.png"), ref, PngChannels::kRgba, error)) << error;
    EXPECT_TRUE(matches_golden_in(dir.file(""), "pic", ref));

    HostImage changed = ref;
    // In row order (4, 0) is index 4 and (1, 1) is index 7, so (4, 0) must be reported as the
    // first.
    changed.at(4, 0) = 0xFF102031u;  // one bit of blue
    changed.at(1, 1) = 0x81FFFFFFu;  // one bit of alpha
    const ::testing::AssertionResult r = matches_golden_in(dir.file(""), "pic", changed);
    EXPECT_FALSE(r);
    const std::string msg = r.message();
    EXPECT_NE(msg.find("2 pixel(s) differ"), std::string::npos) << msg;
    EXPECT_NE(msg.find("first at (4, 0): expected 0xFF102030, actual 0xFF102031"),
              std::string::npos)
        << msg;
    HostImage actual, diff;
    ASSERT_TRUE(png_read_file(dir.file("pic.actual.png"), actual, error)) << error;
    EXPECT_EQ(actual.px, changed.px);
    ASSERT_TRUE(png_read_file(dir.file("pic.diff.png"), diff, error)) << error;
    EXPECT_EQ(diff.at(4, 0), 0xFFFF0000u);
    // This pixel differs only in alpha, which shows that alpha is compared as well.
    EXPECT_EQ(diff.at(1, 1), 0xFFFF0000u);
    // An equal pixel is dimmed to a quarter: 0xFF102030 becomes 0xFF04080C.
    EXPECT_NE(diff.at(0, 0), 0xFFFF0000u);
}

TEST(Golden, MissingReferenceOrOtherSizeFails) {
    if (std::getenv("UPDATE_GOLDENS") != nullptr) GTEST_SKIP() << "compares, never updates";
    TempDir dir;
    const HostImage img(3, 3, 0xFF000000u);
    const ::testing::AssertionResult missing = matches_golden_in(dir.file(""), "none", img);
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("UPDATE_GOLDENS=1"), std::string::npos);
    std::string error;
    ASSERT_TRUE(png_write_file(dir.file("small.png"), HostImage(2, 3, 0xFF000000u),
                               PngChannels::kRgba, error));
    const ::testing::AssertionResult sized = matches_golden_in(dir.file(""), "small", img);
    EXPECT_FALSE(sized);
    EXPECT_NE(std::string(sized.message()).find("size 3 x 3, reference 2 x 3"), std::string::npos)
        << sized.message();
}

}  // namespace
}  // namespace orbis::test
