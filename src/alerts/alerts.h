#pragma once

#include <array>

#include "alerts/alert_table.h"
#include "gfx/surface.h"

namespace orbis {

class FlightData;
class Fonts;
class HwPanel;
class InputDecoder;
class Settings;
class Sprites;

// Inputs that other subsystems own: the carbon-monoxide reading and the wireless GPS name of the
// link, and the partner unit's attitude alert of the state synchronisation. Their owners keep
// them up to date here.
struct AlertSources {
    bool co_fitted = false;
    int co_ppm = 0;
    bool partner_attitude_alert = false;
    const char* wireless_gps_name = "";
};

enum class BannerKind { NONE, BANNER, INFO_BOX };

// What the alert display shows this frame.
struct BannerChoice {
    BannerKind kind = BannerKind::NONE;
    bool red = false;
    const char* text = nullptr;
    int font = 0;
};

// Flight-envelope, carbon-monoxide, cross-check and demo alerts: their latches, tones, banner
// and the information box. Evaluated once per composed frame; the attitude flag is set on the
// attitude pages and clear elsewhere, which keeps the flight-envelope alerts down.
class Alerts {
  public:
    static constexpr int kCoLimitPpm = 200;
    static constexpr int kSyncAlertsBit = 0x200;
    static constexpr int kBannerFont = 6;
    static constexpr int kSmallFont = 5;

    Alerts(FlightData& flight, const Fonts& fonts, InputDecoder& input, const Settings& settings,
           const Sprites& sprites, HwPanel& hw_panel)
        : flight_(flight),
          fonts_(fonts),
          input_(input),
          settings_(settings),
          sprites_(sprites),
          hw_panel_(hw_panel) {}

    // Evaluate, then draw into the layer.
    void alerts_draw(Pixel* layer, bool attitude);
    void alerts_evaluate(bool attitude);
    // The banner or box to show now, the blink phase applied.
    BannerChoice alerts_banner(bool attitude) const;
    // Clears the first active alert (its group for the load-factor and AoA alerts).
    void alerts_acknowledge();

    bool alerts_any_active() const;
    void alert_raise(int n);
    // Alert numbers outside the table read as inactive (the link passes them through).
    int alert_active(int n) const { return valid(n) ? active_[n] : 0; }
    int alert_sounding(int n) const { return valid(n) ? sounding_[n] : 0; }
    void alerts_clear_all();

    // Level k of 1..3: 80 %, 90 %, at or beyond a limit.
    bool load_factor_level(int k) const;
    // Level k of 1..3: normalised AoA at 0.8, 0.9, 0.99.
    bool aoa_level(int k) const;
    // Where the AoA lies between the low and the high limit, 0..1.
    float aoa_normalised() const;

    AlertSources& sources() { return sources_; }
    const AlertSources& sources() const { return sources_; }

  private:
    static bool valid(int n) { return n >= 0 && n < ALERT_COUNT; }
    void latch(int n, bool condition);
    void evaluate_bank(bool attitude);
    void apply_overrides();
    void clear_group(int first, int last, bool latches);
    bool aoa_enabled() const;
    void sound(int n, int command);
    void draw_banner(Pixel* layer, const BannerChoice& b);
    void draw_info_box(Pixel* layer, bool attitude);
    void draw_alert_text(Pixel* layer, const char* text, int font, int x, int y);

    FlightData& flight_;
    const Fonts& fonts_;
    InputDecoder& input_;
    const Settings& settings_;
    const Sprites& sprites_;
    HwPanel& hw_panel_;
    std::array<int, ALERT_COUNT> active_{};
    std::array<int, ALERT_COUNT> sounding_{};
    AlertSources sources_{};
};

}  // namespace orbis
