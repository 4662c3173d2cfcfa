#pragma once

#include "pages/attitude/air_context.h"

namespace orbis {

// What the "SALT" field shows of the alerter.
enum AlerterDisplay : int {
    ALERTER_SHOW_AWAY = 0,
    ALERTER_SHOW_FLASH = 1,
    ALERTER_SHOW_NEAR = 2,
    ALERTER_SHOW_AT = 3,
};

// The selected altitude and vertical speed with their "SET ALT" and "SET VS" modes, and the
// altitude alerter that flags the approach to and departure from the selected altitude.
class AltitudeSelect {
  public:
    static constexpr int kOff = 0xFFFF;
    static constexpr int kMaxAltitude = 25000;
    static constexpr int kDefaultAltitude = 5000;
    static constexpr int kMaxVs = 3000;
    static constexpr int kFlashTicks = 10;

    // Alerter states: away, approaching or departed, at the altitude, drifting off it.
    enum State : int { AWAY = 0, NEAR = 1, AT = 2, DRIFTING = 3 };

    explicit AltitudeSelect(const AirContext& c);

    // Start-up: the selected altitude from its setting (repaired when out of range).
    void init();
    void alt_enter();
    void alt_exit();
    void vs_enter();
    void vs_exit();
    int alt_event(int e);
    int vs_event(int e);
    bool alt_offered() const;
    bool vs_offered() const;
    bool alt_changed_for_sequence() const;
    bool vs_changed_for_sequence() const;

    // Per frame: the alerter, then the prompt of the open mode.
    void frame();
    // The host's 500 ms tick.
    void tick_500ms();

    // Values that arrive over the link.
    void set_selected_altitude(int feet);
    void set_selected_vs(int fpm);

    int selected_altitude() const { return selected_; }
    bool altitude_set() const { return selected_ <= kMaxAltitude; }
    int selected_vs() const { return selected_vs_; }
    bool alt_mode() const { return alt_mode_; }
    bool alt_changed() const { return alt_changed_; }
    bool vs_mode() const { return vs_mode_; }
    bool vs_changed() const { return vs_changed_; }
    bool captured() const { return captured_; }
    bool below_target() const { return below_; }
    int state() const { return state_; }
    int flash_count() const { return flash_count_; }
    bool flash_phase() const { return flash_phase_; }
    AlerterDisplay display_state() const;
    // The one-shot of the altitude alert: true once per alert.
    bool take_alert();

    auto& alt_handler() { return alt_handler_; }
    auto& vs_handler() { return vs_handler_; }

  private:
    template <bool AltitudeSelect::*Flag, int (AltitudeSelect::*Event)(int),
              void (AltitudeSelect::*End)()>
    struct Handler {
        explicit Handler(AltitudeSelect& s) : self(s) {}
        bool mode_active() const { return self.*Flag; }
        int mode_event(int e) { return (self.*Event)(e); }
        void mode_end() { (self.*End)(); }
        AltitudeSelect& self;
    };

    int current_altitude() const;
    int current_vs();
    void rederive_vs();
    void step_altitude(int delta);
    void selection_made();
    void update_capture(int a);
    void update_state(int a);
    void prompt() const;

    AirContext c_;
    int selected_ = kDefaultAltitude;
    int selected_vs_ = 0;
    bool alt_mode_ = false;
    bool alt_changed_ = false;
    bool vs_mode_ = false;
    bool vs_changed_ = false;
    bool captured_ = false;
    bool below_ = false;
    int state_ = AWAY;
    bool alert_pending_ = false;
    int flash_count_ = 0;
    bool flash_phase_ = false;
    Handler<&AltitudeSelect::alt_mode_, &AltitudeSelect::alt_event, &AltitudeSelect::alt_exit>
        alt_handler_{*this};
    Handler<&AltitudeSelect::vs_mode_, &AltitudeSelect::vs_event, &AltitudeSelect::vs_exit>
        vs_handler_{*this};
};

}  // namespace orbis
