#pragma once

// The calibration table's ids that the firmware uses, one row each: X(id, name, lowest,
// highest, one more value allowed outside them). Values are those the sensor processing and the
// setup menus write; SETTING_NONE means no value beyond the range. Ids not listed are not used
// and stay 0.
#define ORBIS_CALIBRATIONS(X)                                                     \
    X(0, CAL_ALT_TRIM_LO, -500, 500, SETTING_NONE)                                \
    X(1, CAL_MAG_OFFSET_X, INT32_MIN, INT32_MAX, SETTING_NONE)                    \
    X(2, CAL_MAG_OFFSET_Y, INT32_MIN, INT32_MAX, SETTING_NONE)                    \
    X(3, CAL_MAG_OFFSET_Z, INT32_MIN, INT32_MAX, SETTING_NONE)                    \
    X(4, CAL_MAG_SCALE_X, INT32_MIN, INT32_MAX, SETTING_NONE)                     \
    X(8, CAL_MAG_SCALE_Y, INT32_MIN, INT32_MAX, SETTING_NONE)                     \
    X(12, CAL_MAG_SCALE_Z, INT32_MIN, INT32_MAX, SETTING_NONE)                    \
    X(13, CAL_FLUXON_ORIENTATION, 0, 255, SETTING_NONE)                           \
    X(15, CAL_LEVEL_PITCH, -1800, 1800, SETTING_NONE)                             \
    X(16, CAL_LEVEL_ROLL, -1800, 1800, SETTING_NONE)                              \
    X(17, CAL_FLUXON_YAW, -150, 150, SETTING_NONE)                                \
    X(18, CAL_FLUXON_MOUNT_PITCH, -3600, 3600, SETTING_NONE)                      \
    X(19, CAL_FLUXON_MOUNT_ROLL, -3600, 3600, SETTING_NONE)                       \
    X(20, CAL_EARTH_FIELD, 0, 65535, SETTING_NONE)                                \
    X(21, CAL_EARTH_FIELD_ENTERED, 0, 255, SETTING_NONE)                          \
    X(22, CAL_FLUXON_OFFSET_X, INT32_MIN, INT32_MAX, SETTING_NONE)                \
    X(23, CAL_FLUXON_OFFSET_Y, INT32_MIN, INT32_MAX, SETTING_NONE)                \
    X(24, CAL_FLUXON_OFFSET_Z, INT32_MIN, INT32_MAX, SETTING_NONE)                \
    X(25, CAL_FLUXON_SCALE_X, INT32_MIN, INT32_MAX, SETTING_NONE)                 \
    X(26, CAL_FLUXON_SCALE_Y, INT32_MIN, INT32_MAX, SETTING_NONE)                 \
    X(27, CAL_FLUXON_SCALE_Z, INT32_MIN, INT32_MAX, SETTING_NONE)                 \
    X(28, CAL_ALT_TRIM_HI, -500, 500, 0x7FFFFFFF) /* unset until first entered */ \
    X(29, CAL_ALT_TRIM_LO_MEASURED, INT32_MIN, INT32_MAX, SETTING_NONE)           \
    X(30, CAL_ALT_TRIM_HI_MEASURED, INT32_MIN, INT32_MAX, SETTING_NONE)           \
    X(32, CAL_IAS_TRIM_LO, -100, 100, SETTING_NONE)                               \
    X(33, CAL_IAS_TRIM_HI, -100, 100, 0x7FFFFFFF)                                 \
    X(34, CAL_IAS_TRIM_LO_MEASURED, INT32_MIN, INT32_MAX, SETTING_NONE)           \
    X(35, CAL_IAS_TRIM_HI_MEASURED, INT32_MIN, INT32_MAX, SETTING_NONE)
