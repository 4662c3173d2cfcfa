// The drawing code has fast paths (vector blends, fused layer passes, unclipped glyphs, direct
// image reads). These tests pin whole displays to hashes recorded from the plain per-pixel code
// before any fast path existed, so that one that changes a single bit of a page shows up here.
// A deliberate change to a page's picture records its new hash here. A mismatch leaves the
// picture it hashed in the build tree's frame-hash-mismatches folder (the test names the file),
// so that a person can look at what changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "host/host_run.h"
#include "host/png_io.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "support/temp_dir.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

// FNV-1a over the pixels, each word as its four bytes in memory order (blue first).
template <class Range>
std::uint64_t pixel_hash(const Range& pixels) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const Pixel p : pixels) {
        for (int shift = 0; shift < 32; shift += 8) {
            h ^= (p >> shift) & 0xFFu;
            h *= 0x100000001b3u;
        }
    }
    return h;
}

std::string hex(std::uint64_t h) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Where a mismatching picture goes: ORBIS_MISMATCH_DIR/<name>.png.
std::string mismatch_path(const std::string& name) {
    std::string file = name;
    for (char& ch : file)
        if (ch == ' ' || ch == '/') ch = '_';
    std::error_code ec;
    std::filesystem::create_directories(ORBIS_MISMATCH_DIR, ec);
    return (std::filesystem::path(ORBIS_MISMATCH_DIR) / (file + ".png")).string();
}

// The hash of a picture; when it is not the expected one, the picture is kept and the failure
// says where.
template <class Range>
::testing::AssertionResult hash_is(const Range& pixels, int width, int height,
                                   const std::string& expected, const std::string& name) {
    const std::string got = hex(pixel_hash(pixels));
    if (got == expected) return ::testing::AssertionSuccess();
    HostImage image(width, height);
    std::copy(std::begin(pixels), std::end(pixels), image.px.begin());
    const std::string path = mismatch_path(name);
    std::string error;
    const bool kept = png_write_file(path, image, PngChannels::kRgba, error);
    return ::testing::AssertionFailure()
           << name << ": hash " << got << ", expected " << expected << "; the picture "
           << (kept ? "is " + path : "could not be written: " + error);
}

// The README's own command: the default demo after 1500 ticks, written with --display.
TEST(FrameHash, DefaultDemoDisplayAfter1500Ticks) {
    TempDir dir;
    std::ostringstream out, err;
    const std::string path = dir.file("d.png");
    ASSERT_EQ(run_orbis_sim({"--headless", "--ticks", "1500", "--display", path}, out, err), 0)
        << err.str();
    HostImage display;
    std::string error;
    ASSERT_TRUE(png_read_file(path, display, error)) << error;
    // Written as seen: every pixel opaque, so an ordinary viewer shows the white texts on black.
    for (const Pixel p : display.px)
        ASSERT_EQ(alpha_of(p), 0xFFu);
    EXPECT_TRUE(hash_is(display.px, display.width, display.height, "0xc725c42f6e366803",
                        "default demo display"));
}

struct PageCase {
    const char* name;
    int unit_function;
    int field_set;
    int style;
    const char* hash;
};

// Every page the demo shows, past the splash: the attitude page in its styles and profiles, the
// heading page's rose, HSI and arc, traffic, course deviation and each transponder page.
constexpr PageCase kPages[] = {
    {"attitude legacy", UF_AI, 0, UI_STYLE_LEGACY, "0x68bcda9970a6cc3a"},
    {"attitude efis", UF_AI, 0, UI_STYLE_EFIS, "0x6cf65b0185da39f5"},
    {"attitude vintage", UF_AI, 0, UI_STYLE_VINTAGE, "0x0559574722d165a4"},
    {"attitude profile 1", UF_AI, 1, UI_STYLE_LEGACY, "0x00ccc487119293c5"},
    {"attitude profile 2", UF_AI, 2, UI_STYLE_EFIS, "0xf003c9baed54d7a2"},
    {"attitude transponder", UF_AI, 3, UI_STYLE_LEGACY, "0xdbeb0c3ff8255e65"},
    {"heading rose", UF_DG, 0, UI_STYLE_LEGACY, "0x98c462acfc5fe235"},
    {"heading hsi", UF_DG, 1, UI_STYLE_LEGACY, "0x6443cc1c4906a105"},
    {"heading arc", UF_DG, 2, UI_STYLE_EFIS, "0xe55fc9e7221ad678"},
    {"heading transponder", UF_DG, 3, UI_STYLE_VINTAGE, "0xb8dd1a6ff549fb67"},
    {"traffic", UF_MFD, 0, UI_STYLE_LEGACY, "0x6d024f8bff17e4f9"},
    {"traffic transponder", UF_MFD, 1, UI_STYLE_EFIS, "0x3836b6b4fffc057d"},
    {"course deviation", UF_CDI, 0, UI_STYLE_LEGACY, "0x9b3a13b2de40fecc"},
    {"course deviation profile 1", UF_CDI, 1, UI_STYLE_VINTAGE, "0xc05f76d55ba43405"},
    {"course deviation transponder", UF_CDI, 2, UI_STYLE_LEGACY, "0xdbeb0c3ff8255e65"},
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

struct FrameHashPage : ::testing::TestWithParam<PageCase> {};

TEST_P(FrameHashPage, AfterThreeSecondsOfDemo) {
    const PageCase& c = GetParam();
    InstrumentFixture f;
    f.in->screens.screen_end();
    f.in->settings.settings_set(CFG_UNIT_FUNCTION, c.unit_function);
    f.in->settings.settings_set(CFG_FIELD_SET, c.field_set);
    f.in->settings.settings_set(CFG_UI_STYLE, c.style);
    f.run_ticks(150);
    EXPECT_TRUE(hash_is(f.sink.surface.px, kDisplayWidth, kDisplayHeight, c.hash, c.name));
}

INSTANTIATE_TEST_SUITE_P(Pages, FrameHashPage, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& param) {
                             std::string name = param.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace orbis::test
