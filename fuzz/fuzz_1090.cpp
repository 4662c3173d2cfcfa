/*
 * Passes each libFuzzer input to the shared 1090 decoder checks.
 */
#include "fuzz_adsb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orbis::fuzz::fuzz_1090(data, size);
    return 0;
}
