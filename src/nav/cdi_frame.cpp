#include "nav/cdi_frame.h"

#include "gfx/layers.h"
#include "nav/cdi_page.h"
#include "pages/fields/fields.h"
#include "ui/brightness.h"
#include "ui/prompt_box.h"

namespace orbis {

// The page's own output before the common one is left out: the common output replaces it.
void CourseDeviationFrame::page_frame(int) {
    FrameSteps& steps = c_.steps;
    Pixel* front = c_.layers.front();
    c_.fields.render_fields();
    c_.cdi_page.cdi_page_draw(front, c_.layers.back());
    steps.config_qr();
    c_.steps.bottom_bar();
    c_.brightness.brightness_draw();
    steps.overlay_list();
    c_.prompt.draw(front);
    c_.prompt.draw(front);
    steps.editor_labels();
    steps.tail();
}

}  // namespace orbis
