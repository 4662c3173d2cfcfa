#pragma once

// The settings file reader under fuzzing: any bytes as a settings file. A refusal is an answer
// ("fuzz:LINE: ..." on one line), not a finding; a file that loads must write out as a text
// that loads back to the same configuration and writes out the same again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "host/settings_file.h"

namespace orbis::fuzz {

inline void fuzz_settings(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SettingsParse parse;
    if (!parse_settings(text, "fuzz", parse)) {
        require(parse.error.rfind("fuzz:", 0) == 0 && parse.error.find('\n') == std::string::npos);
        return;
    }
    const std::string written = format_settings(parse.config);
    SettingsParse again;
    require(parse_settings(written, "fuzz", again));
    require(again.config == parse.config);
    require(format_settings(again.config) == written);
}

}  // namespace orbis::fuzz
