// The data fields: the editor's state and the fields of the profile shown, slot by slot.
#include <nlohmann/json.hpp>

#include "host/state_json.h"
#include "pages/fields/field_layouts.h"
#include "pages/fields/fields.h"
#include "ui/page_ids.h"
#include "ui/ui_status.h"

namespace orbis {
namespace {

nlohmann::ordered_json editor_json(const FieldEditState& e) {
    nlohmann::ordered_json j;
    j["active"] = e.active();
    // Change is tested first, so it wins if both flags are set. Each branch is wrapped in the JSON
    // type because the conditional needs one common type.
    j["step"] = e.change_active   ? nlohmann::ordered_json("change")
                : e.select_active ? nlohmann::ordered_json("select")
                                  : nlohmann::ordered_json(nullptr);
    j["slot"] = e.selected_slot;
    return j;
}

// Null for unit functions without data fields.
nlohmann::ordered_json slots_json(const Fields& fields, int page, int profile) {
    // This must come before the loop, which uses page as an index into kFieldPages.
    if (page < 0) return nullptr;
    nlohmann::ordered_json slots = nlohmann::ordered_json::array();
    for (int slot = 0; slot < kFieldPages[page].slots; ++slot) {
        const int id = fields.field_at(page, profile, slot);
        nlohmann::ordered_json s;
        s["slot"] = slot;
        s["field"] = id;
        const char* name = field_editor_name(id);
        // An empty name becomes null, while the slot keeps its entry and its field id.
        s["name"] = *name != 0 ? nlohmann::ordered_json(name) : nullptr;
        slots.push_back(s);
    }
    return slots;
}

}  // namespace

// The profile is read once, so the number reported is also the one the slots are looked up with. A
// negative page makes only the slots null; the editor and profile are still given.
nlohmann::ordered_json state_fields(const Fields& fields, const UiStatus& dispatch) {
    const int page = field_page_of(dispatch.unit_function_cache());
    const int profile = fields.shown_profile();
    nlohmann::ordered_json j;
    j["editor"] = editor_json(fields.edit());
    j["profile"] = profile;
    j["slots"] = slots_json(fields, page, profile);
    return j;
}

}  // namespace orbis
