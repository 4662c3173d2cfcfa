#include "menus/menu_submenus.h"

#include <algorithm>

#include "core/instrument.h"
#include "menus/procedure_tables.h"

namespace orbis {
namespace {

constexpr int kSyncSourceMax = 2;

// The next value of the list above (direction > 0) or below v; v itself when there is none.
int list_step(std::span<const int> values, int v, int direction) {
    if (direction > 0) {
        for (int c : values) {
            if (c > v) return c;
        }
        return v;
    }
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        if (*it < v) return *it;
    }
    return v;
}

}  // namespace

void MenuSubMenus::draw(int item, bool entered, bool offered, Pixel colour) {
    PromptBox& p = in_.prompt;
    if (item == ITEM_KESTREL_CFG && !offered) peers_.link->kestrel_config_query();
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
    PromptBox& p = in_.prompt;
    const Settings& s = in_.settings;
    const int row = st_.sub_item;
    const Pixel c = st_.sub_edit ? kMenuEnteredColour : kMenuWhite;
    p.set_title(state_sync_title(row), 0, c);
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
    const bool set = (s.settings_get(CFG_STATE_SYNC_BITS) >> (row - 1) & 1) != 0;
    p.set_value(set ? "YES" : "NO", 0, c);
    if (st_.sub_edit) {
        p.set_right_arrow(!set);
        p.set_left_arrow(set);
    }
}

void MenuSubMenus::state_sync_step(int direction) {
    Settings& s = in_.settings;
    if (!st_.sub_edit) {
        st_.sub_item = std::clamp(st_.sub_item + (direction > 0 ? 1 : -1), 0, kStateSyncRows - 1);
        return;
    }
    if (st_.sub_item == 0) {
        const int source = s.settings_get_byte(CFG_STATE_SYNC);
        const int next = std::clamp(source + (direction > 0 ? 1 : -1), 0, kSyncSourceMax);
        if (next != source) s.settings_set_byte(CFG_STATE_SYNC, next);
        return;
    }
    const int bit = 1 << (st_.sub_item - 1);
    const int bits = s.settings_get(CFG_STATE_SYNC_BITS);
    if (direction > 0 && (bits & bit) == 0) s.settings_set(CFG_STATE_SYNC_BITS, bits | bit);
    if (direction < 0 && (bits & bit) != 0) s.settings_set(CFG_STATE_SYNC_BITS, bits & ~bit);
}

void MenuSubMenus::kestrel_rows() {
    PromptBox& p = in_.prompt;
    const int row = st_.kestrel_row;
    const int v = peers_.link->kestrel_config_row(row);
    const Pixel c = st_.sub_edit ? kMenuEnteredColour : kMenuWhite;
    p.set_title(kestrel_row_title(row), 0, c);
    p.set_value(kestrel_value_name(row, v), 0, c);
    if (st_.sub_edit) {
        const std::span<const int> values = kestrel_row_values(row);
        p.set_right_arrow(list_step(values, v, +1) != v);
        p.set_left_arrow(list_step(values, v, -1) != v);
        return;
    }
    p.set_right_arrow(row < kKestrelRows - 1);
    p.set_left_arrow(row > 0);
}

void MenuSubMenus::kestrel_step(int direction) {
    const int row = st_.kestrel_row;
    if (!st_.sub_edit) {
        st_.kestrel_row = std::clamp(row + (direction > 0 ? 1 : -1), 0, kKestrelRows - 1);
        return;
    }
    const int v = peers_.link->kestrel_config_row(row);
    const int next = list_step(kestrel_row_values(row), v, direction);
    if (next != v) peers_.link->kestrel_config_set_row(row, next);
}

}  // namespace orbis
