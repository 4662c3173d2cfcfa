#pragma once

// The system screens: X(number, name, upper text). Screens not listed show the power-down
// text with an 8 s countdown.
#define ORBIS_SCREENS(X)                         \
    X(0, SCREEN_SPLASH, SCREEN_TEXT_SPLASH)      \
    X(1, SCREEN_POWER_DOWN, SCREEN_TEXT_POWER)   \
    X(2, SCREEN_STORED_DATA, SCREEN_TEXT_SPLASH) \
    X(3, SCREEN_POWER_DOWN_3, SCREEN_TEXT_POWER) \
    X(4, SCREEN_POWER_DOWN_4, SCREEN_TEXT_POWER) \
    X(5, SCREEN_POWER_DOWN_5, SCREEN_TEXT_POWER) \
    X(6, SCREEN_VALUE_CHECK, SCREEN_TEXT_SPLASH) \
    X(7, SCREEN_UPGRADE, SCREEN_TEXT_SPLASH)     \
    X(8, SCREEN_DOWNGRADE, SCREEN_TEXT_SPLASH)   \
    X(9, SCREEN_WAIT, SCREEN_TEXT_WAIT)          \
    X(10, SCREEN_SERVICE, SCREEN_TEXT_SPLASH)
