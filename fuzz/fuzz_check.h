#pragma once

#include <cstdlib>

namespace orbis::fuzz {

// A broken property aborts, which libFuzzer reports as a crash with the input that caused it.
inline void require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace orbis::fuzz
