/*
 * Draws the battery state and the two soft-key labels over a finished page, reading the hardware,
 * the dispatcher and the field editor afresh on each call. The two public calls are independent of
 * each other: battery_status() depends on the dispatcher being idle, while soft_key_labels() gives
 * way to the knob modes and then leaves the choice of text to left_label() and right_label().
 * Apart from the pixels, the one thing changed here is the field editor's change_active flag.
 */
#include "pages/attitude/page_overlays.h"

#include <cstdio>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "hw/hardware.h"
#include "pages/attitude/slip_indicator.h"
#include "pages/fields/fields.h"
#include "settings/settings.h"
#include "ui/dispatcher.h"
#include "ui/page_table.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr int kLabelSize = 10;
constexpr Pixel kWhite = 0xFFFFFFFF;
constexpr Pixel kYellow = 0xFFFFFF00;
constexpr Pixel kRed = 0xFFFF0000;
constexpr Pixel kGreen = 0xFF00FF00;

// Battery states of the hardware layer.
constexpr int kBatteryCharge = 2;
constexpr int kBatteryTest = 1;
constexpr int kFullCharge = 100;
constexpr int kBatteryX = 250;
constexpr int kBatteryY = 216;
constexpr int kPercentX = 271;
constexpr int kFullPercentX = 268;
constexpr int kPercentY = 225;
constexpr int kStateX = 268;
constexpr int kStateY = 226;
constexpr int kPowerX = 292;
constexpr int kPowerY = 220;
constexpr int kWarningTop = 186;

constexpr int kLeftKeyX = 60;
constexpr int kRightKeyX = 238;
constexpr int kKeyY = 225;
constexpr int kTransponderKeyY = 226;

// Modes whose own texts replace the soft-key labels.
constexpr ModeId kKnobModes[] = {MODE_SET_BARO,  MODE_DG_ADJ_AI,  MODE_DG_ADJ_DG,   MODE_SET_ALT,
                                 MODE_SET_VS,    MODE_BRIGHTNESS, MODE_OBS,         MODE_SRC_SEL,
                                 MODE_AUTOPILOT, MODE_TRAFFIC,    MODE_XPDR_CONTROL};

// The layer is passed both as target and as background, so the sprite is blended over what is
// already drawn. A sprite without pixels is skipped.
void composite_sprite(Pixel* layer, const Sprite& s, int x, int y) {
    if (s.pixels == nullptr) return;
    gfx_composite(layer, s.pixels, layer, kW, kH, x, y, s.width, s.height);
}

}  // namespace

void PageOverlays::battery_status(Pixel* layer) {
    if (!dispatch_.ui_idle()) return;
    const Hardware& hw = hw_;
    composite_sprite(layer, sprites_.sprite(IMG_BATTERY), kBatteryX, kBatteryY);
    const int font = fonts_.font_for_size(kLabelSize);
    const int state = hw.hw_battery_state();
    if (state == kBatteryCharge) {
        const int percent = static_cast<int>(hw.hw_battery_percent());
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", percent);
        // "100%" has one character more than "99%", so from 100 on the text's centre moves three
        // pixels left, from 271 to 268.
        const int x = percent < kFullCharge ? kPercentX : kFullPercentX;
        fonts_.font_draw_text_centred(layer, kW, kH, font, x, kPercentY, kWhite, text);
    } else {
        // Any state other than charge and test is shown as a red FAIL.
        const bool test = state == kBatteryTest;
        fonts_.font_draw_text_centred(layer, kW, kH, font, kStateX, kStateY, test ? kYellow : kRed,
                                      test ? "TEST" : "FAIL");
    }
    if (hw.hw_external_power())
        composite_sprite(layer, sprites_.sprite(IMG_EXTERNAL_POWER), kPowerX, kPowerY);
    if (hw.hw_battery_warning()) {
        const Sprite& w = sprites_.sprite(IMG_ON_BATTERY);
        // Centred across the display; its row is the slip indicator's offset plus 186, so the
        // warning moves along with that indicator.
        composite_sprite(layer, w, kW / 2 - w.width / 2, slip_.offset() + kWarningTop);
    }
}

void PageOverlays::label(Pixel* layer, const char* text, int x, int y, Pixel colour) {
    const int font = fonts_.font_for_size(kLabelSize);
    // The shadow goes first, one pixel right and down, so that the text lies on top of it.
    fonts_.font_draw_text_centred(layer, kW, kH, font, x + 1, y + 1, kShadow, text);
    fonts_.font_draw_text_centred(layer, kW, kH, font, x, y, colour, text);
}

bool PageOverlays::knob_mode_open() const {
    for (ModeId m : kKnobModes) {
        if (dispatch_.mode_open(m)) return true;
    }
    return false;
}

void PageOverlays::left_label(Pixel* layer, bool transponder_page) {
    const FieldEditState& edit = fields_.edit();
    if (dispatch_.mode_open(MODE_SETUP_MENU)) return;
    // Tested before the page, so an active edit gets its label on the transponder page too, where
    // MENU is left out.
    if (edit.active()) {
        if (edit.touched)
            label(layer, "DONE", kLeftKeyX, kKeyY, kWhite);
        else
            label(layer, "NEXT", kLeftKeyX, kKeyY, kGreen);
        return;
    }
    if (!transponder_page) label(layer, "MENU", kLeftKeyX, kKeyY, kWhite);
}

// The page indicator, "AI" on the transponder page.
void PageOverlays::right_label(Pixel* layer, bool transponder_page) {
    if (fields_.edit().active() || dispatch_.mode_open(MODE_SETUP_MENU)) return;
    if (transponder_page) {
        label(layer, "AI", kRightKeyX, kTransponderKeyY, kWhite);
        return;
    }
    const PageRow* row = page_row(settings_.unit_function());
    if (row == nullptr) return;
    // Holds the longest possible result: two 11-character ints, the colon and the terminator make
    // 24.
    char text[24];
    // The profile counts from 0 and is shown from 1, and the row supplies the id of the setting
    // that holds the page count: profile 0 of 4 reads "1:4".
    std::snprintf(text, sizeof text, "%d:%d", fields_.shown_profile() + 1,
                  static_cast<int>(settings_.settings_get(row->page_count)));
    label(layer, text, kRightKeyX, kKeyY, kWhite);
}

// On the transponder page the field editor cannot change anything.
void PageOverlays::soft_key_labels(Pixel* front, Pixel* /*back*/) {
    const bool transponder_page = dispatch_.on_transponder_page();
    // Comes before the early return below, so the flag is cleared even while a knob mode hides the
    // labels.
    if (transponder_page) fields_.edit().change_active = false;
    if (knob_mode_open()) return;
    left_label(front, transponder_page);
    right_label(front, transponder_page);
}

}  // namespace orbis
