#include "pages/attitude/ai_page.h"

#include <algorithm>
#include <array>

#include "alerts/alerts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "hw/hw_transponder.h"
#include "nav/autopilot.h"
#include "nav/cdi_bar.h"
#include "nav/nav_source.h"
#include "nav/obs.h"
#include "pages/attitude/air_instruments.h"
#include "pages/attitude/attitude_display.h"
#include "pages/attitude/page_overlays.h"
#include "pages/attitude/slip_indicator.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_page.h"
#include "settings/settings.h"
#include "ui/brightness.h"
#include "ui/deviation_indicator.h"
#include "ui/heading_bug.h"
#include "ui/prompt_box.h"
#include "xpdr/transponder.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr Pixel kBlack = 0xFF000000;
constexpr int kBottomBarTop = 213;
constexpr int kRollPointerX = 148;
constexpr int kRollPointerY = 30;

void composite_sprite(Pixel* layer, const Sprite& s, int x, int y) {
    if (s.pixels == nullptr) return;
    gfx_composite(layer, s.pixels, layer, kW, kH, x, y, s.width, s.height);
}

// The two rows under the EFIS page, one row repeated.
constexpr std::array<Pixel, kW> kBlackRow = [] {
    std::array<Pixel, kW> row{};
    row.fill(kBlack);
    return row;
}();

// A full-width sprite at row y as a band of the flattening sweep; the vignette and the bottom
// bars are full-width in the catalogue. An image that was not decoded is left out.
LayerBand band_of(const Sprite& s, int y) {
    if (s.pixels == nullptr || s.width != kW) return {};
    return {s.pixels, y, std::min(s.height, kH - y), kW};
}

}  // namespace

// The front is composited onto the back, the frame edges are drawn onto the front, and the
// front is flattened: one sweep. EFIS (and any unknown style) closes the bottom with two black
// rows; the others frame the round display with the vignette.
void AiPage::flatten_with_frame_edges(int style, bool transponder_page) {
    LayerBand bands[2];
    int count = 0;
    if (style != UI_STYLE_LEGACY && style != UI_STYLE_VINTAGE) {
        bands[count++] = {kBlackRow.data(), kH - 2, 2, 0};
    } else {
        LayerBand& ring = bands[count++] = band_of(c_.sprites.sprite(IMG_RING_BACKGROUND), 0);
        if (ring.image != nullptr && ring.rows == kH) {
            if (vignette_source_ != ring.image) {
                gfx_band_over_empty(ring, vignette_over_empty_.data());
                gfx_block_covers(vignette_over_empty_.data(), kH, vignette_cover_.data());
                vignette_source_ = ring.image;
                vignette_colours_made_ = false;
            }
            ring.over_empty = vignette_over_empty_.data();
            ring.over_empty_cover = vignette_cover_.data();
            vignette_over_colours(ring);
        }
        if (transponder_page)
            bands[count++] = band_of(c_.sprites.sprite(IMG_BOTTOM_BAR_AMBER), kBottomBarTop);
    }
    gfx_flatten_twice(c_.layers.back(), c_.layers.front(), bands, count);
}

void AiPage::vignette_over_colours(LayerBand& ring) {
    const AttitudeColours& c = c_.attitude.colours();
    const Pixel wanted[2] = {c.sky, c.ground};
    for (int k = 0; k < 2; ++k) {
        if (vignette_colours_made_ && vignette_colour_[k] == wanted[k]) continue;
        gfx_over_colour(ring, vignette_over_empty_.data(), wanted[k],
                        vignette_over_colour_[static_cast<std::size_t>(k)].data());
        vignette_colour_[k] = wanted[k];
    }
    vignette_colours_made_ = true;
    for (int k = 0; k < 2; ++k) {
        ring.over_colour[k] = vignette_over_colour_[static_cast<std::size_t>(k)].data();
        ring.colour[k] = vignette_colour_[k];
    }
}

// The transponder page shows the status page of a transponder on serial port 2.
void AiPage::bottom_panel(bool transponder_page) {
    if (transponder_page) {
        if (c_.xpdr_hw.hw_xpdr_fitted()) c_.xpdr.status_page(c_.layers.front());
        return;
    }
    composite_sprite(c_.layers.front(), c_.sprites.sprite(IMG_BOTTOM_BAR_AMBER), 0, kBottomBarTop);
}

// The open mode refills the prompt box.
void AiPage::mode_prompts() {
    c_.prompt.clear_texts();
    c_.fields.editor().prompt();
    c_.menu_draw();
    c_.air_instruments.baro_frame();
    c_.bug.bug_popup();
    c_.brightness.brightness_draw();
    c_.ap.ap_show();
    c_.air_instruments.alt_vs_frame();
    c_.heading.dg_adjust_prompt();
    c_.xpdr.editor_title();
    c_.nav_source.prompt();
    c_.obs.prompt();
}

void AiPage::bottom_labels() {
    c_.prompt.draw(c_.layers.front());
    c_.steps.editor_labels();
}

void AiPage::ai_page_frame(int style, bool transponder_page) {
    Pixel* f = c_.layers.front();
    Pixel* k = c_.layers.back();
    c_.attitude.draw_attitude(f, k);
    // The front is composited before and after the frame edges: it is not cleared between.
    flatten_with_frame_edges(style, transponder_page);
    c_.fields.render_fields();
    bottom_panel(transponder_page);
    mode_prompts();
    c_.slip.draw_slip(f, k);
    // The deviation bar carries the navigator's messages above its scale.
    if (!transponder_page) {
        c_.vdi.vdev_draw(f);
        c_.cdi_bar.cdi_bar_draw(f, k);
    }
    bottom_labels();
    composite_sprite(f, c_.sprites.sprite(IMG_ROLL_POINTER), kRollPointerX, kRollPointerY);
    if (!transponder_page) {
        c_.alerts.alerts_draw(f, true);
        c_.steps.config_qr();
    }
    c_.overlays.battery_status(f);
}

}  // namespace orbis
