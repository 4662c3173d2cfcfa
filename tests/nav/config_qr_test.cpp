/*
 * Checks the QR code that carries the unit's configuration in a URL, from the payload's bytes to
 * the finished picture. Settings, calibration values, the second display's record and a store byte
 * make up the payload, which the first test pins to a fixed text that later ones reuse. A request
 * only marks the code as wanted; the next permitted draw encodes the URL and keeps it until the
 * request is withdrawn. The zbar scanner reads the drawn pixels back.
 */
#include "nav/config_qr.h"

#include <gtest/gtest.h>
#include <zbar.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/layers.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

// Byte i holds 0x40 + i, so a payload byte tells which record byte it came from: 4d is byte 13.
std::array<std::uint8_t, kSecondDisplayConfigSize> numbered_record() {
    std::array<std::uint8_t, kSecondDisplayConfigSize> r{};
    for (int i = 0; i < kSecondDisplayConfigSize; ++i)
        r[i] = static_cast<std::uint8_t>(0x40 + i);
    return r;
}

// Power-on defaults with a few values that show the byte fields' low byte and the 16-bit
// fields' sign and range.
void configure(Settings& s) {
    s.settings_set(1, 0x1A3);
    s.settings_set(14, -2);
    s.settings_set(15, 40000);
    // Too large and too small values are both written as 7fff. 8000 appears only for a true
    // -32768, which the next item has.
    s.settings_set(16, -40000);
    s.settings_set(17, -32768);
    s.settings_set(80, 1);
    s.settings_set(83, 0x1234);
    s.calib_set(32, 7);
    s.calib_set(33, -100);
    s.calib_set(0, 500);
    s.calib_set(28, 32767);
    s.calib_set(13, 0x117);
    s.calib_set(17, -150);
}

// The payload, 32 characters a line: offsets 0, 32, 64, 96 and 128.
const std::string kPayload =
    "01a3000003030102fffe7fff7fff8000"
    "010007ff9c01f47fff0000000032003c"
    "0064009600af003c005a000000010501"
    "01014d525758595a5b5c5d5e12340001"
    "17ff6a0000000ac33201";

TEST(ConfigQrPayload, FieldsAtTheirOffsets) {
    Settings s;
    configure(s);
    const auto record = numbered_record();
    char out[kConfigQrPayloadLength + 1];
    config_qr_payload(s, record.data(), 0xC3, out);
    EXPECT_EQ(std::string(out), kPayload);
    struct Field {
        int offset;
        const char* text;
        const char* what;
    };
    // These rows are compared with kPayload, which has just been found equal to the output. They
    // give the fields' places in the long text, so a change of layout has to be made in both.
    const Field fields[] = {
        {0, "01", "format version"},
        {2, "a3", "item 1, low byte"},
        {16, "fffe", "item 14 = -2"},
        {20, "7fff", "item 15 above the 16-bit range"},
        {24, "7fff", "item 16 below it"},
        {28, "8000", "item 17 = -32768"},
        {34, "0007", "cal 32"},
        {38, "ff9c", "cal 33 = -100"},
        {98, "01", "item 59"},
        {100, "4d", "second display byte 13"},
        {118, "5e", "second display byte 30"},
        {120, "1234", "item 83"},
        {128, "17", "cal 13, low byte"},
        {142, "c3", "store byte 3"},
        {144, "3201", "the closing bytes"},
    };
    for (const Field& f : fields)
        EXPECT_EQ(kPayload.substr(f.offset, std::strlen(f.text)), f.text) << f.what;
}

// What a scanner reads from the layer: the code is light on dark, so it is inverted first.
std::vector<std::string> decode(const Pixel* layer) {
    using namespace zbar;  // the C interface, declared in a namespace for C++
    // White becomes black for the scanner and every other colour white, whatever its alpha. The
    // empty layer around the code thus serves as the light margin a scanner needs.
    std::vector<unsigned char> grey(kDisplayPixels);
    for (int i = 0; i < kDisplayPixels; ++i)
        grey[i] = (layer[i] & 0xFFFFFF) == 0xFFFFFF ? 0 : 255;
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // ZBAR_NONE applies to all symbologies, so this has to come before the line that enables QR
    // codes.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, kDisplayWidth, kDisplayHeight);
    // Without a cleanup handler the pixels still belong to grey, which must outlive the image.
    zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
    std::vector<std::string> texts;
    // Nothing found (0) and an error (-1) both give an empty list. The texts are copied into
    // strings because the symbols go with the image.
    if (zbar_scan_image(scanner, image) > 0) {
        for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s != nullptr;
             s = zbar_symbol_next(s))
            texts.emplace_back(zbar_symbol_get_data(s));
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return texts;
}

struct Qr {
    Qr() : qr(std::make_unique<ConfigQr>(settings)) {
        configure(settings);
        const auto record = numbered_record();
        qr->set_second_display_config(record.data());
        qr->set_store_byte_3(0xC3);
    }
    // Declared before qr, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    Settings settings;
    std::unique_ptr<ConfigQr> qr;
    DisplaySurface layer{};
};

TEST(ConfigQr, DrawnCodeDecodesToTheUrl) {
    Qr q;
    q.qr->request();
    q.qr->draw(q.layer.data(), true);
    ASSERT_TRUE(q.qr->drawn());
    const std::string url = std::string(ConfigQr::kDefaultPrefix) + "/ob/q?i=" + kPayload;
    EXPECT_EQ(q.qr->url(), url);
    EXPECT_EQ(decode(q.layer.data()), std::vector<std::string>{url});

    // Another prefix, encoded at the next request.
    ASSERT_TRUE(q.qr->set_prefix("http://10.0.0.1:8080"));
    // The encoded URL lasts as long as the request, so the new prefix needs a withdrawal first.
    q.qr->withdraw();
    q.qr->request();
    q.layer = {};
    q.qr->draw(q.layer.data(), true);
    EXPECT_EQ(decode(q.layer.data()),
              std::vector<std::string>{"http://10.0.0.1:8080/ob/q?i=" + kPayload});
    EXPECT_FALSE(q.qr->set_prefix(std::string(ConfigQr::kPrefixMax + 1, 'h').c_str()));
    EXPECT_STREQ(q.qr->prefix(), "http://10.0.0.1:8080");
}

// n = 200 / modules pixels a module, the square centred at (160, 115); nothing outside it.
TEST(ConfigQr, ModulesAreSquaresOfTheirColourAroundTheCentre) {
    Qr q;
    q.qr->request();
    q.qr->draw(q.layer.data(), true);
    const int m = q.qr->modules();
    // The smallest QR code has 21 modules a side. A code that was not encoded has 0, which the
    // division below could not take.
    ASSERT_GT(m, 20);
    // Whole pixels only: 45 modules, for example, give n = 4 and a square of 180 pixels that
    // starts at x 70 and y 25.
    const int n = 200 / m;
    const int left = 160 - m * n / 2;
    const int top = 115 - m * n / 2;
    int mismatches = 0;
    for (int y = 0; y < kDisplayHeight; ++y) {
        for (int x = 0; x < kDisplayWidth; ++x) {
            const int mx = x - left, my = y - top;
            const bool inside = mx >= 0 && my >= 0 && mx < m * n && my < m * n;
            Pixel expect = 0;
            if (inside) {
                expect = q.qr->module_dark(mx / n, my / n) ? ConfigQr::kDarkModule
                                                           : ConfigQr::kLightModule;
            }
            if (q.layer.px[y * kDisplayWidth + x] != expect) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(q.qr->module_dark(0, 0)) << "finder pattern corner";
    // A finder pattern has a light ring inside its dark outer one.
    EXPECT_FALSE(q.qr->module_dark(1, 1));
}

TEST(ConfigQr, RequestSuppressAndTheCodeKeptUntilWithdrawn) {
    Qr q;
    q.qr->draw(q.layer.data(), true);
    EXPECT_FALSE(q.qr->drawn()) << "not requested";
    q.qr->request();
    q.qr->draw(q.layer.data(), false);
    EXPECT_FALSE(q.qr->drawn()) << "not to be shown";
    EXPECT_EQ(q.qr->modules(), 0) << "nor encoded";
    // The request outlasts both the refused draw and the suppression: once that is lifted, the
    // code appears without a new request.
    q.qr->set_suppressed(true);
    q.qr->draw(q.layer.data(), true);
    EXPECT_FALSE(q.qr->drawn());
    EXPECT_EQ(q.layer.px[115 * kDisplayWidth + 160], 0u);
    q.qr->set_suppressed(false);
    q.qr->draw(q.layer.data(), true);
    EXPECT_TRUE(q.qr->drawn());
    // The payload is the one of the first drawing until the request is withdrawn.
    q.settings.settings_set(1, 0x55);
    q.qr->draw(q.layer.data(), true);
    EXPECT_NE(std::string(q.qr->url()).find("/ob/q?i=01a3"), std::string::npos);
    q.qr->withdraw();
    EXPECT_FALSE(q.qr->drawn());
    q.qr->request();
    q.qr->draw(q.layer.data(), true);
    EXPECT_NE(std::string(q.qr->url()).find("/ob/q?i=0155"), std::string::npos);
}

// The frames of unit functions 0, 1 and 5 draw the requested code while the demo runs or the
// attitude health condition fails; the transponder page does not.
TEST(ConfigQr, InTheFramesOfTheUnitFunctions) {
    struct Case {
        int unit_function;
        int demo;
        bool healthy;
        int field_set;  // 3: the attitude unit's transponder page
        bool shown;
    };
    const Case cases[] = {
        {0, 85, true, 0, true}, {0, 0, true, 0, false}, {0, 0, false, 0, true},
        {1, 85, true, 0, true}, {5, 85, true, 0, true}, {0, 85, true, 3, false},
    };
    for (const Case& c : cases) {
        // A new instrument for each row, so that no request or setting carries over.
        InstrumentFixture f;
        f.in->screens.screen_end();
        f.in->settings.settings_set(CFG_UNIT_FUNCTION, c.unit_function);
        f.in->settings.settings_set(CFG_DEMO_MODE, c.demo);
        f.in->settings.settings_set(CFG_FIELD_SET, c.field_set);
        f.sim.values().ahrs_healthy = c.healthy;
        f.in->config_qr.request();
        f.run_ticks(2);
        EXPECT_EQ(f.in->config_qr.drawn(), c.shown) << c.unit_function << " " << c.demo;
        if (!c.shown) continue;
        // Scans the frame that reaches the display, not a layer of its own, so anything drawn over
        // the code could spoil the reading.
        const std::vector<std::string> texts = decode(f.sink.surface.data());
        ASSERT_EQ(texts.size(), 1u) << c.unit_function;
        EXPECT_EQ(texts[0], f.in->config_qr.url());
    }
}

}  // namespace
}  // namespace orbis::test
