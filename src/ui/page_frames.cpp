#include "ui/page_frames.h"

#include "alerts/alerts.h"
#include "core/instrument.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "hw/hardware.h"
#include "menus/setup_menu.h"
#include "nav/autopilot.h"
#include "nav/config_qr.h"
#include "nav/nav_source.h"
#include "nav/obs.h"
#include "pages/attitude/air_instruments.h"
#include "pages/attitude/page_overlays.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_page.h"
#include "sensors/flight_data.h"
#include "ui/brightness.h"
#include "ui/bug_editor.h"
#include "ui/compose.h"
#include "ui/dispatcher.h"
#include "ui/prompt_box.h"
#include "xpdr/transponder.h"

namespace orbis {
namespace {

constexpr Pixel kBlack = 0xFF000000;

}  // namespace

void CommonFrameSteps::overlay_list() {
    in_.prompt.clear_texts();
    in_.fields.editor().prompt();
    in_.menu.menu_draw();
    in_.bug.bug_popup();
    in_.obs.prompt();
    in_.ap.ap_show();
    in_.air_instruments.baro_frame();
    in_.brightness.brightness_draw();
    in_.air_instruments.alt_vs_frame();
    in_.heading.dg_adjust_prompt();
    in_.xpdr.editor_title();
    in_.nav_source.prompt();
}

void CommonFrameSteps::tail() {
    if (in_.dispatch.ui_idle()) in_.overlays.battery_status(in_.layers.front());
    in_.alerts.alerts_draw(in_.layers.front(), false);
    in_.compose.flatten();
}

void CommonFrameSteps::black_bottom_rows() {
    Pixel* f = in_.layers.front();
    gfx_hline(f, kDisplayWidth, kDisplayHeight, 0, kDisplayWidth - 1, kDisplayHeight - 1, kBlack);
    gfx_hline(f, kDisplayWidth, kDisplayHeight, 0, kDisplayWidth - 1, kDisplayHeight - 2, kBlack);
}

// The field editor's labels with the page indicator, the setup menu's, then the transponder's.
void CommonFrameSteps::editor_labels() {
    in_.overlays.soft_key_labels(in_.layers.front(), in_.layers.back());
    in_.menu.menu_soft_keys(in_.layers.front());
    in_.xpdr.soft_keys(in_.layers.front());
    in_.obs.key_label(in_.layers.front());
    in_.brightness.brightness_soft_keys(in_.layers.front());
    in_.air_instruments.recall_std_label();
}

void CommonFrameSteps::bottom_bar() {
    in_.compose.bottom_bar();
}

void CommonFrameSteps::flatten() {
    in_.compose.flatten();
}

// Shown only while the attitude health condition fails or the demo runs.
void CommonFrameSteps::config_qr() {
    const bool shown = !in_.hw.hw_ahrs_healthy() || in_.flight.demo_active();
    in_.config_qr.draw(in_.layers.front(), shown);
}

}  // namespace orbis
