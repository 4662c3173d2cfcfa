/*
 * Gives each libFuzzer input to fuzz_script as script text.
 */
#include "fuzz_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orbis::fuzz::fuzz_script(data, size);
    return 0;
}
