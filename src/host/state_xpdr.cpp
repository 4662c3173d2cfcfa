// The transponder control: its editor and what the status page shows.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "host/state_json.h"
#include "hw/hw_transponder.h"
#include "xpdr/transponder.h"

namespace orbis {
namespace {

constexpr const char* kEditorStates[] = {"closed", "squawk", "flight_id"};

std::string four_digits(int code) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", code);
    return text;
}

}  // namespace

// The code is the editor's (it follows the digits while they are edited); the squawk is the
// transponder's, null while it reports none.
nlohmann::ordered_json state_xpdr(const Transponder& x, const HwTransponder& hw) {
    nlohmann::ordered_json j;
    const int state = x.editor_state();
    j["editor"] = state >= 0 && state < 3 ? nlohmann::ordered_json(kEditorStates[state]) : nullptr;
    j["cursor"] = x.cursor();
    j["code"] = four_digits(x.code());
    const int squawk = hw.hw_xpdr_squawk();
    j["squawk"] = squawk_valid(squawk) ? nlohmann::ordered_json(four_digits(squawk)) : nullptr;
    const char* mode = xpdr_mode_word(x.mode());
    j["mode"] = mode != nullptr ? nlohmann::ordered_json(mode) : nullptr;
    j["flight_id"] = std::string(x.flight_id().begin(), x.flight_id().end());
    j["status_word"] = x.status_word();
    j["ident"] = hw.hw_xpdr_ident_active();
    return j;
}

}  // namespace orbis
