#include "ui/inactivity.h"

#include "core/instrument.h"

namespace orbis {

void Inactivity::inactivity_tick() {
    if (counter_ > 0) {
        --counter_;
        return;
    }
    // (The prompt box texts and message lines are cleared here.)
    in_.dispatch.exit_all_modes();
    in_.dispatch.seq_reset();
}

}  // namespace orbis
