#pragma once

#include "gfx/surface.h"
#include "menus/menu_context.h"
#include "menus/menu_items.h"
#include "menus/menu_procedures.h"
#include "menus/menu_state.h"
#include "menus/menu_submenus.h"

namespace orbis {

class Dispatcher;

// The SETUP menu (items 68..87) and the INSTALL menu (items 0..67), shown one item at a time in
// the prompt box over the page: the knob selects an item, a click enters it, the knob changes
// its value or drives its procedure, another click leaves it. Which of the two menus is shown is
// the dispatcher's menu_install flag.
class SetupMenu {
  public:
    explicit SetupMenu(const MenuContext& c);

    // Registers the menu as the dispatcher's setup-menu mode.
    void wire(Dispatcher& dispatch);

    // Start-up and the demo restart: closed, every working copy loaded.
    void menu_load();
    // At the title; the unit-function copy reloaded.
    void menu_open();
    void menu_close();
    bool menu_active() const { return st_.open || st_.entered; }
    bool menu_moved_get() const { return st_.moved; }
    bool menu_conflict_get() const { return st_.conflict; }
    // The menu's place in the modal chain: takes every event while open.
    int menu_event(int e);
    // Per frame: fills the prompt box.
    void menu_draw();
    // Per frame: the two button labels.
    void menu_soft_keys(Pixel* layer) const;

    // The left button's rules of the dispatcher.
    bool signet_dialog_open() const { return procedures_.signet().dialog_step() > 0; }
    void signet_dialog_close() { procedures_.signet().end(); }

    // The mode the dispatcher binds.
    bool mode_active() const { return menu_active(); }
    int mode_event(int e) { return menu_event(e); }
    void mode_end() { menu_close(); }

    // Item operations for other pages ("WIRELESS GPS" on the traffic page).
    void item_step(int item, int direction);
    void item_value_text(int item, char* out, int size) const;
    void wireless_gps_status() const { items_.wireless_gps_status(); }

    // Read-only state.
    const MenuState& state() const { return st_; }
    // What the menu's parts are built from, for building one on its own.
    const MenuContext& context() const { return c_; }
    bool install() const;
    bool item_offered(int item) const { return items_.offered(item); }
    // The step of the current item's procedure, or -1.
    int procedure_step() const;
    const MenuProcedures& procedures() const { return procedures_; }

  private:
    void knob_turn(int direction);
    void move(int direction);
    void skip_rules(int direction);
    void knob_click();
    void toggle_entered();
    void draw_title();
    void draw_item();
    void draw_value_item(int item, Pixel colour);
    void range(int& first, int& last) const;
    bool enterable(int item) const;
    void left_key(Pixel* layer) const;
    void right_key(Pixel* layer) const;
    void label(Pixel* layer, int x, int y, const char* text, Pixel colour, bool shadow = true,
               bool bright = true) const;

    MenuContext c_;
    MenuState st_{};
    MenuItems items_;
    MenuProcedures procedures_;
    MenuSubMenus submenus_;
    bool tone_on_ = false;
    // Calibration item 21's byte as the previous load found it.
    int earth_field_flag_ = 0;
};

}  // namespace orbis
