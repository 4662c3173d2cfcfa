#pragma once

// The built-in image catalogue: X(number, name, asset file, width, height).
#define ORBIS_IMAGES(X)                                       \
    X(0, IMG_RING_BACKGROUND, "img_00.png", 320, 240)         \
    X(1, IMG_BANNER_AMBER, "img_01.png", 110, 30)             \
    X(2, IMG_BANNER_RED, "img_02.png", 110, 30)               \
    X(3, IMG_TAB_ALIGN, "img_03.png", 22, 110)                \
    X(4, IMG_AOA_1, "img_04.png", 26, 7)                      \
    X(5, IMG_AOA_10, "img_05.png", 33, 16)                    \
    X(6, IMG_AOA_2, "img_06.png", 27, 8)                      \
    X(7, IMG_AOA_3, "img_07.png", 28, 9)                      \
    X(8, IMG_AOA_4, "img_08.png", 29, 10)                     \
    X(9, IMG_AOA_5, "img_09.png", 30, 11)                     \
    X(10, IMG_AOA_6, "img_10.png", 30, 12)                    \
    X(11, IMG_AOA_7, "img_11.png", 31, 13)                    \
    X(12, IMG_AOA_8, "img_12.png", 32, 14)                    \
    X(13, IMG_AOA_9, "img_13.png", 33, 15)                    \
    X(14, IMG_SYMBOL_CIRCLE, "img_14.png", 20, 20)            \
    X(15, IMG_SYMBOL_SQUARE, "img_15.png", 20, 20)            \
    X(16, IMG_SYMBOL_TRIANGLE, "img_16.png", 20, 20)          \
    X(17, IMG_SYMBOL_CROSS, "img_17.png", 20, 20)             \
    X(18, IMG_BANK_MARK, "img_18.png", 14, 6)                 \
    X(19, IMG_BATTERY, "img_19.png", 39, 18)                  \
    X(20, IMG_ALT_PANEL, "img_20.png", 73, 33)                \
    X(21, IMG_ALT_PANEL_POINTER, "img_21.png", 73, 33)        \
    X(22, IMG_FIELD_PANEL_CYAN, "img_22.png", 55, 60)         \
    X(23, IMG_TARGET_CHEVRON, "img_23.png", 16, 16)           \
    X(24, IMG_TREND_ARROW, "img_24.png", 8, 12)               \
    X(25, IMG_TARGET_DIAMOND, "img_25.png", 16, 16)           \
    X(26, IMG_TARGET_CHEVRON_FILLED, "img_26.png", 16, 16)    \
    X(27, IMG_TARGET_DIAMOND_FILLED, "img_27.png", 16, 16)    \
    X(28, IMG_BOTTOM_BAR_AMBER, "img_28.png", 320, 25)        \
    X(29, IMG_BOTTOM_BAR, "img_29.png", 320, 25)              \
    X(30, IMG_TRIANGLE_GREEN, "img_30.png", 20, 10)           \
    X(31, IMG_TRIANGLE_MAGENTA, "img_31.png", 20, 10)         \
    X(32, IMG_KEY_SHAPE, "img_32.png", 44, 25)                \
    X(33, IMG_DEVIATION_SCALE, "img_33.png", 100, 15)         \
    X(34, IMG_DEVIATION_RETICLE, "img_34.png", 150, 150)      \
    X(35, IMG_EXTERNAL_POWER, "img_35.png", 8, 13)            \
    X(36, IMG_LABEL_DG, "img_36.png", 19, 7)                  \
    X(37, IMG_SMALL_PANEL, "img_37.png", 45, 20)              \
    X(38, IMG_G_POINTER, "img_38.png", 15, 15)                \
    X(39, IMG_G_POINTER_AMBER, "img_39.png", 15, 15)          \
    X(40, IMG_G_POINTER_RED, "img_40.png", 15, 15)            \
    X(41, IMG_LABEL_GPS, "img_41.png", 22, 7)                 \
    X(42, IMG_VDI_DIAMOND, "img_42.png", 14, 14)              \
    X(43, IMG_VDI_CHEVRON, "img_43.png", 16, 9)               \
    X(44, IMG_HEADING_BUG, "img_44.png", 30, 16)              \
    X(45, IMG_LABEL_HDG, "img_45.png", 25, 7)                 \
    X(46, IMG_HEADING_BUG_OUTLINE, "img_46.png", 30, 16)      \
    X(47, IMG_READOUT_BOX, "img_47.png", 53, 33)              \
    X(48, IMG_ARC_PANEL_LEFT, "img_48.png", 78, 133)          \
    X(49, IMG_BLACK_CORNER, "img_49.png", 27, 23)             \
    X(50, IMG_TAB_MAG_CAL, "img_50.png", 22, 110)             \
    X(51, IMG_PROMPT_BOX, "img_51.png", 132, 40)              \
    X(52, IMG_TAB_NO_AP, "img_52.png", 22, 110)               \
    X(53, IMG_TAB_NO_MAG, "img_53.png", 22, 110)              \
    X(54, IMG_FIELD_PANEL_CORNERS, "img_54.png", 55, 45)      \
    X(55, IMG_ON_BATTERY, "img_55.png", 69, 18)               \
    X(56, IMG_AIRCRAFT_SYMBOL, "img_56.png", 134, 24)         \
    X(57, IMG_OWNSHIP, "img_57.png", 40, 40)                  \
    X(58, IMG_OWNSHIP_VINTAGE, "img_58.png", 40, 40)          \
    X(59, IMG_ARC_PANEL_RIGHT, "img_59.png", 69, 132)         \
    X(60, IMG_ROLL_POINTER, "img_60.png", 25, 22)             \
    X(61, IMG_SLIP_BACKGROUND, "img_61.png", 100, 25)         \
    X(62, IMG_SLIP_BALL, "img_62.png", 16, 20)                \
    X(63, IMG_SLIP_BALL_HALF, "img_63.png", 16, 20)           \
    X(64, IMG_SLIP_LINE, "img_64.png", 2, 16)                 \
    X(65, IMG_SPLASH, "img_65.png", 184, 76)                  \
    X(66, IMG_MAGENTA_POINTER, "img_66.png", 10, 15)          \
    X(67, IMG_LABEL_TRK, "img_67.png", 22, 7)                 \
    X(68, IMG_MARKER_DOT, "img_68.png", 12, 12)               \
    X(69, IMG_MARKER_BAR, "img_69.png", 12, 12)               \
    X(70, IMG_SCALE_LINES, "img_70.png", 12, 12)              \
    X(71, IMG_MARKER_TRIANGLE, "img_71.png", 12, 12)          \
    X(72, IMG_VDI_SCALE, "img_72.png", 15, 100)               \
    X(73, IMG_AIRCRAFT_SYMBOL_VINTAGE, "img_73.png", 110, 17) \
    X(74, IMG_CHEVRON, "img_74.png", 16, 16)                  \
    X(75, IMG_POINTER_TRIANGLE, "img_75.png", 20, 10)         \
    X(76, IMG_BRACKET, "img_76.png", 8, 16)                   \
    X(77, IMG_WIND_ARROW, "img_77.png", 16, 21)               \
    X(78, IMG_STAR, "img_78.png", 16, 16)

// The stored four-bit bitmaps: X(name, asset file, width, rows).
#define ORBIS_BITMAPS(X)                                 \
    X(BMP_ROLL_TRIANGLE, "roll_triangle.bin", 32, 32)    \
    X(BMP_HEADING_TAPE_0, "heading_tape_0.bin", 360, 20) \
    X(BMP_HEADING_TAPE_1, "heading_tape_1.bin", 360, 20) \
    X(BMP_SILHOUETTE, "silhouette.bin", 128, 153)        \
    X(BMP_HSI_DOT, "hsi_dot.bin", 16, 16)                \
    X(BMP_POINTER_HEAD, "pointer_head.bin", 24, 24)      \
    X(BMP_DEVIATION_ARROW, "deviation_arrow.bin", 24, 24)
