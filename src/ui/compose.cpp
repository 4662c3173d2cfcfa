/*
 * Builds one display frame per call from two layers, the front composited over the back, and
 * writes the result to the display surface. compose_frame first has the dispatcher handle input,
 * then stores the unit function and style for the frame, and takes one of three paths: the system
 * screen, the display test, or a page with its status tab. Each path writes the surface and
 * afterwards steps the demo flight, so the demo moves on only once the picture is complete. The
 * page comes from the page table row for the cached unit function, which names one of the
 * registered frames.
 */
#include "ui/compose.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/layers.h"
#include "gfx/sprites.h"
#include "gfx/text_log.h"
#include "hw/hw_attitude.h"
#include "hw/hw_panel.h"
#include "hw/hw_unit.h"
#include "nav/autopilot.h"
#include "nav/demo_flight.h"
#include "screens/screens.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "ui/brightness.h"
#include "ui/dispatcher.h"
#include "ui/inactivity.h"
#include "ui/input_decoder.h"
#include "ui/page_frame.h"
#include "ui/page_table.h"
#include "ui/prompt_box.h"

namespace orbis {
namespace {

// Display-test values 1 to 4 name a colour; any other value is the colour itself.
Pixel display_test_colour(std::uint32_t value) {
    switch (value) {
        case 1:
            return 0xFFFFFFFF;
        case 2:
            return 0xFFFF0000;
        case 3:
            return 0xFF00FF00;
        case 4:
            return 0xFF0000FF;
        default:
            // The alpha byte is forced to opaque, so 0x00123456 fills with 0xFF123456. Zero does
            // not get this far, because draw_display_test takes it to mean that no test is
            // running.
            return value | 0xFF000000u;
    }
}

// Rows 0 to 214 are filled, which keeps the colour clear of the soft-key labels centred on row
// 225.
constexpr int kDisplayTestRowsWithBrightness = 215;

// Several conditions can hold at once and status_tab stops at the first match, so moving an entry
// in the table changes which tab hides the others.
struct StatusTab {
    int image;
    bool (*applies)(const ComposerContext&);
};

// In priority order; the first that applies is drawn.
constexpr StatusTab kStatusTabs[] = {
    {IMG_TAB_ALIGN,
     [](const ComposerContext& c) {
         return !c.attitude_hw.hw_ahrs_valid() || !c.attitude_hw.hw_ahrs_healthy();
     }},
    {IMG_TAB_NO_MAG,
     [](const ComposerContext& c) {
         return c.mag.external_mag_in_use() && c.settings.settings_get(CFG_AID_MODE) == 3 &&
                !c.mag.external_mag_data_present();
     }},
    {IMG_TAB_MAG_CAL,
     [](const ComposerContext& c) {
         const int aid = c.settings.settings_get(CFG_AID_MODE);
         return aid >= 1 && aid <= 3 && !c.mag.mag_cal_valid() &&
                (c.settings.settings_get(CFG_SERIAL_4) == 1 || c.mag.external_mag_in_use());
     }},
    {IMG_TAB_NO_AP,
     [](const ComposerContext& c) {
         return c.settings.settings_get(CFG_SERIAL_2) == 2 && !c.unit_hw.hw_autopilot_connected();
     }},
};

}  // namespace

int Composer::blink_phase() const {
    return c_.input.blink_on();
}

int Composer::unit_function_cache() const {
    return c_.dispatch.unit_function_cache();
}

void Composer::flatten() {
    gfx_flatten(c_.layers.back(), c_.layers.front());
}

void Composer::output(Pixel* surface) {
    gfx_composite_layer(surface, c_.layers.front(), c_.layers.back());
    check_output(surface);
}

// The debug build composes every frame in full once more, ignoring the rows' damage, and stops
// at the first frame whose output differs.
void Composer::check_output([[maybe_unused]] const Pixel* surface) {
#if !defined(NDEBUG)
    // Static storage keeps a whole frame of pixels off the stack.
    static DisplaySurface full;
    gfx_composite(full.data(), c_.layers.front(), c_.layers.back(), kDisplayWidth, kDisplayHeight,
                  0, 0, kDisplayWidth, kDisplayHeight);
    const bool held = gfx_damage_holds(c_.layers.front()) && gfx_damage_holds(c_.layers.back()) &&
                      gfx_damage_holds(c_.layers.scratch());
    if (held && std::memcmp(full.data(), surface, sizeof full.px) == 0) return;
    std::fprintf(stderr,
                 "compose: a layer's damage or the output differs from the full composition\n");
    std::abort();
#endif
}

void Composer::bottom_bar() {
    const Sprite& bar = c_.sprites.sprite(IMG_BOTTOM_BAR);
    if (bar.pixels == nullptr) return;
    // The bar's last row is 237 whatever its height: a bar of 20 rows starts at 218.
    gfx_composite(c_.layers.front(), bar.pixels, c_.layers.front(), kDisplayWidth, kDisplayHeight,
                  0, 238 - bar.height, bar.width, bar.height);
}

int Composer::status_tab() const {
    for (const StatusTab& tab : kStatusTabs) {
        if (tab.applies(c_)) return tab.image;
    }
    return -1;
}

// The system screen instead of any page; no mode times out while it shows.
void Composer::draw_start_up_screen(Pixel* surface) {
    c_.screens.screen_draw(c_.layers.back());
    c_.prompt.draw(c_.layers.front());
    c_.inactivity.inactivity_reset();
    output(surface);
    c_.demo.demo_step();
}

bool Composer::draw_display_test() {
    const std::uint32_t value = c_.panel_hw.hw_display_test();
    if (value == 0) return false;
    gfx_clear(c_.layers.back());
    // The bottom rows stay free for the brightness adjuster while it is open.
    const int rows = c_.brightness.mode() ? kDisplayTestRowsWithBrightness : kDisplayHeight;
    gfx_fill_rect(c_.layers.back(), 0, 0, kDisplayWidth, rows, display_test_colour(value));
    // Old texts are removed first because brightness_draw sets new ones only while the adjuster is
    // open. The box has to be filled before it is drawn.
    c_.prompt.clear_texts();
    c_.brightness.brightness_draw();
    c_.prompt.draw(c_.layers.front());
    c_.brightness.brightness_soft_keys(c_.layers.front());
    return true;
}

void Composer::draw_status_tab() {
    // Drawing in just one blink phase makes the tab flash.
    if (blink_phase() != 1) return;
    const int image = status_tab();
    if (image < 0 || !c_.sprites.loaded(image)) return;
    const Sprite& tab = c_.sprites.sprite(image);
    gfx_composite(c_.layers.front(), tab.pixels, c_.layers.front(), kDisplayWidth, kDisplayHeight,
                  kStatusTabX, kStatusTabY, tab.width, tab.height);
}

PageFrame* Composer::page_frame() {
    const PageRow* row = page_row(unit_function_cache());
    if (row == nullptr) return nullptr;
    // Gives null for an id that has no registered frame, just as for a unit function without a
    // row, so callers must check the result.
    return frames_[shown_frame(*row, c_.dispatch.on_transponder_page())];
}

void Composer::draw_page() {
    if (PageFrame* frame = page_frame()) frame->page_frame(style_);
}

void Composer::compose_frame(Pixel* surface) {
    c_.text_log.clear();
    Pixel* l1 = c_.layers.front();
    Pixel* l0 = c_.layers.back();
    // The first two frames also clear the display surface itself, which later frames only write
    // through output.
    if (first_frames_ > 0) {
        gfx_clear(surface);
        gfx_clear(l1);
        gfx_clear(l0);
        --first_frames_;
    }
    // Input is handled before the settings are read, so a page or style changed by an event shows
    // in this same frame. Caching the unit function once then gives both page_frame calls the same
    // table row.
    c_.dispatch.dispatch_event();
    c_.dispatch.set_unit_function_cache(c_.settings.unit_function());
    style_ = c_.settings.settings_get_byte(CFG_UI_STYLE);
    gfx_clear(l1);

    // Each path clears the back unless what it draws first covers it.
    if (c_.screens.screen_active()) {
        gfx_clear(l0);
        draw_start_up_screen(surface);
        return;
    }
    if (draw_display_test()) {
        output(surface);
        c_.demo.demo_step();
        return;
    }
    // Runs on the page path only; the autopilot's frame step is skipped under the system screen
    // and the display test.
    c_.ap.ap_frame_step();
    const PageFrame* frame = page_frame();
    // The back still holds the previous frame, which would show through wherever the page does not
    // paint. With no page at all, the cleared back is what remains.
    if (frame == nullptr || !frame->paints_whole_back()) gfx_clear(l0);
    draw_page();
    // Comes after the page because the tab is composited over what the front layer already holds.
    draw_status_tab();
    output(surface);
    gfx_sync();
    c_.demo.demo_step();
}

}  // namespace orbis
