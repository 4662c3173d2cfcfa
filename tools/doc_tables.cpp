// orbis-doc-tables: the tables a script can use, as Markdown for the guide's reference chapter
// (scripts/make-reference.sh): the `hw NAME` values, the settings with their menu items and the
// keys of --state. `annotate` puts the numbered call-outs on the guide's pictures
// (scripts/make-doc-pictures.sh).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "host/png_io.h"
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
#define ORBIS_DOC_SETTING(id, name, def, reset, lo, hi, also) {id, #name},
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

// One call-out: a numbered disc at (x, y) with a line to the point it names at (to_x, to_y).
struct Callout {
    int number, to_x, to_y, x, y;
};

constexpr Pixel kCalloutFill = 0xFFFFD800;
constexpr Pixel kCalloutEdge = 0xFF101010;
constexpr int kCalloutRadius = 11;

void draw_callout(HostImage& img, const Fonts& fonts, const Callout& c) {
    Pixel* px = img.px.data();
    const auto line = [&](float dx, float dy) {
        gfx_line_aa(px, img.width, img.height, static_cast<float>(c.x) + dx,
                    static_cast<float>(c.y) + dy, static_cast<float>(c.to_x) + dx,
                    static_cast<float>(c.to_y) + dy, kCalloutFill);
    };
    // A dark line under a light one, so the leader shows on sky, ground and bezel alike.
    gfx_line_aa(px, img.width, img.height, static_cast<float>(c.x), static_cast<float>(c.y) + 1,
                static_cast<float>(c.to_x), static_cast<float>(c.to_y) + 1, kCalloutEdge);
    line(0, 0);
    line(0.5f, 0);
    gfx_fill_disc(px, img.width, img.height, c.to_x, c.to_y, 3, kCalloutEdge);
    gfx_fill_disc(px, img.width, img.height, c.to_x, c.to_y, 2, kCalloutFill);
    gfx_fill_disc(px, img.width, img.height, c.x, c.y, kCalloutRadius + 1, kCalloutEdge);
    gfx_fill_disc(px, img.width, img.height, c.x, c.y, kCalloutRadius, kCalloutFill);
    const int font = fonts.font_for_size(17);
    const std::string text = std::to_string(c.number);
    fonts.font_draw_text_centred(px, img.width, img.height, font, c.x,
                                 c.y - fonts.font(font).height / 2 + 3, kCalloutEdge, text.c_str());
}

// annotate IN OUT CALLOUTS: the call-outs of CALLOUTS ("N TO_X TO_Y X Y" a line, window
// pixels; '#' comments and a "from" line aside) drawn on IN, written to OUT.
int annotate(const std::string& in, const std::string& out, const std::string& callouts) {
    HostImage img;
    std::string error;
    if (!png_read_file(in, img, error)) {
        std::fprintf(stderr, "orbis-doc-tables: %s\n", error.c_str());
        return 1;
    }
    std::ifstream file(callouts);
    if (!file) {
        std::fprintf(stderr, "orbis-doc-tables: cannot read %s\n", callouts.c_str());
        return 1;
    }
    const Settings settings;
    const Fonts fonts(settings);
    std::string line;
    for (int n = 1; std::getline(file, line); ++n) {
        if (line.empty() || line[0] == '#' || line.rfind("from ", 0) == 0) continue;
        std::istringstream words(line);
        Callout c{};
        if (!(words >> c.number >> c.to_x >> c.to_y >> c.x >> c.y)) {
            std::fprintf(stderr, "orbis-doc-tables: %s:%d: not 'N TO_X TO_Y X Y'\n",
                         callouts.c_str(), n);
            return 1;
        }
        draw_callout(img, fonts, c);
    }
    if (!png_write_file(out, img, PngChannels::kRgb, error)) {
        std::fprintf(stderr, "orbis-doc-tables: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace orbis

int main(int argc, char** argv) {
    const std::string what = argc >= 2 ? argv[1] : "";
    if (what == "annotate" && argc == 5) return orbis::annotate(argv[2], argv[3], argv[4]);
    if (argc != 2) {
        std::fputs("usage: orbis-doc-tables hw|settings|state-keys|annotate IN OUT CALLOUTS\n",
                   stderr);
        return 2;
    }
    if (what == "hw") {
        orbis::print_hw_values();
    } else if (what == "settings") {
        orbis::print_settings();
    } else if (what == "state-keys") {
        for (const orbis::StateSection& s : orbis::state_sections())
            std::puts(s.key);
    } else {
        std::fputs("usage: orbis-doc-tables hw|settings|state-keys|annotate IN OUT CALLOUTS\n",
                   stderr);
        return 2;
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
