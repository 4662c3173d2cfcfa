/*
 * Counts down once a second; at 0 each further tick closes everything again until a reset.
 */
#include "ui/inactivity.h"

#include "ui/prompt_box.h"
#include "ui/ui_status.h"

namespace orbis {

void Inactivity::inactivity_tick() {
    if (counter_ > 0) {
        --counter_;
        return;
    }
    prompt_.clear();
    dispatch_.exit_all_modes();
    dispatch_.seq_reset();
}

}  // namespace orbis
