/*
 * Carries out the drawing steps that page frames have in common by handing each one to the
 * subsystems referred to in c_. Labels, QR code, battery status and alerts are given the front
 * layer, and tail() then has the composer flatten the layers, so a page frame calls it after its
 * other steps. No state of its own changes here: what is visible is asked afresh at each call.
 */
#include "ui/page_frames.h"

#include "alerts/alerts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "hw/hw_attitude.h"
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
#include "ui/prompt_box.h"
#include "ui/ui_status.h"
#include "xpdr/transponder.h"

namespace orbis {
namespace {

constexpr Pixel kBlack = 0xFF000000;

}  // namespace

void CommonFrameSteps::overlay_list() {
    // Has to come first: it wipes the last frame's title, value, arrows and cursor, so a mode that
    // has closed leaves nothing behind. The message lines stay.
    c_.prompt.clear_texts();
    c_.fields.editor().prompt();
    c_.menu.menu_draw();
    c_.bug.bug_popup();
    c_.obs.prompt();
    c_.ap.ap_show();
    c_.air_instruments.baro_frame();
    c_.brightness.brightness_draw();
    c_.air_instruments.alt_vs_frame();
    c_.heading.dg_adjust_prompt();
    c_.xpdr.editor_title();
    c_.nav_source.prompt();
}

void CommonFrameSteps::tail() {
    if (c_.dispatch.ui_idle()) c_.overlays.battery_status(c_.layers.front());
    // Drawn after the battery status and before flatten(), so that the flattened picture includes
    // both.
    c_.alerts.alerts_draw(c_.layers.front(), false);
    c_.compose.flatten();
}

void CommonFrameSteps::black_bottom_rows() {
    Pixel* f = c_.layers.front();
    gfx_hline(f, kDisplayWidth, kDisplayHeight, 0, kDisplayWidth - 1, kDisplayHeight - 1, kBlack);
    gfx_hline(f, kDisplayWidth, kDisplayHeight, 0, kDisplayWidth - 1, kDisplayHeight - 2, kBlack);
}

// The field editor's labels with the page indicator, the setup menu's, then the transponder's.
void CommonFrameSteps::editor_labels() {
    c_.overlays.soft_key_labels(c_.layers.front(), c_.layers.back());
    c_.menu.menu_soft_keys(c_.layers.front());
    c_.xpdr.soft_keys(c_.layers.front());
    c_.obs.key_label(c_.layers.front());
    c_.brightness.brightness_soft_keys(c_.layers.front());
    c_.air_instruments.recall_std_label();
}

void CommonFrameSteps::bottom_bar() {
    c_.compose.bottom_bar();
}

void CommonFrameSteps::flatten() {
    c_.compose.flatten();
}

// Shown only while the attitude health condition fails or the demo runs.
void CommonFrameSteps::config_qr() {
    // Called in either case; the flag tells draw() whether the code is wanted.
    const bool shown = !c_.attitude_hw.hw_ahrs_healthy() || c_.flight.demo_active();
    c_.config_qr.draw(c_.layers.front(), shown);
}

}  // namespace orbis
