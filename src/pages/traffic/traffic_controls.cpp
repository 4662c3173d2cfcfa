// The traffic page's vertical-speed scale, soft keys and menu.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gfx/colour.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "link/link_messages.h"
#include "pages/traffic/traffic_page.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "traffic/traffic_store.h"
#include "ui/prompt_box.h"
#include "ui/ui_status.h"

namespace orbis {
namespace {

// Puts the page's controls on the display from the state the page already holds. TrafficPage::draw
// calls draw_vsi as its last step, and only while CFG_TRAFFIC_C is 1, so the scale lies over
// whatever that frame put on the front layer. soft_keys and menu_draw both branch on mode_ and
// cursor_, so the key labels and the menu row agree as long as the two don't change between the
// calls. soft_keys also reads drawn_count_, which draw_targets leaves behind. menu_draw paints no
// pixels itself: it fills the shared prompt box, and message_shown_ carries over from one call to
// the next.
constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr Pixel kBlack = 0xFF000000;
constexpr Pixel kWhite = 0xFFFFFFFF;
constexpr Pixel kGrey = 0xFF808080;
constexpr Pixel kCyan = 0xFF00FFFF;
constexpr Pixel kGreen = 0xFF00FF00;
constexpr Pixel kShadow = 0xFF303030;
constexpr Pixel kKeyColour = 0xFF06F4CE;

// Vertical-speed scale: a value box at the right edge and a bar along an arc concentric with
// the display opening.
constexpr int kVsDeadBand = 100;
constexpr int kVsLabelX = 294;
constexpr int kVsLabelY = 90;
constexpr int kBoxLeft = 254;
constexpr int kBoxRight = 304;
constexpr int kBoxTop = 147;
constexpr int kBoxBottom = 173;
constexpr int kEdgeTop = 100;
constexpr float kEdgeCx = 160.0f;
constexpr float kEdgeCy = 160.0f;
constexpr float kEdgeRadius = 145.0f;
// The bar starts at the middle row of the value box, (147 + 173) / 2 = 160, which is also the
// height of the arc's centre.
constexpr int kBarOrigin = 160;
constexpr int kBarMax = 60;
constexpr int kBarInset = 2;
constexpr int kBarWidth = 4;
constexpr int kValueX = 258;
constexpr int kLargeValueY = 149;
constexpr int kSmallValueY = 152;

// Soft keys.
constexpr int kKeyY = 225;
constexpr int kKnobKeyY = 222;
constexpr int kLeftKeyX = 60;
constexpr int kKnobKeyX = 160;
constexpr int kRightKeyX = 238;
constexpr int kOkKeyX = 260;
constexpr int kNoAircraftX = 295;
constexpr int kNoAircraftY = 200;
constexpr int kKeyBoxLeft = 123;
constexpr int kKeyBoxTop = 214;
constexpr int kKeyBoxRight = 198;
constexpr int kKeyBoxBottom = 239;

constexpr int kSmall = 10;
constexpr int kMedium = 14;
constexpr int kLarge = 20;
constexpr int kTitleFont5 = 0;

// Gives the x of the right-hand side of the circle at row y: 305 at y = 160, about 292 at y = 100.
// Rows more than 145 from the centre would put a negative number under the root; the max turns it
// into 0, so x falls back to 160 instead of NaN.
float edge_x(int y) {
    const float dy = static_cast<float>(y) - kEdgeCy;
    return kEdgeCx + std::sqrt(std::max(kEdgeRadius * kEdgeRadius - dy * dy, 0.0f));
}

}  // namespace

// ---- Vertical-speed scale -------------------------------------------------------------------

void TrafficPage::draw_vsi(Pixel* front) {
    const Fonts& f = c_.fonts;
    const FlightValue v = c_.flight.vertical_speed();
    f.font_draw_text_centred(front, kW, kH, f.font_for_size(kMedium), kVsLabelX, kVsLabelY, kWhite,
                             "VS");
    // The black runs to the display's right edge, beyond kBoxRight, so it also lies under the
    // start of the bar at x = 307. It has to come before the outline, the arc and the value.
    gfx_fill_box(front, kW, kH, kBoxLeft, kBoxTop, kW, kBoxBottom + 1, kBlack);
    gfx_hline(front, kW, kH, kBoxLeft, kBoxRight, kBoxTop, kGrey);
    gfx_hline(front, kW, kH, kBoxLeft, kBoxRight, kBoxBottom, kGrey);
    for (int y = kBoxTop; y <= kBoxBottom; ++y)
        gfx_put_pixel(front, kW, kH, kBoxLeft, y, kGrey);
    const Canvas c{front, kW, kH};
    for (int y = kEdgeTop; y <= kBoxBottom; ++y)
        canvas_splat(c, edge_x(y), static_cast<float>(y), kGrey);
    char s[16];
    // Without a valid rate the box and the arc stay, with dashes for the value and no bar.
    if (!v.valid) {
        text(front, kMedium, kValueX, kSmallValueY, kWhite, "---");
        return;
    }
    int vs = static_cast<int>(v.value);
    // A rate of 100 or less either way counts as level: 100 reads "+0" with no bar, while 101
    // reads "+100" with a bar of 6 pixels.
    if (std::abs(vs) <= kVsDeadBand) vs = 0;
    // Integer division drops the units towards zero, so -157 reads -150. The bar below uses the
    // unrounded vs.
    const int tens = vs / 10 * 10;
    // From 1000 up the thousands stand in the large font and the rest follows in the medium one:
    // -2050 becomes "-2" and then "050". The sign comes from the first part alone, and %03d keeps
    // the leading zeros that the split would lose.
    if (std::abs(tens) >= 1000) {
        std::snprintf(s, sizeof s, "%+d", tens / 1000);
        text(front, kLarge, kValueX, kLargeValueY, kWhite, s);
        const int x = kValueX + f.font_text_width(f.font_for_size(kLarge), s);
        std::snprintf(s, sizeof s, "%03d", std::abs(tens) % 1000);
        text(front, kMedium, x, kSmallValueY, kWhite, s);
    } else {
        std::snprintf(s, sizeof s, "%+d", tens);
        text(front, kMedium, kValueX, kSmallValueY, kWhite, s);
    }
    // 60 pixels stand for 1000, so 150 gives 9 pixels; faster rates stay at full length.
    const int length = std::min(kBarMax * std::abs(vs) / 1000, kBarMax);
    // The blend weight rises from 0 at the edge of the dead band to 1 at twice that rate: 150
    // gives 0.5, and 200 or more gives 1.
    const float t =
        std::clamp((static_cast<float>(std::abs(vs)) - kVsDeadBand) / kVsDeadBand, 0.0f, 1.0f);
    const Pixel colour = gfx_blend(kWhite, vs > 0 ? kGreen : kCyan, t);
    // Rows count downwards, so a climb steps to smaller y. For vs = 0 the length is 0 and neither
    // direction nor colour matters.
    const int dir = vs > 0 ? -1 : 1;
    for (int k = 0; k < length; ++k) {
        const int y = kBarOrigin + dir * k;
        // The left end is worked out again for each row, which bends the bar along the arc, 2
        // pixels outside it.
        const int x0 = static_cast<int>(edge_x(y)) + kBarInset;
        gfx_hline(front, kW, kH, x0, x0 + kBarWidth - 1, y, colour);
    }
}

// ---- Soft keys ------------------------------------------------------------------------------

void TrafficPage::key(Pixel* layer, int x, int y, Pixel colour, const char* s) const {
    const Fonts& f = c_.fonts;
    const int font = f.font_for_size(kSmall);
    // The shadow goes first, one pixel right and down, so that the label covers it.
    f.font_draw_text_centred(layer, kW, kH, font, x + 1, y + 1, kShadow, s);
    f.font_draw_text_centred(layer, kW, kH, font, x, y, colour, s);
}

// The normal keys only while nothing else is open; the page's own modes label theirs.
void TrafficPage::soft_keys(Pixel* layer) const {
    switch (mode_) {
        case TRAFFIC_MODE_NORMAL:
            if (!c_.dispatch.ui_idle()) return;
            key(layer, kKnobKeyX, kKnobKeyY, kWhite, "< SCALE >");
            key(layer, kLeftKeyX, kKeyY, kWhite, "MENU");
            key(layer, kRightKeyX, kKeyY, kWhite, "1:1");
            return;
        case TRAFFIC_MODE_SELECTING: {
            gfx_fill_box(layer, kW, kH, kKeyBoxLeft, kKeyBoxTop, kKeyBoxRight, kKeyBoxBottom,
                         kBlack);
            key(layer, kKnobKeyX, kKnobKeyY, kWhite, "< SELECT >");
            key(layer, kLeftKeyX, kKeyY, kKeyColour, "DONE");
            const std::uint8_t status = c_.traffic.traffic_status();
            // These two statuses also leave drawn_count_ at 0, but draw_status already gives their
            // reason. The aircraft count uses this same spot and is left out while selecting, so
            // the two texts don't collide.
            if (status != TRAFFIC_NO_GPS_SOURCE && status != TRAFFIC_NO_GPS_FIX &&
                drawn_count_ == 0) {
                const Fonts& f = c_.fonts;
                const int font = f.font_for_size(kSmall);
                f.font_draw_text_right(layer, kW, kH, font, kNoAircraftX + 1, kNoAircraftY + 1,
                                       kShadow, "NO AIRCRAFT");
                f.font_draw_text_right(layer, kW, kH, font, kNoAircraftX, kNoAircraftY, kWhite,
                                       "NO AIRCRAFT");
            }
            return;
        }
        default:
            key(layer, kLeftKeyX, kKeyY, kKeyColour, "DONE");
            // Entering the address is the one case with a second key; the other rows show DONE
            // alone while they are edited.
            if (mode_ == TRAFFIC_MODE_EDITING && cursor_ == TMENU_OWNSHIP_ICAO)
                key(layer, kOkKeyX, kKeyY, kKeyColour, "OK");
            return;
    }
}

// ---- Menu -----------------------------------------------------------------------------------

// The row under the cursor: its label as the title, its value below; grey while it cannot be
// entered. While a row is being changed its value is cyan with an arrow for each way it can go.
void TrafficPage::menu_draw() {
    PromptBox& p = c_.prompt;
    // The message lines outlast the frame: take back the status this row showed.
    if (message_shown_) {
        p.set_message("", "", "", kWhite);
        message_shown_ = false;
    }
    // This test follows the clearing above, so leaving the menu also removes the status text.
    if (mode_ != TRAFFIC_MODE_MENU && mode_ != TRAFFIC_MODE_EDITING) return;
    const TrafficMenuOption& row = kTrafficMenu[cursor_];
    const bool enterable = row_enterable(cursor_);
    const bool editing = mode_ == TRAFFIC_MODE_EDITING;
    p.set_title(row.label, kTitleFont5, enterable ? kWhite : kGrey);
    if (cursor_ == TMENU_OWNSHIP_ICAO) {
        const Pixel colour = !enterable ? kGrey : editing ? kCyan : kWhite;
        p.set_value(digits_.data(), editing ? PROMPT_VALUE_TEXT_ENTRY : PROMPT_VALUE_FONT6, colour);
        p.set_cursor_position(digit_cursor_);
        p.set_cursor_style(editing ? PROMPT_CURSOR_FILLED : PROMPT_CURSOR_NONE);
        // The address row ends here because its value comes from digits_, not from a setting with
        // a list of names.
        return;
    }
    Settings& s = c_.settings;
    // The wireless GPS switch cannot stay on without the bridge link that carries it.
    if (cursor_ == TMENU_WIRELESS_GPS && !enterable && s.settings_get(CFG_WIRELESS_GPS) == 1)
        s.settings_set(CFG_WIRELESS_GPS, 0);
    // row.max is the last valid index into row.names. The clamp keeps a stored value outside the
    // list from reading past it: with a max of 1, a stored 7 shows as 1, and the setting itself is
    // not rewritten.
    const int v = std::clamp(static_cast<int>(s.settings_get(row.setting)), 0, row.max);
    p.set_value(row.names[v], PROMPT_VALUE_FONT6, !enterable ? kGrey : editing ? kCyan : kWhite);
    p.set_left_arrow(editing && v > 0);
    p.set_right_arrow(editing && v < row.max);
    if (editing && cursor_ == TMENU_WIRELESS_GPS && v == 1) {
        // What the bridge link has delivered lately, or the demo flight's own.
        const bool demo = c_.flight.demo_active();
        const LinkMessages& link = c_.link_messages;
        char position[PromptBox::kMessageChars + 1];
        char plan[PromptBox::kMessageChars + 1];
        std::snprintf(position, sizeof position, "Position Available: %s",
                      link.tether_position_available() || demo ? "Yes" : "No");
        std::snprintf(plan, sizeof plan, "Flight Plan Recieved: %s",
                      link.flight_plan_received() || demo ? "Yes" : "No");
        p.set_message("Wireless GPS Status", position, plan, kWhite);
        // Makes the next call clear these lines first; while the row is still being edited at 1,
        // that call then writes them again with the current answers.
        message_shown_ = true;
    }
}

}  // namespace orbis
