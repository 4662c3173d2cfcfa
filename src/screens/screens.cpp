/*
 * Draws the system screens and sets their notices. screen_show picks a screen and its countdown,
 * screen_tick runs the countdown, and screen_draw paints the splash image, the upper text that the
 * screen table gives and the demo label, and passes the notice lines to the prompt box. Text and
 * notice depend on the stored screen number and are worked out again at each draw. Drawing the
 * splash text also moves its fade on, so a draw changes state.
 */
#include "screens/screens.h"

#include <cstdio>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/sprites.h"
#include "hw/hw_unit.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/prompt_box.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr Pixel kWhite = 0xFFFFFFFF;
constexpr Pixel kYellow = 0xFFFFFF00;
constexpr Pixel kGrey = 0xFF808080;
constexpr Pixel kCyan = 0xFF00FFFF;
// Adds 1 to each of the four colour bytes. The bytes start equal at 0 and stay equal, so no carry
// crosses between them, and white is reached after exactly 255 steps.
constexpr Pixel kFadeStep = 0x01010101;
constexpr int kSplashTop = 30;
constexpr int kScreenCount = 11;

// Indexed by screen number but filled in row order, so the rows of ORBIS_SCREENS must run from 0
// without gaps. With fewer rows than kScreenCount the rest would be 0, which is
// SCREEN_TEXT_SPLASH.
constexpr ScreenText kUpperText[kScreenCount] = {
#define ORBIS_SCREEN_TEXT(n, name, text) text,
    ORBIS_SCREENS(ORBIS_SCREEN_TEXT)
#undef ORBIS_SCREEN_TEXT
};

// Stored-data status bits and the words the notices show for them.
struct CheckWord {
    std::uint32_t bit;
    const char* word;
};
// The order here is the order of the words in the notice. Each word brings its own leading space,
// so a missing one leaves no gap.
constexpr CheckWord kStoredDataChecks[] = {
    {1u << 2, " CFG"}, {1u << 3, " OVERLAY"}, {1u << 7, " F-CAL"}};
constexpr std::uint32_t kProvisioningBit = 1u << 4;
// Shows the same word, F-CAL, as bit 7 above, but it is a separate bit and feeds the value check
// notice only.
constexpr std::uint32_t kFactoryCalBit = 1u << 6;

// Notices that do not depend on the stored-data checks.
struct FixedNotice {
    int screen;
    const char* lines[3];
};
constexpr FixedNotice kFixedNotices[] = {
    {SCREEN_UPGRADE,
     {"NOTE: Upgrade detected.", "Confirm all settings correct.", "Press any key to continue."}},
    {SCREEN_DOWNGRADE,
     {"WARNING: Downgrade detected.", "Confirm all settings correct.",
      "Press any key to continue."}},
    {SCREEN_WAIT, {" ", "Saving defaults", " "}},
    {SCREEN_SERVICE,
     {"ERROR: Problem with", "calibration or bootloader", "Factory service required."}},
};

const char* word_if(std::uint32_t status, std::uint32_t bit, const char* word) {
    return (status & bit) != 0 ? word : "";
}

ScreenText upper_text(int n) {
    // screen_show takes any number, so the range test keeps the table index in bounds. Numbers
    // outside it get the power-down text.
    return n >= 0 && n < kScreenCount ? kUpperText[n] : SCREEN_TEXT_POWER;
}

}  // namespace

void Screens::screen_show(int n) {
    screen_ = n;
    screen_countdown_ = 8;
    // The range 2 to 8 takes in 3, 4 and 5, so those power-down screens also stay until dismissed.
    // Screens 0 and 1 and numbers outside the table keep the 8.
    if ((n >= SCREEN_STORED_DATA && n <= SCREEN_DOWNGRADE) || n == SCREEN_SERVICE)
        screen_countdown_ = kUntilDismissed;
    if (n == SCREEN_WAIT) {
        screen_countdown_ = 10;
        screen_after_ = SCREEN_WAIT;
    }
    // Restarts the splash fade from 0; without this a second splash would appear at the colour the
    // last one reached.
    text_colour_ = 0;
}

void Screens::screen_tick() {
    // Stops at 0, since a negative count would make screen_active true again. kUntilDismissed is a
    // marker and must not be decremented, or it would turn into an ordinary count.
    if (screen_countdown_ > 0 && screen_countdown_ != kUntilDismissed) --screen_countdown_;
    if (screen_countdown_ < 1 && screen_ == SCREEN_WAIT) screen_ = screen_after_;
}

void Screens::screen_draw(Pixel* layer) {
    const Sprite& splash = sprites_.sprite(IMG_SPLASH);
    // The image goes in first so that the text lies over it. 160 less half the width centres it on
    // the same column as the centred text lines.
    if (splash.pixels != nullptr)
        gfx_composite(layer, splash.pixels, layer, kW, kH, 160 - splash.width / 2, kSplashTop,
                      splash.width, splash.height);
    switch (upper_text(screen_)) {
        case SCREEN_TEXT_SPLASH:
            draw_splash_text(layer);
            break;
        case SCREEN_TEXT_WAIT:
            draw_wait_text(layer);
            break;
        case SCREEN_TEXT_POWER:
            draw_power_text(layer);
            break;
    }
    set_notice();
    draw_demo_label(layer);
}

// The bridge is on serial port 3 when the port carries TETHER, alone or with another display.
bool Screens::bridge_on_serial_3() const {
    const std::int32_t device = settings_.settings_get(CFG_SERIAL_3);
    return device == 1 || device == 3;
}

void Screens::draw_splash_text(Pixel* layer) {
    const Fonts& f = fonts_;
    char version[24];
    std::snprintf(version, sizeof version, "SW VER %s", kVersion);
    f.font_draw_text(layer, kW, kH, FONT_TEXT_MEDIUM, 130, 130, text_colour_, "ORBIS-E");
    f.font_draw_text_centred(layer, kW, kH, FONT_TEXT_SMALL, 160, 165, text_colour_, version);
    if (bridge_on_serial_3()) {
        f.font_draw_text_centred(layer, kW, kH, FONT_TEXT_SMALL, 160, 195, text_colour_,
                                 "Traffic information is for ADVISORY use only");
        f.font_draw_text_centred(layer, kW, kH, FONT_TEXT_SMALL, 160, 215, text_colour_,
                                 "and is NOT certified.");
    }
    // The step follows the drawing, so the first draw uses colour 0. It counts draws, not seconds,
    // and must stop at white, because one more step would overflow the 32-bit value.
    if (text_colour_ != kWhite) text_colour_ += kFadeStep;
}

void Screens::draw_wait_text(Pixel* layer) const {
    const Fonts& f = fonts_;
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%d", static_cast<int>(screen_countdown_));
    f.font_draw_text_centred(layer, kW, kH, FONT_TEXT_SMALL, 160, 180, kYellow,
                             "WAIT BEFORE CONTINUING");
    f.font_draw_text_centred(layer, kW, kH, FONT_TEXT_SMALL, 160, 200, kGrey, seconds);
}

void Screens::draw_power_text(Pixel* layer) const {
    const Fonts& f = fonts_;
    f.font_draw_text_centred(layer, kW, kH, FONT_TEXT_SMALL, 160, 180, kWhite, "POWERING DOWN");
    f.font_draw_text_centred(layer, kW, kH, FONT_TEXT_SMALL, 160, 200, kGrey,
                             "PRESS ANY BUTTON TO CANCEL");
}

void Screens::set_notice() {
    // A fixed notice ends the search. The splash and power-down screens match nothing here or
    // below, so they set no message.
    for (const FixedNotice& n : kFixedNotices) {
        if (n.screen == screen_) {
            prompt_.set_message(n.lines[0], n.lines[1], n.lines[2], kYellow);
            return;
        }
    }
    if (screen_ == SCREEN_STORED_DATA) set_stored_data_notice();
    if (screen_ == SCREEN_VALUE_CHECK) set_value_check_notice();
}

void Screens::set_stored_data_notice() {
    const std::uint32_t status = hw_unit_.hw_stored_data_status();
    char line[40];
    // Status 0x84 has bits 2 and 7 set and gives "WARNING: CFG F-CAL". With all three words the
    // line is 26 characters, which fits the buffer.
    std::snprintf(line, sizeof line, "WARNING:%s%s%s",
                  word_if(status, kStoredDataChecks[0].bit, kStoredDataChecks[0].word),
                  word_if(status, kStoredDataChecks[1].bit, kStoredDataChecks[1].word),
                  word_if(status, kStoredDataChecks[2].bit, kStoredDataChecks[2].word));
    prompt_.set_message(line, "reset to defaults. Reconfig", "required. Press any key.", kYellow);
}

// The provisioning failure is named first; with neither check failed there is no notice.
void Screens::set_value_check_notice() {
    const std::uint32_t status = hw_unit_.hw_stored_data_status();
    char line[40];
    if ((status & kProvisioningBit) != 0) {
        // The sentence runs on into the next line of the box: "ERROR: PROV value", then "check
        // failure."
        std::snprintf(line, sizeof line, "ERROR:%s%s value", " PROV", "");
        prompt_.set_message(line, "check failure. Service required.", "", kYellow);
    } else if ((status & kFactoryCalBit) != 0) {
        std::snprintf(line, sizeof line, "ERROR:%s%s", " F-CAL", "");
        prompt_.set_message(line, "value check failure.", "Verify user calibration data.", kYellow);
    }
}

void Screens::draw_demo_label(Pixel* layer) const {
    const std::int32_t demo = settings_.settings_get(CFG_DEMO_MODE);
    // Only the two exact demo values have a label; any other setting, non-zero ones included,
    // draws nothing.
    const char* label = demo == FlightData::kDemoFull    ? "DEMO1"
                        : demo == FlightData::kDemoQuiet ? "DEMO2"
                                                         : nullptr;
    if (label != nullptr)
        fonts_.font_draw_text_centred(layer, kW, kH, FONT_TEXT_SMALL, 160, 7, kCyan, label);
}

}  // namespace orbis
