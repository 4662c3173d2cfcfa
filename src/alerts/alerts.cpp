/*
 * Turns flight data, settings and outside sources into alerts, their tones and one banner. Drawing
 * runs the whole chain each time: evaluate the conditions, choose the banner line, draw it. Two
 * arrays carry the state between passes: active_ says what is shown, sounding_ remembers that a
 * condition has already been announced. Acknowledging clears only active_, so an alert stays away
 * until its condition has fallen and risen again.
 */
#include "alerts/alerts.h"

#include <algorithm>
#include <cstdint>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "hw/hw_panel.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/input_decoder.h"

namespace orbis {
namespace {

// Indexed by level minus one; both tables must have kLevels entries, as the level checks rely on
// that bound.
constexpr float kLoadFactorShare[] = {0.8f, 0.9f, 1.0f};
constexpr float kAoaShare[] = {0.8f, 0.9f, 0.99f};
constexpr int kLevels = 3;

constexpr int kBannerAmberImage = 1;
constexpr int kBannerRedImage = 2;
constexpr int kBannerCentreX = 160;
constexpr int kBannerTop = 80;
constexpr int kBannerTextY = 93;
constexpr Pixel kInfoBoxColour = 0xFF00FFFF;

// The mask has 16 bits, so alert numbers must stay below 16 or their bit is lost in the cast.
constexpr std::uint16_t bit(int n) {
    return static_cast<std::uint16_t>(1u << n);
}

struct BannerLine {
    std::uint16_t alerts;  // any of these active
    bool needs_attitude;
    BannerChoice show;
};

// The first line with an active alert wins.
constexpr BannerLine kBannerLines[] = {
    {bit(ALERT_G_WARNING), true, {BannerKind::BANNER, true, "G LIMIT", Alerts::kBannerFont}},
    {bit(ALERT_G_CAUTION_1) | bit(ALERT_G_CAUTION_2),
     true,
     {BannerKind::BANNER, false, "G LIMIT", Alerts::kBannerFont}},
    {bit(ALERT_AOA_WARNING), true, {BannerKind::BANNER, true, "ANGLE", Alerts::kBannerFont}},
    {bit(ALERT_AOA_CAUTION_1) | bit(ALERT_AOA_CAUTION_2),
     true,
     {BannerKind::BANNER, false, "ANGLE", Alerts::kBannerFont}},
    {bit(ALERT_BANK_LEFT), true, {BannerKind::BANNER, false, "ROLL", Alerts::kBannerFont}},
    {bit(ALERT_BANK_RIGHT), true, {BannerKind::BANNER, false, "ROLL", Alerts::kBannerFont}},
    {bit(ALERT_C_MONOXIDE), false, {BannerKind::BANNER, true, "C MONOXIDE", Alerts::kBannerFont}},
    {bit(ALERT_CHK_ATTITUDE),
     false,
     {BannerKind::BANNER, true, "CHK ATTITUDE", Alerts::kSmallFont}},
    {bit(ALERT_DEMO), false, {BannerKind::BANNER, false, "DEMO", Alerts::kBannerFont}},
    {bit(ALERT_NEW_WIRELESS_GPS),
     false,
     {BannerKind::INFO_BOX, false, nullptr, Alerts::kSmallFont}},
};

// The information box on the attitude page and on the others.
struct InfoBoxLayout {
    int x0, y0, x1, y1;
    int title_y, name_y, verify_y;  // verify_y < 0: no "Verify Waypoints" line
};
constexpr InfoBoxLayout kInfoBoxAttitude{100, 56, 220, 86, 63, 75, -1};
constexpr InfoBoxLayout kInfoBoxOther{100, 80, 220, 120, 87, 99, 112};

}  // namespace

void Alerts::sound(int n, int command) {
    if (kAlertSound[n] != SOUND_NONE) hw_panel_.hw_sound(kAlertSound[n], command);
}

// Raised once per rising edge of its condition; cleared, with its tone, when it falls.
void Alerts::latch(int n, bool condition) {
    // While the condition holds, sounding_ blocks a second start, even after an acknowledge has
    // cleared active_. While it is false, the stop command is sent on every pass.
    if (condition) {
        if (sounding_[n] != 0) return;
        sound(n, SOUND_START);
        active_[n] = 1;
        sounding_[n] = 1;
        return;
    }
    sound(n, SOUND_STOP);
    active_[n] = 0;
    sounding_[n] = 0;
}

bool Alerts::load_factor_level(int k) const {
    if (k < 1 || k > kLevels) return false;
    const Settings& s = settings_;
    const float g = flight_.g_load().value;
    const float share = kLoadFactorShare[k - 1];
    // With a positive limit of 4 the levels begin at 3.2, 3.6 and 4.0. The negative limit must be
    // stored as a negative number: a stored 2 would make 1 g count as beyond it.
    return g >= share * static_cast<float>(s.settings_get(CFG_G_POS_LIM)) ||
           g <= share * static_cast<float>(s.settings_get(CFG_G_NEG_LIM));
}

float Alerts::aoa_normalised() const {
    const Settings& s = settings_;
    const float high = static_cast<float>(s.settings_get(CFG_AOA_HIGH_LIM)) / 10.0f;
    const float low = static_cast<float>(s.settings_get(CFG_AOA_LOW_LIM)) / 10.0f;
    // Equal limits would divide by zero; 0 keeps all levels off. The limits are stored in tenths:
    // with 20 and 160, an angle of 14 gives 12 / 14, about 0.86, which reaches the first level
    // only.
    if (high == low) return 0.0f;
    return std::clamp((flight_.aoa().value - low) / (high - low), 0.0f, 1.0f);
}

bool Alerts::aoa_level(int k) const {
    if (k < 1 || k > kLevels) return false;
    return aoa_normalised() >= kAoaShare[k - 1];
}

bool Alerts::aoa_enabled() const {
    const Settings& s = settings_;
    return s.settings_get(CFG_AOA_ALERT) != 0 && s.settings_get(CFG_AOA_FUNC) != 0;
}

void Alerts::alerts_evaluate(bool attitude) {
    const bool g_on = settings_.settings_get(CFG_G_ALERT) != 0 && attitude;
    // The order matters: each level needs the lower ones active, so a sudden jump raises all three
    // in one pass. After an acknowledge the higher levels stay down until the first has fallen and
    // risen again. Off the attitude page the conditions are false, which clears the alerts and
    // their latches.
    latch(ALERT_G_CAUTION_1, g_on && load_factor_level(1));
    latch(ALERT_G_CAUTION_2, g_on && load_factor_level(2) && active_[ALERT_G_CAUTION_1]);
    latch(ALERT_G_WARNING,
          g_on && load_factor_level(3) && active_[ALERT_G_CAUTION_1] && active_[ALERT_G_CAUTION_2]);
    const bool aoa_on = aoa_enabled() && attitude && flight_.alert_aoa_valid();
    latch(ALERT_AOA_CAUTION_1, aoa_on && aoa_level(1));
    latch(ALERT_AOA_CAUTION_2, aoa_on && aoa_level(2) && active_[ALERT_AOA_CAUTION_1]);
    latch(ALERT_AOA_WARNING,
          aoa_on && aoa_level(3) && active_[ALERT_AOA_CAUTION_1] && active_[ALERT_AOA_CAUTION_2]);
    evaluate_bank(attitude);
    latch(ALERT_CHK_ATTITUDE,
          flight_.alert_bank_valid() && sources_.partner_attitude_alert && attitude);
    latch(ALERT_C_MONOXIDE, sources_.co_fitted && sources_.co_ppm >= kCoLimitPpm);
    latch(ALERT_DEMO, settings_.settings_get(CFG_DEMO_MODE) != 0);
    apply_overrides();
}

// Right at the limit counts; left only beyond it.
void Alerts::evaluate_bank(bool attitude) {
    const Settings& s = settings_;
    const bool on = s.settings_get(CFG_ROLL_ALERT) != 0 && attitude && flight_.alert_bank_valid();
    const float roll = flight_.roll().value;
    const float limit = static_cast<float>(s.settings_get(CFG_ROLL_LIM));
    // Both sides share one tone, so latch() is not used here: the side that is false would stop
    // the tone of the side that is true.
    if (on && roll >= limit) {
        if (sounding_[ALERT_BANK_RIGHT] == 0) {
            hw_panel_.hw_sound(SOUND_BANK, SOUND_START);
            active_[ALERT_BANK_RIGHT] = 1;
            sounding_[ALERT_BANK_RIGHT] = 1;
        }
    } else if (on && roll < -limit) {
        if (sounding_[ALERT_BANK_LEFT] == 0) {
            hw_panel_.hw_sound(SOUND_BANK, SOUND_START);
            active_[ALERT_BANK_LEFT] = 1;
            sounding_[ALERT_BANK_LEFT] = 1;
        }
    } else {
        hw_panel_.hw_sound(SOUND_BANK, SOUND_STOP);
        clear_group(ALERT_BANK_LEFT, ALERT_BANK_RIGHT, true);
    }
}

void Alerts::clear_group(int first, int last, bool latches) {
    for (int n = first; n <= last; ++n) {
        active_[n] = 0;
        // Clearing the latches too lets a condition that still holds raise its alert again;
        // leaving them keeps it quiet until it falls.
        if (latches) sounding_[n] = 0;
    }
}

// Switched-off alerts fall silent whatever their conditions said.
void Alerts::apply_overrides() {
    const Settings& s = settings_;
    // With a limit of 0 any bank passes one of the tests in evaluate_bank(). The latches are kept
    // so that the tone is not started afresh on every pass.
    if (s.settings_get(CFG_ROLL_LIM) == 0) {
        hw_panel_.hw_sound(SOUND_BANK, SOUND_STOP);
        clear_group(ALERT_BANK_LEFT, ALERT_BANK_RIGHT, false);
    }
    if (!aoa_enabled()) {
        for (int n = ALERT_AOA_WARNING; n >= ALERT_AOA_CAUTION_1; --n)
            sound(n, SOUND_STOP);
        clear_group(ALERT_AOA_CAUTION_1, ALERT_AOA_WARNING, true);
    }
    if (s.settings_get(CFG_G_ALERT) == 0) {
        for (int n = ALERT_G_WARNING; n >= ALERT_G_CAUTION_1; --n)
            sound(n, SOUND_STOP);
        clear_group(ALERT_G_CAUTION_1, ALERT_G_WARNING, true);
    }
    if ((s.settings_get(CFG_STATE_SYNC_BITS) & kSyncAlertsBit) == 0) {
        sound(ALERT_CHK_ATTITUDE, SOUND_STOP);
        // The latch stays set here as well, so a lasting condition does not restart the tone on
        // the next pass.
        active_[ALERT_CHK_ATTITUDE] = 0;
    }
}

void Alerts::alerts_acknowledge() {
    // Each call handles one alert, the lowest-numbered active one, or its whole group for load
    // factor and angle of attack. The comparisons need the load factor alerts numbered first and
    // the angle of attack alerts next. No stop command is sent here.
    for (int n = 0; n < ALERT_COUNT; ++n) {
        if (active_[n] == 0) continue;
        if (n <= ALERT_G_WARNING)
            clear_group(ALERT_G_CAUTION_1, ALERT_G_WARNING, false);
        else if (n <= ALERT_AOA_WARNING)
            clear_group(ALERT_AOA_CAUTION_1, ALERT_AOA_WARNING, false);
        else
            active_[n] = 0;
        return;
    }
}

bool Alerts::alerts_any_active() const {
    return std::any_of(active_.begin(), active_.end(), [](int a) { return a != 0; });
}

void Alerts::alert_raise(int n) {
    // Sets no latch and plays no tone; a number out of range is ignored. For an alert that
    // alerts_evaluate() handles, the next pass clears it if its condition is false.
    if (valid(n)) active_[n] = 1;
}

void Alerts::alerts_clear_all() {
    // Conditions that still hold are announced again on the next pass, because their latches are
    // gone.
    active_.fill(0);
    sounding_.fill(0);
}

BannerChoice Alerts::alerts_banner(bool attitude) const {
    // Returning nothing in the off phase of the blink is what makes the banner flash.
    if (!alerts_any_active() || input_.blink_on() == 0) return {};
    for (const BannerLine& line : kBannerLines) {
        if (line.needs_attitude && !attitude) continue;
        for (int n = 0; n < ALERT_COUNT; ++n) {
            if ((line.alerts & bit(n)) != 0 && active_[n] != 0) return line.show;
        }
    }
    return {};
}

void Alerts::alerts_draw(Pixel* layer, bool attitude) {
    // Must come before the choice, so that the banner shows this pass's alerts.
    alerts_evaluate(attitude);
    const BannerChoice b = alerts_banner(attitude);
    if (b.kind == BannerKind::BANNER) draw_banner(layer, b);
    if (b.kind == BannerKind::INFO_BOX) draw_info_box(layer, attitude);
}

void Alerts::draw_banner(Pixel* layer, const BannerChoice& b) {
    const int image = b.red ? kBannerRedImage : kBannerAmberImage;
    // Without its image the banner is still drawn as bare text. The image is centred on x, so one
    // 120 wide starts at 100.
    if (sprites_.loaded(image)) {
        const Sprite& s = sprites_.sprite(image);
        gfx_composite(layer, s.pixels, layer, kDisplayWidth, kDisplayHeight,
                      kBannerCentreX - s.width / 2, kBannerTop, s.width, s.height);
    }
    draw_alert_text(layer, b.text, b.font, kBannerCentreX, kBannerTextY);
}

void Alerts::draw_info_box(Pixel* layer, bool attitude) {
    const InfoBoxLayout& box = attitude ? kInfoBoxAttitude : kInfoBoxOther;
    gfx_fill_box(layer, kDisplayWidth, kDisplayHeight, box.x0, box.y0, box.x1, box.y1,
                 kInfoBoxColour);
    draw_alert_text(layer, "New Wireless GPS", kSmallFont, kBannerCentreX, box.title_y);
    draw_alert_text(layer, sources_.wireless_gps_name, kSmallFont, kBannerCentreX, box.name_y);
    if (box.verify_y >= 0)
        draw_alert_text(layer, "Verify Waypoints", kSmallFont, kBannerCentreX, box.verify_y);
}

void Alerts::draw_alert_text(Pixel* layer, const char* text, int font, int x, int y) {
    constexpr Pixel kBlack = 0xFF000000;
    fonts_.font_draw_text_centred(layer, kDisplayWidth, kDisplayHeight, font, x, y, kBlack, text);
}

}  // namespace orbis
