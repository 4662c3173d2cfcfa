#include "ui/inactivity.h"

#include "ui/dispatcher.h"
#include "ui/prompt_box.h"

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
