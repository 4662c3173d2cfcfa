#pragma once

#include <cstdarg>
#include <cstddef>

namespace orbis {

// Bounded printf-style formatting for the setup and information screens.
//
// Conversions: b (base 2), c, d, e, f, g, o, p, s, u, x, X. Flags '-', '+', '0', ' ' and '#'
// (the last two as in C: a blank before non-negative signed values; 0b/0/0x prefixes and
// forced decimal points). Width and precision may be '*' (a negative '*' width left-justifies,
// a negative '*' precision counts as none). Length modifiers h, hh, l and ll. Integer
// precision is a minimum digit count; e/f/g default to precision 6 and agree with C's output,
// with the precision limited to 60. %s of a null pointer prints "(null)"; %p prints 0x and
// lower-case hex. Any other conversion character (including '%') is printed as itself and
// consumes no argument.
//
// Each line feed produced is written as carriage return plus line feed; widths count it as one
// character. Output stops at the first character (or CR LF pair) that would not fit in
// size - 1 characters, so a pair is never split. When size > 0 the result is NUL-terminated.
// Returns the number of characters written, excluding the NUL.
//
// Deliberately not declared printf-like: compilers reject %b in checked formats.
int text_format(char* out, std::size_t size, const char* fmt, ...);
int text_vformat(char* out, std::size_t size, const char* fmt, std::va_list args);

}  // namespace orbis
