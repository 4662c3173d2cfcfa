#include "ui/page_frames.h"

#include "core/instrument.h"
#include "gfx/primitives.h"

namespace orbis {
namespace {

constexpr Pixel kBlack = 0xFF000000;

}  // namespace

void FrameSteps::overlay_list() {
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

void FrameSteps::tail() {
    if (in_.dispatch.ui_idle()) in_.overlays.battery_status(in_.layers.front());
    in_.alerts.alerts_draw(in_.layers.front(), false);
    in_.compose.flatten();
}

void FrameSteps::black_bottom_rows() {
    Pixel* f = in_.layers.front();
    gfx_hline(f, kDisplayWidth, kDisplayHeight, 0, kDisplayWidth - 1, kDisplayHeight - 1, kBlack);
    gfx_hline(f, kDisplayWidth, kDisplayHeight, 0, kDisplayWidth - 1, kDisplayHeight - 2, kBlack);
}

// The field editor's labels with the page indicator, the setup menu's, then the transponder's.
void FrameSteps::editor_labels() {
    in_.overlays.soft_key_labels(in_.layers.front(), in_.layers.back());
    in_.menu.menu_soft_keys(in_.layers.front());
    in_.xpdr.soft_keys(in_.layers.front());
    in_.obs.key_label(in_.layers.front());
    in_.brightness.brightness_soft_keys(in_.layers.front());
    in_.air_instruments.recall_std_label();
}

// Shown only while the attitude health condition fails or the demo runs.
void FrameSteps::config_qr() {
    const bool shown = !in_.hw.hw_ahrs_healthy() || in_.flight.demo_active();
    in_.config_qr.draw(in_.layers.front(), shown);
}

void HeadingFrame::page_frame(int) {
    FrameSteps steps(in_);
    in_.heading.apply_layout_style();
    in_.heading.heading_page_frame(in_.layers.front(), in_.layers.back());
    in_.compose.bottom_bar();
    in_.heading.soft_keys(in_.layers.front());
    in_.compose.flatten();
    if (in_.heading.style() == HEADING_STYLE_ARC) {
        in_.cdi_bar.cdi_bar_draw(in_.layers.front(), in_.layers.back());
        in_.vdi.vdev_draw(in_.layers.front());
    }
    steps.black_bottom_rows();
    steps.overlay_list();
    in_.fields.render_fields();
    in_.prompt.draw(in_.layers.front());
    steps.editor_labels();
    steps.config_qr();
    steps.tail();
}

void TrafficFrame::page_frame(int) {
    FrameSteps steps(in_);
    FieldContext& ctx = in_.fields.context_mut();
    ctx.heading_display_present = true;
    ctx.heading_bug_shown = false;
    in_.traffic_page.draw(in_.layers.front(), in_.layers.back());
    in_.compose.bottom_bar();
    in_.prompt.clear_texts();
    in_.traffic_page.menu_draw();
    in_.brightness.brightness_draw();
    in_.bug.bug_popup();
    in_.ap.ap_show();
    in_.heading.dg_adjust_prompt();
    in_.nav_source.prompt();
    in_.prompt.draw(in_.layers.front());
    in_.traffic_page.soft_keys(in_.layers.front());
    in_.brightness.brightness_soft_keys(in_.layers.front());
    steps.tail();
}

// The page's own output before the common one is left out: the common output replaces it.
void CourseDeviationFrame::page_frame(int) {
    FrameSteps steps(in_);
    in_.fields.render_fields();
    in_.cdi_page.cdi_page_draw(in_.layers.front(), in_.layers.back());
    steps.config_qr();
    in_.compose.bottom_bar();
    in_.brightness.brightness_draw();
    steps.overlay_list();
    in_.prompt.draw(in_.layers.front());
    in_.prompt.draw(in_.layers.front());
    steps.editor_labels();
    steps.tail();
}

}  // namespace orbis
