/*
 * Draws and steps the two menu items that hold rows of their own. Both draw and step send STATE
 * SYNC to one pair of methods and any other item to the KESTREL pair. The shared sub_edit flag
 * decides whether the knob moves between rows or changes the current row's value, and the drawing
 * follows the same flag, so arrows and knob must agree on the limits.
 */
#include "menus/menu_submenus.h"

#include <algorithm>

#include "alerts/alerts.h"
#include "gfx/fonts.h"
#include "hw/address_editor.h"
#include "hw/hardware.h"
#include "link/kestrel.h"
#include "link/link_messages.h"
#include "menus/procedure_tables.h"
#include "nav/config_qr.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "sensors/flight_data.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "ui/prompt_box.h"

namespace orbis {
namespace {

constexpr int kSyncSourceMax = 2;

}  // namespace

void MenuSubMenus::draw(int item, bool entered, bool offered, Pixel colour) {
    PromptBox& p = c_.prompt;
    // Comes before the entered check, so the query also goes out while only "CONFIG MENU" is
    // showing.
    if (item == ITEM_KESTREL_CFG && !offered) c_.kestrel.kestrel_config_query();
    if (!entered) {
        p.set_value("CONFIG MENU", PROMPT_VALUE_FONT5, colour);
        return;
    }
    if (item == ITEM_STATE_SYNC) {
        state_sync_rows();
    } else {
        kestrel_rows();
    }
}

void MenuSubMenus::step(int item, int direction) {
    if (item == ITEM_STATE_SYNC) {
        state_sync_step(direction);
    } else {
        kestrel_step(direction);
    }
}

// Row 0 the partner (setting 84), rows 1..10 the bits 0..9 of the item mask (setting 83).
void MenuSubMenus::state_sync_rows() {
    PromptBox& p = c_.prompt;
    const Settings& s = c_.settings;
    const int row = st_.sub_item;
    const Pixel c = st_.sub_edit ? kMenuEnteredColour : kMenuWhite;
    p.set_title(state_sync_title(row), 0, c);
    // While choosing, the arrows tell whether another row lies that way; while editing, the
    // branches below set them from the value instead.
    if (!st_.sub_edit) {
        p.set_right_arrow(row < kStateSyncRows - 1);
        p.set_left_arrow(row > 0);
    }
    if (row == 0) {
        const int source = s.settings_get_byte(CFG_STATE_SYNC);
        p.set_value(state_sync_source_name(source), 0, c);
        if (st_.sub_edit) {
            p.set_right_arrow(source < kSyncSourceMax);
            p.set_left_arrow(source > 0);
        }
        return;
    }
    // The shift binds tighter than the mask, so row 3 tests (bits >> 2) & 1. Row 0 has returned
    // above, which keeps the shift count from going negative.
    const bool set = (s.settings_get(CFG_STATE_SYNC_BITS) >> (row - 1) & 1) != 0;
    p.set_value(set ? "YES" : "NO", 0, c);
    if (st_.sub_edit) {
        p.set_right_arrow(!set);
        p.set_left_arrow(set);
    }
}

void MenuSubMenus::state_sync_step(int direction) {
    Settings& s = c_.settings;
    if (!st_.sub_edit) {
        // Only the sign of direction counts, one row per call, and the clamp stops at rows 0 and
        // 10 without wrapping.
        st_.sub_item = std::clamp(st_.sub_item + (direction > 0 ? 1 : -1), 0, kStateSyncRows - 1);
        return;
    }
    if (st_.sub_item == 0) {
        const int source = s.settings_get_byte(CFG_STATE_SYNC);
        const int next = std::clamp(source + (direction > 0 ? 1 : -1), 0, kSyncSourceMax);
        // At either end the clamp gives back the old value, and nothing is written.
        if (next != source) s.settings_set_byte(CFG_STATE_SYNC, next);
        return;
    }
    const int bit = 1 << (st_.sub_item - 1);
    const int bits = s.settings_get(CFG_STATE_SYNC_BITS);
    // Right sets the bit and left clears it, matching the arrows; the other bits are kept, and a
    // bit already as wanted causes no write.
    if (direction > 0 && (bits & bit) == 0) s.settings_set(CFG_STATE_SYNC_BITS, bits | bit);
    if (direction < 0 && (bits & bit) != 0) s.settings_set(CFG_STATE_SYNC_BITS, bits & ~bit);
}

void MenuSubMenus::kestrel_rows() {
    PromptBox& p = c_.prompt;
    const Kestrel& k = c_.kestrel;
    // The row comes from the KESTREL channel, not from sub_item, so moving here leaves the STATE
    // SYNC row alone.
    const int row = k.kestrel_config_row();
    const Pixel c = st_.sub_edit ? kMenuEnteredColour : kMenuWhite;
    p.set_title(Kestrel::kestrel_config_title(row), 0, c);
    p.set_value(k.kestrel_config_value_text(row), 0, c);
    if (st_.sub_edit) {
        p.set_right_arrow(k.kestrel_config_can_step(row, +1));
        p.set_left_arrow(k.kestrel_config_can_step(row, -1));
        return;
    }
    p.set_right_arrow(row < KESTREL_ROW_COUNT - 1);
    p.set_left_arrow(row > 0);
}

void MenuSubMenus::kestrel_step(int direction) {
    Kestrel& k = c_.kestrel;
    const int row = k.kestrel_config_row();
    if (!st_.sub_edit) {
        k.kestrel_config_select_row(
            std::clamp(row + (direction > 0 ? 1 : -1), 0, KESTREL_ROW_COUNT - 1));
        return;
    }
    k.kestrel_config_step(row, direction > 0 ? 1 : -1);
}

}  // namespace orbis
