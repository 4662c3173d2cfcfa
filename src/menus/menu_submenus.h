#pragma once

#include "gfx/surface.h"
#include "menus/menu_context.h"
#include "menus/menu_state.h"

namespace orbis {

// The two items that hold rows of their own: "STATE SYNC" (the synchronisation partner and the
// shared items) and "KESTREL CFG" (the second display's configuration, edited through the
// KESTREL channel's configuration editor, which keeps the row). A knob click toggles between
// choosing a row and changing it.
class MenuSubMenus {
  public:
    MenuSubMenus(const MenuContext& c, MenuState& st) : c_(c), st_(st) {}

    void draw(int item, bool entered, bool offered, Pixel colour);
    void step(int item, int direction);

  private:
    void state_sync_rows();
    void state_sync_step(int direction);
    void kestrel_rows();
    void kestrel_step(int direction);

    MenuContext c_;
    MenuState& st_;
};

}  // namespace orbis
