/*
 * Runs each libFuzzer input as settings text; refused text returns normally, a failed round trip
 * aborts.
 */
#include "fuzz_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orbis::fuzz::fuzz_settings(data, size);
    return 0;
}
