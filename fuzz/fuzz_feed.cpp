/*
 * Feeds each libFuzzer input to one long-lived session, so earlier inputs influence later ones.
 */
#include "fuzz_feed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orbis::fuzz::fuzz_feed(data, size);
    return 0;
}
