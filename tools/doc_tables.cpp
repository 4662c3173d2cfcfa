// orbis-doc-tables: the tables a script can use, as Markdown for the guide's reference chapter
// (scripts/make-reference.sh): the `hw NAME` values, the settings with their menu items and the
// keys of --state.
#include <cstdio>
#include <string>

#include "host/state_json.h"
#include "hw/sim_values.h"
#include "menus/menu_catalogue.h"
#include "settings/settings.h"

namespace orbis {
namespace {

struct SettingRow {
    int id;
    const char* name;
};

constexpr SettingRow kSettings[] = {
#define ORBIS_DOC_SETTING(id, name, def, reset) {id, #name},
    ORBIS_SETTINGS(ORBIS_DOC_SETTING)
#undef ORBIS_DOC_SETTING
};

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

void print_hw_values() {
    std::puts("| Name | Values | At start-up |");
    std::puts("|---|---|---|");
    for (const SimValueInfo& v : sim_value_list()) {
        const bool flag = v.kind == SimValueKind::kFlag;
        std::printf("| `%.*s` | %s | %s |\n", static_cast<int>(v.name.size()), v.name.data(),
                    flag ? "0 or 1" : "a number", number(v.start).c_str());
    }
}

// The menu item that edits setting `id`, or nullptr.
const ItemRow* item_of(int id, int& item) {
    for (int n = 0; n < kMenuItemCount; ++n) {
        const ItemRow& row = menu_item(n);
        if (row.kind != KIND_UNUSED && row.store == STORE_SETTING && row.id == id) {
            item = n;
            return &row;
        }
    }
    return nullptr;
}

// The values the menu offers: the named ones, or the bounds with their texts.
std::string menu_values(const ItemRow& row) {
    char text[48];
    std::string out;
    if (row.format == FORMAT_NAMES || row.format == FORMAT_DEMO) {
        for (int v = row.low; v <= row.high; ++v) {
            if (row.format == FORMAT_DEMO && !demo_value_known(v)) continue;
            format_item_value(text, sizeof text, row, v);
            if (text[0] == '\0') continue;
            out += (out.empty() ? "" : ", ") + std::to_string(v) + " \"" + text + "\"";
        }
        return out;
    }
    if (row.kind != KIND_NUMBER && row.kind != KIND_ENUM) return "";
    out = std::to_string(row.low) + " to " + std::to_string(row.high);
    if (row.step == STEP_OFF_OR_RANGE) out = "0 or " + out;
    // Tenths: how the menu shows the bounds.
    const bool scaled = row.format == FORMAT_TENTHS || row.format == FORMAT_TENTHS_BARE ||
                        row.format == FORMAT_UTENTHS || row.format == FORMAT_GAIN;
    if (scaled) {
        char high[48];
        format_item_value(text, sizeof text, row, row.low);
        format_item_value(high, sizeof high, row, row.high);
        out += std::string(" (shown ") + text + " to " + high + ")";
    }
    return out;
}

void print_settings() {
    std::puts("| Id | Name | Default | Menu item | Values in the menu |");
    std::puts("|---|---|---|---|---|");
    for (const SettingRow& s : kSettings) {
        int item = -1;
        const ItemRow* row = item_of(s.id, item);
        const std::string where =
            row ? std::string(item >= kSetupFirst ? "SETUP" : "INSTALL") + " \"" + row->label + "\""
                : "";
        std::printf("| %d | `%s` | %d | %s | %s |\n", s.id, s.name, setting_default(s.id),
                    where.c_str(), row ? menu_values(*row).c_str() : "");
    }
}

}  // namespace
}  // namespace orbis

int main(int argc, char** argv) {
    const std::string what = argc == 2 ? argv[1] : "";
    if (what == "hw") {
        orbis::print_hw_values();
    } else if (what == "settings") {
        orbis::print_settings();
    } else if (what == "state-keys") {
        for (const orbis::StateSection& s : orbis::state_sections())
            std::puts(s.key);
    } else {
        std::fputs("usage: orbis-doc-tables hw|settings|state-keys\n", stderr);
        return 2;
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
