/*
 * Composes one frame of the heading page by running its parts in a fixed order over the shared
 * front and back layers, from the layout's style up to the fields and prompt.
 */
#include "pages/heading/heading_frame.h"

#include "gfx/layers.h"
#include "nav/cdi_bar.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_page.h"
#include "ui/deviation_indicator.h"
#include "ui/prompt_box.h"

namespace orbis {

void HeadingFrame::page_frame(int) {
    FrameSteps& steps = c_.steps;
    Layers& layers = c_.layers;
    c_.heading.apply_layout_style();
    c_.heading.heading_page_frame(layers.front(), layers.back());
    c_.steps.bottom_bar();
    c_.heading.soft_keys(layers.front());
    c_.steps.flatten();
    // The HSI style draws its vertical deviation itself, in hsi_course, so here only the arc adds
    // it.
    if (c_.heading.style() == HEADING_STYLE_ARC) {
        c_.cdi_bar.cdi_bar_draw(layers.front(), layers.back());
        c_.vdi.vdev_draw(layers.front());
    }
    steps.black_bottom_rows();
    steps.overlay_list();
    c_.fields.render_fields();
    c_.prompt.draw(layers.front());
    steps.editor_labels();
    steps.config_qr();
    steps.tail();
}

}  // namespace orbis
