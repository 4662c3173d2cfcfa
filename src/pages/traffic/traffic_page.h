#pragma once

#include <array>
#include <cstdint>

#include "gfx/canvas.h"
#include "pages/heading/arc_card.h"
#include "pages/heading/heading_page.h"
#include "pages/heading/moving_map.h"
#include "pages/traffic/traffic_format.h"
#include "pages/traffic/traffic_tables.h"
#include "traffic/traffic_store.h"

namespace orbis {

class Autopilot;
class Dispatcher;
class UiStatus;
class FlightData;
class FlightPlan;
class Fonts;
class HeadingBug;
class HwTransponder;
class LinkFraming;
class LinkMessages;
class NavSource;
class Navigation;
class PromptBox;
class Settings;
class Smoothing;
class Sprites;
struct NavViewSources;

// What the traffic page draws from and acts on: the traffic store and the link it comes over,
// the flight and navigation data its compass card and flight plan overlay show, the
// transponder's address, and the navigation it restarts when the GPS source changes.
struct TrafficPageContext {
    TrafficStore& traffic;
    LinkFraming& link;
    LinkMessages& link_messages;
    HwTransponder& xpdr_hw;
    Settings& settings;
    FlightData& flight;
    Navigation& nav;
    NavSource& nav_source;
    NavViewSources& nav_views;
    FlightPlan& fp;
    Autopilot& ap;
    HeadingBug& bug;
    UiStatus& dispatch;
    PromptBox& prompt;
    Smoothing& smooth;
    Fonts& fonts;
    Sprites& sprites;
};

enum TrafficPageMode : int {
    TRAFFIC_MODE_NORMAL = 0,
    TRAFFIC_MODE_SELECTING = 1,
    TRAFFIC_MODE_MENU = 2,
    TRAFFIC_MODE_EDITING = 3,  // the menu row's value is being changed
};

// The ownship track that is up on the page; north is up without one.
struct TrafficOrientation {
    float up = 0.0f;
    bool available = false;
};

// The multi-function unit's traffic page: the targets of the traffic store around the ownship
// on three range rings, track up, under the heading page's arc card and with the flight plan
// laid over the rings, with altitude tags, trend arrows and velocity vectors; the
// range on the knob; a selected target's details; the altitude filter and the traffic menu.
// While it selects or shows its menu it is a mode of the dispatcher's modal chain.
class TrafficPage {
  public:
    static constexpr int kAddressDigits = 6;

    explicit TrafficPage(const TrafficPageContext& c);

    // Registers the traffic-selection step's hooks, the busy mode and the page handler.
    void wire(Dispatcher& d);
    // Start-up: normal mode, no selection, 15 NM, options corrected, ownship address loaded.
    void init();

    // One frame: the scene into back, status, detail band and vertical-speed scale into front.
    void draw(Pixel* front, Pixel* back);
    void soft_keys(Pixel* layer) const;
    // The menu row under the cursor, through the prompt box.
    void menu_draw();

    // The page's knob and right-button handling; other events come back unused.
    int event(int e);
    void enter_menu();
    void enter_select();
    void leave_menu();
    bool busy() const { return mode_ != TRAFFIC_MODE_NORMAL; }
    // The selection step is offered with the bridge link on serial port 3 and normal traffic.
    bool select_offered() const;
    // Takes the transponder's address when it changes; ends ownship-address editing then.
    void poll_transponder_address();

    bool mode_active() const { return busy(); }
    int mode_event(int e) { return event(e); }
    void mode_end() { leave_menu(); }

    TrafficPageMode mode() const { return mode_; }
    int range_index() const { return range_index_; }
    int range_nm() const { return kTrafficRanges[range_index_]; }
    int filter() const;
    int menu_row() const { return cursor_; }
    std::uint32_t selected() const { return selected_; }
    std::uint32_t own_address() const { return own_address_; }
    const TrafficOrientation& orientation() const { return orientation_; }
    // The compass card's state of the last frame: its up angle is the page's, the course,
    // bearing and distances those of the flight plan overlay.
    const HeadingState& compass() const { return compass_; }
    const ArcCard& compass_card() const { return card_; }
    const MovingMap& flight_plan_map() const { return map_; }
    // Whether the last frame laid the flight plan over the rings.
    bool flight_plan_drawn() const { return plan_drawn_; }
    int drawn_count() const { return drawn_count_; }
    int halo_level() const { return halo_level_; }
    // The digits being edited on the ownship-address row, and the digit under the cursor.
    const std::array<char, kAddressDigits + 1>& address_digits() const { return digits_; }
    int address_cursor() const { return digit_cursor_; }
    bool transponder_supplies_address() const { return transponder_address() != 0; }

    // Where a target is drawn with the present range and orientation.
    ScreenPoint target_point(const TrafficRecord& target) const;

  private:
    // Frame.
    TrafficOrientation compute_orientation() const;
    // The black back with its three range rings, the same every frame: drawn once, then copied.
    void draw_rings(Pixel* back);
    float turned_since_ownship_report() const;
    void draw_compass(Pixel* front, Pixel* back);
    void follow_compass();
    bool flight_plan_shown() const;
    void draw_heading_mark(Pixel* back) const;
    void draw_status(Pixel* front) const;
    void draw_source_note(Pixel* front) const;
    void draw_aircraft_count(Pixel* front) const;
    void draw_ownship(Pixel* back) const;
    void draw_halo(Pixel* back);
    void draw_targets(Pixel* back);
    bool draw_target(PooledRecord& r, Pixel* back) const;
    bool hidden(const TrafficRecord& r, const RelativeAltitude& rel, bool selected) const;
    void draw_tags(const TrafficRecord& r, const RelativeAltitude& rel, ScreenPoint p, Pixel colour,
                   Pixel* back) const;
    void draw_selection_band(Pixel* front) const;
    void draw_selected_details(const PooledRecord& r, Pixel* front) const;
    void draw_vsi(Pixel* front);
    void text(Pixel* layer, int size, int x, int y, Pixel colour, const char* s) const;
    void key(Pixel* layer, int x, int y, Pixel colour, const char* s) const;

    // Events.
    int normal_event(int e);
    int select_event(int e);
    int menu_event(int e);
    int editing_event(int e);
    void select_step(bool towards_oldest);
    void step_row(int dir);
    void step_option(const TrafficMenuOption& row, int dir);
    void step_digit(int dir);
    void finish_address_edit();
    void load_address();
    bool row_enterable(int row) const;
    bool bridge_configured() const;
    std::uint32_t transponder_address() const;
    PooledRecord* selected_record() const;

    TrafficPageContext c_;
    TrafficPageMode mode_ = TRAFFIC_MODE_NORMAL;
    int range_index_ = kTrafficStartRange;
    int cursor_ = 0;
    std::uint32_t selected_ = 0;
    std::uint32_t own_address_ = 0;
    std::uint32_t polled_xpdr_address_ = 0;
    std::array<char, kAddressDigits + 1> digits_{};
    int digit_cursor_ = 0;
    bool digits_changed_ = false;
    TrafficOrientation orientation_{};
    HeadingState compass_{};
    ArcCard card_;
    MovingMap map_;
    bool plan_drawn_ = false;
    int halo_level_ = 80;
    int halo_step_ = 4;
    int drawn_count_ = 0;
    bool message_shown_ = false;
    DisplaySurface rings_{};
    bool rings_drawn_ = false;
};

}  // namespace orbis
