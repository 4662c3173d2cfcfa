// Replays the inputs kept from fuzzing (tests/data/fuzz_regressions/<target>/) and the seed
// corpora made from the builders and the vectors through the bodies of the fuzz targets; a
// regression aborts or trips a sanitizer here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz_feed.h"
#include "fuzz_harness.h"
#include "fuzz_kestrel.h"
#include "fuzz_script.h"
#include "fuzz_settings.h"
#include "fuzz_sync.h"
#include "link/nav_radio.h"
#include "seed_corpus.h"
#include "seed_vectors.h"

namespace orbis {
namespace {

namespace fs = std::filesystem;
using Body = void (*)(const std::uint8_t*, std::size_t);

const std::map<std::string, Body>& bodies() {
    static const std::map<std::string, Body> m = {
        {"frames", fuzz::fuzz_frames},     {"kestrel", fuzz::fuzz_kestrel},
        {"nmea", fuzz::fuzz_nmea},         {"1090", fuzz::fuzz_1090},
        {"uat", fuzz::fuzz_uat},           {"script", fuzz::fuzz_script},
        {"sync", fuzz::fuzz_sync},         {"feed", fuzz::fuzz_feed},
        {"settings", fuzz::fuzz_settings},
    };
    return m;
}

// Each input from power-on and a clear table, so that it replays as it did on its own.
void run(Body body, const std::vector<std::uint8_t>& data) {
    fuzz::fuzz_instrument().reset();
    fuzz::fuzz_decoder().clear();
    body(data.data(), data.size());
}

int replay(const std::string& target) {
    const fs::path dir = fs::path(ORBIS_TEST_DATA_DIR) / "data" / "fuzz_regressions" / target;
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream f(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(f)),
                                             std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        run(bodies().at(target), data);
        ++n;
    }
    return n;
}

TEST(FuzzRegressions, KeptInputsRunCleanly) {
    for (const auto& [target, body] : bodies())
        EXPECT_GT(replay(target), 0) << target;
}

std::vector<fuzz::VectorCase> vector_cases() {
    return fuzz::read_vectors(std::string(ORBIS_TEST_DATA_DIR) + "/data/adsb_vectors.json");
}

TEST(FuzzRegressions, SeedCorporaRunCleanly) {
    std::map<std::string, int> per_target;
    for (const fuzz::Seed& s : fuzz::SeedBuilder(vector_cases()).all()) {
        SCOPED_TRACE(s.target + "/" + s.name);
        run(bodies().at(s.target), s.data);
        ++per_target[s.target];
    }
    EXPECT_EQ(per_target.size(), bodies().size());
}

// The seeds reach what they were made for: the fill bursts evict entries of a full table, the
// radio sentences set the course and the station, the ARINC words reach the navigation record.
TEST(FuzzRegressions, SeedsReachTheirPaths) {
    std::map<std::string, fuzz::Seed> by_name;
    for (fuzz::Seed& s : fuzz::SeedBuilder(vector_cases()).all())
        by_name[s.target + "/" + s.name] = std::move(s);
    const auto replay_seed = [&](const std::string& key) {
        ASSERT_EQ(by_name.count(key), 1u) << key;
        run(bodies().at(by_name[key].target), by_name[key].data);
    };
    replay_seed("1090/fill-positions");
    EXPECT_EQ(fuzz::fuzz_decoder().counters().table_full, 0u);
    // 300 positions through 256 entries, then an identity: the farthest made room each time.
    int fresh = 0, with_position = 0;
    for (const AdsbEntry& e : fuzz::fuzz_decoder().entries()) {
        fresh += e.freshness > 0;
        with_position += e.freshness > 0 && e.has(ADSB_POSITION);
    }
    EXPECT_EQ(fresh, AdsbDecoder::kEntries);
    EXPECT_EQ(with_position, AdsbDecoder::kEntries - 1);
    replay_seed("nmea/sentences-16");
    EXPECT_EQ(fuzz::fuzz_instrument().in->nav_radio.course(), 123);
    EXPECT_STREQ(fuzz::fuzz_instrument().in->nav_radio.station(), "OBK  ");
    replay_seed("uat/types");
    EXPECT_GT(fuzz::fuzz_decoder().counters().uat_long, 0u);
    EXPECT_EQ(fuzz::fuzz_decoder().counters().uat_fec_failures, 0u);
}

}  // namespace
}  // namespace orbis
