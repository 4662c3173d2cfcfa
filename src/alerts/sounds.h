#pragma once

namespace orbis {

// The tones of the audio output, one row each: X(number, name).
#define ORBIS_SOUNDS(X)       \
    X(0, SOUND_G_WARNING)     \
    X(1, SOUND_G_CAUTION_2)   \
    X(2, SOUND_G_CAUTION_1)   \
    X(3, SOUND_AOA_WARNING)   \
    X(4, SOUND_AOA_CAUTION_2) \
    X(5, SOUND_AOA_CAUTION_1) \
    X(6, SOUND_BANK)          \
    X(7, SOUND_CHK_ATTITUDE)  \
    X(8, SOUND_C_MONOXIDE)    \
    X(9, SOUND_ALTITUDE)

enum SoundId : int {
    SOUND_NONE = -1,
#define ORBIS_SOUND_ENUM(number, name) name = number,
    ORBIS_SOUNDS(ORBIS_SOUND_ENUM)
#undef ORBIS_SOUND_ENUM
};

// What a tone request asks of the audio output.
enum SoundCommand : int { SOUND_STOP = 0, SOUND_PLAY_ONCE = 1, SOUND_START = 2 };

}  // namespace orbis
