/*
 * Expands one row list twice, into the alert numbers and into an array of tones indexed by those
 * numbers, so a row added once reaches both.
 */
#pragma once

#include "alerts/sounds.h"

namespace orbis {

// The alerts, one row each: X(number, name, sound). The number is the one the link and the
// acknowledgement use.
#define ORBIS_ALERTS(X)                            \
    X(0, ALERT_G_CAUTION_1, SOUND_G_CAUTION_1)     \
    X(1, ALERT_G_CAUTION_2, SOUND_G_CAUTION_2)     \
    X(2, ALERT_G_WARNING, SOUND_G_WARNING)         \
    X(3, ALERT_AOA_CAUTION_1, SOUND_AOA_CAUTION_1) \
    X(4, ALERT_AOA_CAUTION_2, SOUND_AOA_CAUTION_2) \
    X(5, ALERT_AOA_WARNING, SOUND_AOA_WARNING)     \
    X(6, ALERT_BANK_LEFT, SOUND_BANK)              \
    X(7, ALERT_BANK_RIGHT, SOUND_BANK)             \
    X(8, ALERT_C_MONOXIDE, SOUND_C_MONOXIDE)       \
    X(9, ALERT_CHK_ATTITUDE, SOUND_CHK_ATTITUDE)   \
    X(10, ALERT_DEMO, SOUND_NONE)                  \
    X(11, ALERT_NEW_WIRELESS_GPS, SOUND_NONE)

// ALERT_COUNT is one more than the last row's number, here 12, so the highest number must stay
// last.
enum AlertId : int {
#define ORBIS_ALERT_ENUM(number, name, sound) name = number,
    ORBIS_ALERTS(ORBIS_ALERT_ENUM)
#undef ORBIS_ALERT_ENUM
        ALERT_COUNT
};

// Filled by row position: row k must carry number k, or an alert gets another one's tone.
inline constexpr SoundId kAlertSound[ALERT_COUNT] = {
#define ORBIS_ALERT_SOUND(number, name, sound) sound,
    ORBIS_ALERTS(ORBIS_ALERT_SOUND)
#undef ORBIS_ALERT_SOUND
};

}  // namespace orbis
