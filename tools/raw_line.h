#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "traffic/adsb.h"
#include "traffic/mode_s.h"

namespace orbis::tool {

// One raw ADS-B message line as `orbis-link adsb` reads it.
struct RawMessage {
    bool uat = false;
    bool timed = false;       // an '@' line: `ticks` holds its receiver clock
    std::uint64_t ticks = 0;  // 48-bit count of a 12 MHz clock
    std::array<std::uint8_t, kUatLongBytes> bytes{};
    std::size_t size = 0;
};

enum class RawLine { kBlank, kMessage, kBad };

// Parses one input line: `*HEX;`, bare `HEX`, `@` + 12 clock digits + `HEX;` (1090 MHz, 7 or
// 14 bytes) or `-HEX;` (UAT, 30 or 48 bytes); whatever follows the ';' is ignored. A bad line
// leaves the reason in `why`, naming the column (from 1) of an offending character.
RawLine parse_raw_line(std::string_view line, RawMessage& out, std::string& why);

// Turns the receiver clock of timestamped lines into the once-a-second ageing of the decoder's
// entries.
class DecayClock {
  public:
    static constexpr std::uint64_t kTicksPerSecond = 12'000'000;

    // The whole seconds since the last decay point, each to be one decay step, up to the
    // kFreshnessNew steps that free every entry. The first time, or a time before the last
    // decay point, starts the count afresh.
    int advance(std::uint64_t ticks);

  private:
    bool started_ = false;
    std::uint64_t mark_ = 0;
};

}  // namespace orbis::tool
