#include "nav/cdi_frame.h"

#include "core/instrument.h"
#include "gfx/layers.h"
#include "nav/cdi_page.h"
#include "pages/fields/fields.h"
#include "ui/brightness.h"
#include "ui/compose.h"
#include "ui/page_frames.h"
#include "ui/prompt_box.h"

namespace orbis {

// The page's own output before the common one is left out: the common output replaces it.
void CourseDeviationFrame::page_frame(int) {
    FrameSteps& steps = in_.frame_steps;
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
