// Replays the inputs kept from fuzzing (tests/data/fuzz_regressions/<target>/) through the
// bodies of the fuzz targets; a regression aborts or trips a sanitizer here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_harness.h"

namespace orbis {
namespace {

namespace fs = std::filesystem;

int replay(const std::string& target, void (*body)(const std::uint8_t*, std::size_t)) {
    const fs::path dir = fs::path(ORBIS_TEST_DATA_DIR) / "data" / "fuzz_regressions" / target;
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream f(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(f)),
                                             std::istreambuf_iterator<char>());
        body(data.data(), data.size());
        ++n;
    }
    return n;
}

TEST(FuzzRegressions, KeptInputsRunCleanly) {
    EXPECT_GT(replay("frames", fuzz::fuzz_frames), 0);
    EXPECT_GT(replay("1090", fuzz::fuzz_1090), 0);
    EXPECT_GT(replay("uat", fuzz::fuzz_uat), 0);
}

}  // namespace
}  // namespace orbis
