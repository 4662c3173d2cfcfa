// The setup menus: which is open, its item with the working value, and the procedure's step.
#include <nlohmann/json.hpp>

#include "host/state_json.h"
#include "link/kestrel.h"
#include "menus/setup_menu.h"
#include "ui/prompt_box.h"

namespace orbis {
namespace {

bool has_working_value(int item) {
    const ItemKind kind = menu_item(item).kind;
    return kind == KIND_ENUM || kind == KIND_NUMBER;
}

}  // namespace

// "item" and "label" are null at the title; "value" is the item's working copy (null for the
// procedures, sub-menus and information items) and "shown" the value line as drawn.
nlohmann::ordered_json state_menu(const SetupMenu& menu, const PromptBox& prompt,
                                  const Kestrel& kestrel) {
    const MenuState& st = menu.state();
    nlohmann::ordered_json j;
    if (!st.open) {
        j["open"] = nullptr;
        return j;
    }
    j["open"] = menu.install() ? "install" : "setup";
    const bool on_item = st.item >= 0;
    j["item"] = on_item ? nlohmann::ordered_json(st.item) : nullptr;
    j["label"] = on_item ? nlohmann::ordered_json(menu_item(st.item).label) : nullptr;
    j["entered"] = st.entered;
    j["offered"] = on_item && menu.item_offered(st.item);
    j["value"] = on_item && has_working_value(st.item) ? nlohmann::ordered_json(st.copies[st.item])
                                                       : nullptr;
    j["shown"] = prompt.value();
    j["conflict"] = st.conflict;
    j["moved"] = st.moved;
    const bool sub = on_item && st.entered && menu_item(st.item).kind == KIND_SUBMENU;
    j["sub_row"] =
        sub ? nlohmann::ordered_json(st.item == ITEM_STATE_SYNC ? st.sub_item
                                                                : kestrel.kestrel_config_row())
            : nullptr;
    j["sub_edit"] = st.sub_edit;
    const int step = menu.procedure_step();
    j["procedure_step"] = step >= 0 ? nlohmann::ordered_json(step) : nullptr;
    return j;
}

}  // namespace orbis
