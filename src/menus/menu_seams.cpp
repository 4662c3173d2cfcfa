#include "menus/menu_seams.h"

#include "hw/hardware.h"

namespace orbis {

// Up to 11; from step 4 straight to 7 when the sensor reports its own levelling angles.
void StandInMagnetometer::level_step() {
    if (level_state_ == 4 && hw_.hw_level_available()) {
        level_state_ = 7;
    } else if (level_state_ < 11) {
        ++level_state_;
    }
}

}  // namespace orbis
