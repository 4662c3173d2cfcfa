/*
 * Plays each libFuzzer input on two linked units, both reset first, so inputs start alike.
 */
#include "fuzz_sync.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orbis::fuzz::fuzz_sync(data, size);
    return 0;
}
