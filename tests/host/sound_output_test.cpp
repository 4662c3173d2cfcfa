#include "host/sound_output.h"

#include <gtest/gtest.h>

#include "host/host_run.h"

namespace orbis::test {
namespace {

struct Collect : SampleSink {
    std::vector<std::int16_t> all;
    void samples(const std::int16_t* data, int n) override {
        all.insert(all.end(), data, data + n);
    }
};

// The requests of one tick act together: a start wins over the stops of its sound in that
// tick (the test tone started by the menu, stopped by the alerts in the same frame), whatever
// their order; a stop alone stops.
TEST(SoundOutput, AStartInATickWinsOverItsStops) {
    SimHardware hw;
    SoundOutput out;
    Collect sink;
    out.add_sink(&sink);
    hw.hw_sound(SOUND_AOA_CAUTION_1, SOUND_START);
    hw.hw_sound(SOUND_AOA_CAUTION_1, SOUND_STOP);
    hw.hw_sound(SOUND_BANK, SOUND_STOP);
    hw.hw_sound(SOUND_BANK, SOUND_START);
    hw.hw_sound(SOUND_BANK, SOUND_STOP);
    hw.hw_sound(SOUND_ALTITUDE, SOUND_STOP);
    out.after_tick(hw, 10);
    EXPECT_TRUE(out.synth().playing(SOUND_AOA_CAUTION_1));
    EXPECT_TRUE(out.synth().playing(SOUND_BANK));
    EXPECT_FALSE(out.synth().playing(SOUND_ALTITUDE));
    EXPECT_EQ(sink.all.size(), static_cast<std::size_t>(SoundOutput::kSamplesPerTick));
    hw.hw_sound(SOUND_BANK, SOUND_STOP);
    out.after_tick(hw, 10);
    EXPECT_TRUE(out.synth().playing(SOUND_AOA_CAUTION_1));
    EXPECT_FALSE(out.synth().playing(SOUND_BANK));
    // Nothing new: nothing taken twice.
    out.after_tick(hw, 10);
    EXPECT_FALSE(out.synth().playing(SOUND_BANK));
    EXPECT_EQ(out.counts().by_sound[SOUND_BANK][SOUND_STOP], 3);
    EXPECT_EQ(out.counts().by_sound[SOUND_BANK][SOUND_START], 1);
}

// Requests the synthesiser has no sound for are counted, not played; requests beyond what the
// hardware's log holds between two ticks are counted as lost; --stats shows the numbers.
TEST(SoundOutput, UnknownAndLostRequestsAreCounted) {
    SimHardware hw;
    SoundOutput out;
    hw.hw_sound(12, SOUND_START);
    hw.hw_sound(SOUND_BANK, 7);
    hw.hw_sound(-1, SOUND_STOP);
    out.after_tick(hw, 5);
    EXPECT_EQ(out.counts().ignored, 3);
    EXPECT_EQ(out.counts().lost, 0);
    for (int i = 0; i < SimHardware::kSoundLogSize + 10; ++i)
        hw.hw_sound(SOUND_C_MONOXIDE,
                    i == SimHardware::kSoundLogSize + 9 ? SOUND_START : SOUND_STOP);
    out.after_tick(hw, 5);
    EXPECT_EQ(out.counts().lost, 10);
    EXPECT_TRUE(out.synth().playing(SOUND_C_MONOXIDE));
    EXPECT_EQ(sound_stats_json(out.counts()).dump(),
              R"({"8":{"start":1,"stop":)" + std::to_string(SimHardware::kSoundLogSize - 1) +
                  R"(,"once":0},"ignored":3,"lost":10})");
    // A cleared log starts the count again.
    hw.clear_sound_requests();
    hw.hw_sound(SOUND_C_MONOXIDE, SOUND_STOP);
    out.after_tick(hw, 5);
    EXPECT_FALSE(out.synth().playing(SOUND_C_MONOXIDE));
}

}  // namespace
}  // namespace orbis::test
