/*
 * Draws one frame of the traffic page by running its parts in a fixed order, front layer last; the
 * style argument is ignored.
 */
#include "pages/traffic/traffic_frame.h"

#include "gfx/layers.h"
#include "nav/autopilot.h"
#include "nav/nav_source.h"
#include "pages/fields/field_context.h"
#include "pages/heading/heading_page.h"
#include "pages/traffic/traffic_page.h"
#include "ui/brightness.h"
#include "ui/heading_bug.h"
#include "ui/prompt_box.h"

namespace orbis {

void TrafficFrame::page_frame(int) {
    FieldContext& ctx = c_.fields;
    ctx.heading_display_present = true;
    ctx.heading_bug_shown = false;
    Pixel* front = c_.layers.front();
    c_.traffic_page.draw(front, c_.layers.back());
    c_.steps.bottom_bar();
    // Emptied before the menu fills it and drawn after the last prompt call, so one box carries
    // whatever this frame put in.
    c_.prompt.clear_texts();
    c_.traffic_page.menu_draw();
    c_.brightness.brightness_draw();
    c_.bug.bug_popup();
    c_.ap.ap_show();
    c_.heading.dg_adjust_prompt();
    c_.nav_source.prompt();
    c_.prompt.draw(front);
    c_.traffic_page.soft_keys(front);
    c_.brightness.brightness_soft_keys(front);
    c_.steps.tail();
}

}  // namespace orbis
