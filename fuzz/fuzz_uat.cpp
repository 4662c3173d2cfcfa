/*
 * Passes each libFuzzer input to fuzz_uat and returns 0.
 */
#include "fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orbis::fuzz::fuzz_uat(data, size);
    return 0;
}
