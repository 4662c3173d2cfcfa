#include "pages/traffic/traffic_frame.h"

#include "core/instrument.h"
#include "gfx/layers.h"
#include "nav/autopilot.h"
#include "nav/nav_source.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_page.h"
#include "pages/traffic/traffic_page.h"
#include "ui/brightness.h"
#include "ui/bug_editor.h"
#include "ui/compose.h"
#include "ui/page_frames.h"
#include "ui/prompt_box.h"

namespace orbis {

void TrafficFrame::page_frame(int) {
    FrameSteps& steps = in_.frame_steps;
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

}  // namespace orbis
