#pragma once

// The ten built-in fonts: X(index, name, asset file, line height, strip width, characters).
#define ORBIS_FONTS(X)                                                                         \
    X(0, FONT_LCD_SMALL, "font_0.bin", 13, 308, "0123456789:.-ABCDEFGHIJKLMNOPQRSTUVWXYZ%nm+") \
    X(1, FONT_LCD_DIGITS, "font_1.bin", 17, 140, "0123456789+-.")                              \
    X(2, FONT_LCD_CAPS, "font_2.bin", 17, 312, "0123456789+-.ABCDEFGHIJKLMNOPQRSTUVWXYZ")      \
    X(3, FONT_LCD_MEDIUM, "font_3.bin", 21, 212, "0123456789+-.")                              \
    X(4, FONT_LCD_LARGE, "font_4.bin", 29, 324, "0123456789+,-./dkn:cf")                       \
    X(5, FONT_TEXT_SMALL, "font_5.bin", 14, 588,                                               \
      "!\"#$%&'()*+,-./"                                                                       \
      "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~")      \
    X(6, FONT_TEXT_MEDIUM, "font_6.bin", 18, 756,                                              \
      "!\"#$%&'()*+,-./"                                                                       \
      "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{}|~")      \
    X(7, FONT_READOUT_SMALL, "font_7.bin", 20, 224, "0123456789+,-.tdkn:cf")                   \
    X(8, FONT_READOUT_MEDIUM, "font_8.bin", 23, 256, "0123456789+,-./dkn:cf")                  \
    X(9, FONT_READOUT_LARGE, "font_9.bin", 29, 324, "0123456789+,-./dkn:cf")

// Font by nominal size: X(size, with UI FONT = 1, with any other UI FONT).
#define ORBIS_FONT_SIZES(X) \
    X(10, 0, 5)             \
    X(14, 2, 6)             \
    X(17, 2, 7)             \
    X(20, 3, 8)             \
    X(25, 4, 9)
