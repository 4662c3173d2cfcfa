#pragma once

// The settings of the store, one row each: X(id, name, power-on default, factory reset value,
// lowest, highest, one more value allowed outside them). A reset value of SETTING_KEEP means
// factory reset leaves the setting alone; SETTING_NONE means no value beyond the range. The
// range holds every value the firmware writes or reads with a meaning (the menus' bounds, the
// off values). Ids not listed start at 0; those inside the factory-reset ranges are reset to 0
// (see settings.cpp).
#define ORBIS_SETTINGS(X)                                                      \
    X(0, CFG_MARKER_A, 27, 27, 0, 255, SETTING_NONE)                           \
    X(1, CFG_MARKER_B, 69, 69, 0, 255, SETTING_NONE)                           \
    X(2, CFG_FIELD_SET, 0, 0, 0, 3, SETTING_NONE)                              \
    X(3, CFG_INITIAL_BUG, 0, 0, 0, 360, SETTING_NONE)                          \
    X(5, CFG_ALT_BUG, 5000, 5000, 0, 25000, 0xFFFF)                            \
    X(6, CFG_DEMO_MODE, 85, 0, 0, 255, SETTING_NONE)                           \
    X(7, CFG_SERIAL_2, 1, 0, 0, 4, SETTING_NONE)                               \
    X(8, CFG_IAS_VMC, 60, 0, 0, 555, SETTING_NONE)                             \
    X(9, CFG_TRAFFIC_A, 0, SETTING_KEEP, 0, 1, SETTING_NONE)                   \
    X(10, CFG_TRAFFIC_B, 0, 0, 0, 4, SETTING_NONE)                             \
    X(11, CFG_IAS_VYSE, 90, 0, 0, 555, SETTING_NONE)                           \
    X(12, CFG_UNIT_FUNCTION, 0, 0, 0, 5, SETTING_NONE)                         \
    X(13, CFG_FUNCTION_LOCK, 0, 0, 0, 1, SETTING_NONE)                         \
    X(14, CFG_PITCH_TRIM, 0, 0, -27, 27, SETTING_NONE)                         \
    X(15, CFG_ROLL_TRIM, 0, 0, -50, 50, SETTING_NONE)                          \
    X(16, CFG_SLIP_TRIM, 0, 0, -50, 50, SETTING_NONE)                          \
    X(17, CFG_OAT_TRIM, 0, 0, -200, 200, SETTING_NONE)                         \
    X(19, CFG_IAS_VSO, 50, 50, 0, 555, SETTING_NONE)                           \
    X(20, CFG_IAS_VS1, 60, 60, 0, 555, SETTING_NONE)                           \
    X(21, CFG_IAS_VFE, 100, 100, 0, 555, SETTING_NONE)                         \
    X(22, CFG_IAS_VNO, 150, 150, 0, 555, SETTING_NONE)                         \
    X(23, CFG_IAS_VNE, 175, 175, 0, 555, SETTING_NONE)                         \
    X(25, CFG_IAS_UNITS, 0, 0, 0, 2, SETTING_NONE)                             \
    X(26, CFG_BARO_UNITS, 0, 0, 0, 2, SETTING_NONE)                            \
    X(27, CFG_TEMP_UNITS, 0, 0, 0, 1, SETTING_NONE)                            \
    X(28, CFG_SERIAL_1, 5, 1, 0, 5, SETTING_NONE)                              \
    X(29, CFG_UI_STYLE, 0, 0, 0, 2, SETTING_NONE)                              \
    X(30, CFG_UI_FONT, 0, 0, 0, 1, SETTING_NONE)                               \
    X(31, CFG_AUDIO_VOL, 5, 10, 0, 10, SETTING_NONE)                           \
    X(32, CFG_AOA_ALERT, 0, 1, 0, 1, SETTING_NONE)                             \
    X(33, CFG_AOA_HIGH_LIM, 150, 150, -100, 300, SETTING_NONE)                 \
    X(34, CFG_AOA_LOW_LIM, 0, 0, -100, 280, SETTING_NONE)                      \
    X(35, CFG_G_ALERT, 0, 1, 0, 1, SETTING_NONE)                               \
    X(36, CFG_G_POS_LIM, 2, 2, 0, 8, SETTING_NONE)                             \
    X(37, CFG_G_NEG_LIM, -2, -2, -8, 0, SETTING_NONE)                          \
    X(38, CFG_ROLL_ALERT, 0, 1, 0, 1, SETTING_NONE)                            \
    X(39, CFG_ROLL_LIM, 35, 45, 0, 80, SETTING_NONE)                           \
    X(40, CFG_TRAK_STAB, 1, 1, 0, 1, SETTING_NONE)                             \
    X(42, CFG_NAV_IDENT, 0, SETTING_KEEP, 0, 0xFFFFFF, SETTING_NONE)           \
    X(43, CFG_AID_MODE, 1, SETTING_KEEP, 0, 3, SETTING_NONE)                   \
    X(56, CFG_SERIAL_3, 1, SETTING_KEEP, 0, 3, SETTING_NONE)                   \
    X(57, CFG_AOA_FUNC, 0, SETTING_KEEP, 0, 1, SETTING_NONE)                   \
    X(59, CFG_SERIAL_4, 1, SETTING_KEEP, 0, 1, SETTING_NONE)                   \
    X(65, CFG_MARKER_C, 533, SETTING_KEEP, INT32_MIN, INT32_MAX, SETTING_NONE) \
    X(77, CFG_GPS_NAV_SRC, 1, 1, 0, 2, SETTING_NONE)                           \
    X(78, CFG_TAS_UNITS, 0, 0, 0, 2, SETTING_NONE)                             \
    X(79, CFG_AP_STATE, 0, SETTING_KEEP, 0, 6, SETTING_NONE)                   \
    X(80, CFG_SPD_ASST, 0, SETTING_KEEP, 0, 1, SETTING_NONE)                   \
    X(81, CFG_HELMBOX_CFG, 0, SETTING_KEEP, 0, 1, SETTING_NONE)                \
    X(82, CFG_HELMBOX_THRU, 0, SETTING_KEEP, 0, 1, SETTING_NONE)               \
    X(83, CFG_STATE_SYNC_BITS, 0, SETTING_KEEP, 0, 1023, SETTING_NONE)         \
    X(84, CFG_STATE_SYNC, 0, SETTING_KEEP, 0, 2, SETTING_NONE)                 \
    X(85, CFG_COURSE_DEV, 1, SETTING_KEEP, 0, 1, SETTING_NONE)                 \
    X(86, CFG_GLIDESLOPE, 1, SETTING_KEEP, 0, 1, SETTING_NONE)                 \
    X(87, CFG_GPSS_GAIN, 10, SETTING_KEEP, 0, 30, SETTING_NONE)                \
    X(88, CFG_MIN_VOLT, 120, SETTING_KEEP, 0, 320, SETTING_NONE)               \
    X(89, CFG_MAX_VOLT, 150, SETTING_KEEP, 0, 320, SETTING_NONE)               \
    X(90, CFG_AI_PAGES, 3, SETTING_KEEP, 0, 3, SETTING_NONE)                   \
    X(91, CFG_DG_PAGES, 3, SETTING_KEEP, 0, 3, SETTING_NONE)                   \
    X(92, CFG_MFD_PAGES, 1, SETTING_KEEP, 0, 1, SETTING_NONE)                  \
    X(93, CFG_CDI_PAGES, 2, SETTING_KEEP, 0, 2, SETTING_NONE)                  \
    X(94, CFG_TRAFFIC_C, 1, SETTING_KEEP, 0, 1, SETTING_NONE)                  \
    X(95, CFG_TURN_COORD, 1, SETTING_KEEP, 0, 2, SETTING_NONE)                 \
    X(97, CFG_WIND_UNITS, 0, SETTING_KEEP, 0, 2, SETTING_NONE)                 \
    X(98, CFG_TRAFFIC_D, 1, SETTING_KEEP, 0, 1, SETTING_NONE)                  \
    X(99, CFG_WIRELESS_GPS, 1, SETTING_KEEP, 0, 1, SETTING_NONE)
