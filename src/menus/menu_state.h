#pragma once

#include <array>

#include "gfx/surface.h"
#include "menus/menu_catalogue.h"
#include "menus/menu_context.h"

namespace orbis {

inline constexpr Pixel kMenuInstallColour = 0xFFFFFFFF;
inline constexpr Pixel kMenuSetupColour = 0xFF06F4CE;
inline constexpr Pixel kMenuEnteredColour = 0xFFFF00FF;
inline constexpr Pixel kMenuGreyColour = 0xFF808080;
inline constexpr Pixel kMenuConflictColour = 0xFF404040;
inline constexpr Pixel kMenuShadow = 0xFF303030;
inline constexpr Pixel kMenuWhite = 0xFFFFFFFF;
inline constexpr Pixel kMessageYellow = 0xFFFFFF00;
inline constexpr Pixel kMessageGreen = 0xFF00FF00;

// The one menu state; the working copies persist across openings.
struct MenuState {
    bool open = false;
    int item = -1;  // -1: the title
    bool entered = false;
    bool moved = false;
    bool sub_edit = false;
    int sub_item = 0;  // "STATE SYNC" row
    bool conflict = false;
    int reset_state = 0;  // "RESET TETHER"
    std::array<int, kMenuItemCount> copies{};
};

// What an item puts on the value line.
struct ItemDisplay {
    char text[32] = {};
    int style = 0;
    bool left = false;
    bool right = false;
};

}  // namespace orbis
