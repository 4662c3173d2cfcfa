#pragma once

#include <cstddef>
#include <cstdint>

#include "menus/menu_context.h"
#include "menus/menu_state.h"

namespace orbis {

// The catalogue applied: the working copies, the value texts, the knob steps with their side
// effects and the port rules, and the offered tests. Procedures and sub-menus are elsewhere.
class MenuItems {
  public:
    MenuItems(const MenuContext& c, MenuState& st) : c_(c), st_(st) {}

    // Every copy from its setting or calibration item; the settings are not changed.
    void load();
    // The copies of "SERIAL 1", "SERIAL 2" and "GPS NAV SRC".
    void reload_ports();
    void reload(int item);

    bool offered(int item) const;
    // CFG_SERIAL_3 carries the bridge, or the second display on serial port 1 does.
    bool bridge_configured() const;

    // The value line of a value item: text, style and, while entered, the arrows.
    void value(int item, bool entered, ItemDisplay& out) const;
    // What the draw writes back before showing the item.
    void draw_fixups(int item);
    // The knob while the item is entered (direction +1 clockwise, -1 counter-clockwise).
    void step(int item, int direction);
    // Entering the item.
    void enter(int item);

    int copy(int item) const { return st_.copies[item]; }
    void set_copy(int item, int v) { st_.copies[item] = v; }
    // The "WIRELESS GPS" status lines (entered at 1) into the message panel.
    void wireless_gps_status() const;

  private:
    int load_value(int item) const;
    void store(int item, int v);
    // The value a step would give, without side effects (magnitude 1 unless given).
    int next_value(int item, int direction, int magnitude) const;
    bool turn_coord_top() const;
    void apply_effect(int item, int before, int after);
    void port_step(int item, int v);
    bool signet_on_port_2() const;
    void after_port_step();
    void oat_trim_text(ItemDisplay& out) const;
    void info_text(int item, ItemDisplay& out) const;
    bool tether_present() const;
    void tether_version(char* out, std::size_t size) const;
    bool kestrel_present() const;

    MenuContext c_;
    MenuState& st_;
    // The software checksum, asked of the hardware once.
    bool checksum_read_ = false;
    std::uint32_t checksum_ = 0;
};

}  // namespace orbis
