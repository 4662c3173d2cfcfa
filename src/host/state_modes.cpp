// The open modes and the editor step, as the dispatcher sees them.
#include <nlohmann/json.hpp>

#include "host/state_json.h"
#include "ui/dispatcher.h"

namespace orbis {
namespace {

// The names come from the same list macro as the rest of the mode data and are indexed by ModeId,
// so the list's order must match the enum's values.
constexpr const char* kModeNames[MODE_COUNT] = {
#define ORBIS_MODE_NAME(id, name) #name,
    ORBIS_MODES(ORBIS_MODE_NAME)
#undef ORBIS_MODE_NAME
};

// Each case returns the enumerator's own spelling through #name. An id outside the list gives
// nullptr, which state_modes prints as null.
const char* step_table_name(StepTableId id) {
    switch (id) {
#define ORBIS_STEPS_NAME(id, name) \
    case name:                     \
        return #name;
        ORBIS_STEP_TABLES(ORBIS_STEPS_NAME)
#undef ORBIS_STEPS_NAME
        default:
            return nullptr;
    }
}

}  // namespace

nlohmann::ordered_json state_modes(const Dispatcher& d) {
    nlohmann::ordered_json open = nlohmann::ordered_json::array();
    // Several modes can be open at once; they are listed by id, not in the order they were opened.
    for (int m = 0; m < MODE_COUNT; ++m) {
        if (d.mode_open(static_cast<ModeId>(m))) open.push_back(kModeNames[m]);
    }
    nlohmann::ordered_json j;
    j["idle"] = d.ui_idle();
    j["open"] = std::move(open);
    const char* table = step_table_name(d.seq_table());
    j["step_table"] = table != nullptr ? nlohmann::ordered_json(table) : nullptr;
    j["step"] = d.seq_pos();
    return j;
}

}  // namespace orbis
