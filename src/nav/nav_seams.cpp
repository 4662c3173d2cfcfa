/*
 * Converts a build date in text form into a year with a fraction for the month.
 */
#include "nav/nav_seams.h"

#include <cstdlib>
#include <cstring>

namespace orbis {
namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kMonthLetters = 3;
constexpr int kYearOffset = 7;  // "Mmm dd yyyy"

}  // namespace

float build_decimal_year(const char* build_date) {
    // The text must reach the end of the four-digit year, 11 characters in all.
    if (build_date == nullptr || std::strlen(build_date) < kYearOffset + 4) return 0.0f;
    int month = 0;
    for (int m = 0; m < 12; ++m) {
        if (std::strncmp(build_date, kMonths[m], kMonthLetters) == 0) month = m + 1;
    }
    const int year = std::atoi(build_date + kYearOffset);
    // January adds nothing: "Jul 15 2024" gives 2024 + 6 / 12 = 2024.5.
    return static_cast<float>(year) + static_cast<float>(month - 1) / 12.0f;
}

}  // namespace orbis
