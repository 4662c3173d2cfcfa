#pragma once

#include <array>

namespace orbis {

// The squawk code as the editor keeps it: four characters '0'..'7', most significant first.
using SquawkDigits = std::array<char, 4>;
// The flight identification: eight characters from '0'..'9', ' ' and 'A'..'Z'.
inline constexpr int kFlightIdLength = 8;
using FlightId = std::array<char, kFlightIdLength>;

// The number whose decimal digits are the octal digits (1200 for 1200).
int squawk_number(const SquawkDigits& digits);
// The number's four decimal digits into the characters. A number outside 0..7777 or with an 8 or
// a 9 among its digits is refused (false) and leaves the characters as they were.
bool squawk_load(int number, SquawkDigits& digits);
// True for a number squawk_load takes: a code the transponder can have.
bool squawk_valid(int number);

// One knob detent on a code digit: '7' + 1 gives '0', '0' - 1 gives '7'.
char squawk_digit_step(char digit, int direction);
// One knob detent on a flight-identification character, round the order '0'..'9', ' ',
// 'A'..'Z'. A character outside that order steps to '0' (up) or 'Z' (down).
char flight_id_char_step(char c, int direction);

// Every blank removed: the others close up to the left and the rest is blank-filled.
void flight_id_normalise(FlightId& id);
void flight_id_clear(FlightId& id);

}  // namespace orbis
