/*
 * At zero, every further tick again clears the prompt, modes and editor sequence.
 */
#include "ui/inactivity.h"

#include "core/instrument.h"

namespace orbis {

void Inactivity::inactivity_tick() {
    if (counter_ > 0) {
        --counter_;
        return;
    }
    in_.prompt.clear();
    in_.dispatch.exit_all_modes();
    in_.dispatch.seq_reset();
}

}  // namespace orbis
