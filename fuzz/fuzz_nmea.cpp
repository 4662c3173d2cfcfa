/*
 * Hands each libFuzzer input to fuzz_nmea and returns 0.
 */
#include "fuzz_kestrel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orbis::fuzz::fuzz_nmea(data, size);
    return 0;
}
