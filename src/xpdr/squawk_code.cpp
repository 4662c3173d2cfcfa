/*
 * Converts squawk codes between four characters and a number that reads the same in decimal, and
 * steps or tidies the characters of codes and flight identifications. It works on the caller's
 * data and keeps no state.
 */
#include "xpdr/squawk_code.h"

#include <string_view>

namespace orbis {
namespace {

constexpr int kDigits = 4;
constexpr int kHighestCode = 7777;
constexpr char kHighestDigit = '7';
constexpr std::string_view kFlightIdOrder = "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

int squawk_number(const SquawkDigits& digits) {
    int n = 0;
    for (char d : digits)
        n = n * 10 + (d - '0');
    return n;
}

bool squawk_valid(int number) {
    if (number < 0 || number > kHighestCode) return false;
    // Digits are taken from the right: 1280 passes its 0 and fails at the 8. Zero skips the loop
    // and is valid.
    for (int n = number; n != 0; n /= 10) {
        if (n % 10 > kHighestDigit - '0') return false;
    }
    return true;
}

bool squawk_load(int number, SquawkDigits& digits) {
    if (!squawk_valid(number)) return false;
    // Filling from the right gives short numbers leading zeros: 21 becomes 0021.
    for (int i = kDigits - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + number % 10);
        number /= 10;
    }
    return true;
}

char squawk_digit_step(char digit, int direction) {
    if (direction > 0) return digit >= kHighestDigit || digit < '0' ? '0' : digit + 1;
    return digit <= '0' || digit > kHighestDigit ? kHighestDigit : digit - 1;
}

char flight_id_char_step(char c, int direction) {
    const auto count = static_cast<int>(kFlightIdOrder.size());
    const std::size_t found = kFlightIdOrder.find(c);
    if (found == std::string_view::npos)
        return direction > 0 ? kFlightIdOrder.front() : kFlightIdOrder.back();
    // Adding count - 1 steps back without a negative remainder: from '0', (0 + 36) % 37 lands on
    // 'Z'.
    const int step = direction > 0 ? 1 : count - 1;
    return kFlightIdOrder[(static_cast<int>(found) + step) % count];
}

void flight_id_normalise(FlightId& id) {
    int out = 0;
    for (char c : id) {
        if (c != ' ') id[out++] = c;
    }
    while (out < kFlightIdLength)
        id[out++] = ' ';
}

void flight_id_clear(FlightId& id) {
    id.fill(' ');
}

}  // namespace orbis
