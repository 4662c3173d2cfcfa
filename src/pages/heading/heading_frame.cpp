#include "pages/heading/heading_frame.h"

#include "core/instrument.h"
#include "gfx/layers.h"
#include "nav/cdi_bar.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_page.h"
#include "ui/compose.h"
#include "ui/page_frames.h"
#include "ui/prompt_box.h"
#include "ui/vdi.h"

namespace orbis {

void HeadingFrame::page_frame(int) {
    FrameSteps& steps = in_.frame_steps;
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

}  // namespace orbis
