#include "host/bezel_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/host_run.h"
#include "host/session.h"

namespace orbis::test {
namespace {

bool broken_bezel(HostImage& out, std::string& error) {
    out = HostImage(3, 3, 0xFFFFFFFFu);  // half written, as a failed decode may leave it
    error = "bezel.png: bad PNG data: broken";
    return false;
}

bool broken_mask(HostImage&, std::string& error) {
    error = "mask.png: bad PNG data: broken";
    return false;
}

TEST(BezelLoader, DecodesWhatTheSynchronousLoadDecodes) {
    BezelAssets expected;
    std::string error;
    ASSERT_TRUE(load_bezel_assets(expected, error)) << error;
    BezelLoader loader;
    EXPECT_TRUE(loader.wait(error)) << error;
    EXPECT_EQ(loader.get().bezel.px, expected.bezel.px);
    EXPECT_EQ(loader.get().mask.px, expected.mask.px);
}

// The first failing picture is reported, the bezel's before the mask's as the synchronous load
// does; the pictures are then black at their sizes, so a presenter can still use them.
TEST(BezelLoader, ReportsAFailureAndLeavesBlackPictures) {
    struct Case {
        BezelLoader::Load bezel;
        BezelLoader::Load mask;
        const char* message;
    };
    for (const Case& c : {Case{broken_bezel, load_mask_picture, "bezel.png: bad PNG data: broken"},
                          Case{load_bezel_picture, broken_mask, "mask.png: bad PNG data: broken"},
                          Case{broken_bezel, broken_mask, "bezel.png: bad PNG data: broken"}}) {
        BezelLoader loader(c.bezel, c.mask);
        std::string error;
        EXPECT_FALSE(loader.wait(error));
        EXPECT_EQ(error, c.message);
        const BezelAssets& a = loader.get();
        EXPECT_EQ(a.bezel.width, kWindowWidth);
        EXPECT_EQ(a.bezel.height, kWindowHeight);
        EXPECT_EQ(a.mask.width, kDisplayWidth);
        EXPECT_EQ(a.mask.height, kDisplayHeight);
        if (c.bezel == broken_bezel) {
            EXPECT_EQ(a.bezel.px, HostImage(kWindowWidth, kWindowHeight).px);
        }
    }
}

// A session on a loader shows exactly what a session on decoded pictures shows.
TEST(BezelLoader, SessionPicturesMatchTheDecodedAssets) {
    BezelAssets decoded;
    std::string error;
    ASSERT_TRUE(load_bezel_assets(decoded, error)) << error;
    BezelLoader loader;
    SimSession early(loader);
    SimSession ready(decoded);
    for (SimSession* s : {&early, &ready}) {
        s->start();
        for (int i = 0; i < 60; ++i)
            s->tick();
    }
    EXPECT_EQ(early.presenter().window_picture().px, ready.presenter().window_picture().px);
    for (int i = 0; i < 10; ++i) {
        early.tick();
        ready.tick();
    }
    EXPECT_EQ(early.presenter().window_picture().px, ready.presenter().window_picture().px);
}

// Where each load ran, and whether before the owner asked for the pictures.
std::atomic<bool> asked{false};
std::atomic<int> early_loads{0};
std::atomic<int> loads_elsewhere{0};
std::thread::id owner;

bool noted_load(HostImage& out, std::string&) {
    if (!asked) ++early_loads;
    if (std::this_thread::get_id() != owner) ++loads_elsewhere;
    out = HostImage(2, 2);
    return true;
}

// Threads beside the start-up where there are CPUs for them; on a single CPU they would only
// delay it, and the loads wait for the first wait(), on the owner's thread.
TEST(BezelLoader, DecodesBesideTheStartUpOnlyWithCpusToSpare) {
    EXPECT_GE(usable_cpus(), 1);
    owner = std::this_thread::get_id();
    for (const int cpus : {1, 4}) {
        asked = false;
        early_loads = loads_elsewhere = 0;
        BezelLoader loader(noted_load, noted_load, cpus);
        if (cpus > 1) {
            while (early_loads < 2)  // the threads run without being asked
                std::this_thread::yield();
        }
        asked = true;
        std::string error;
        EXPECT_TRUE(loader.wait(error)) << error;
        EXPECT_EQ(loader.get().bezel.width, 2);
        EXPECT_EQ(early_loads, cpus > 1 ? 2 : 0) << cpus;
        EXPECT_EQ(loads_elsewhere, cpus > 1 ? 2 : 0) << cpus;
    }
}

// The host finds a failed decode when it starts the run: an error, not a picture.
TEST(BezelLoader, AFailedDecodeFailsTheRunStart) {
    BezelLoader loader(load_bezel_picture, broken_mask);
    SimSession session(loader);
    HostOptions options;
    options.headless = true;
    Script script;
    HostRun run(options, script, session);
    std::string error;
    EXPECT_FALSE(run.start(error));
    EXPECT_EQ(error, "mask.png: bad PNG data: broken");
}

}  // namespace
}  // namespace orbis::test
