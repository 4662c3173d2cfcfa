// No heap allocation after start-up: every page of every unit function, a thousand ticks each,
// with bridge-link traffic arriving, under a counting global operator new and malloc. A binary
// of its own, since the counting replaces the allocator for the whole program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "alloc/counting_allocator.h"
#include "host/sound_output.h"
#include "link/link_reader.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "support/link_frames.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

// The bridge link's peer: a few traffic and ownship reports on every reader pass.
class ReportSource : public LinkByteSource {
  public:
    ReportSource() {
        for (std::uint32_t a = 0; a < 6; ++a)
            append(bytes_, report_frame(a == 0 ? 10 : 20, 0xA10000u + a, "ALLOC1"));
    }
    bool link_read_byte(std::uint8_t& b) override {
        if (at_ == bytes_.size()) {
            at_ = 0;
            return false;  // one batch per pass
        }
        b = bytes_[at_++];
        return true;
    }

  private:
    Bytes bytes_;
    std::size_t at_ = 0;
};

struct Page {
    const char* name;
    int unit_function;
    int field_set;
    int style;
};

void PrintTo(const Page& p, std::ostream* os) {
    *os << p.name;
}

constexpr Page kPages[] = {
    {"attitude_legacy", UF_AI, 0, UI_STYLE_LEGACY},
    {"attitude_efis", UF_AI, 0, UI_STYLE_EFIS},
    {"attitude_vintage", UF_AI, 0, UI_STYLE_VINTAGE},
    {"attitude_profile_1", UF_AI, 1, UI_STYLE_LEGACY},
    {"attitude_profile_2", UF_AI, 2, UI_STYLE_EFIS},
    {"attitude_transponder", UF_AI, 3, UI_STYLE_LEGACY},
    {"heading_rose", UF_DG, 0, UI_STYLE_LEGACY},
    {"heading_hsi", UF_DG, 1, UI_STYLE_LEGACY},
    {"heading_arc", UF_DG, 2, UI_STYLE_EFIS},
    {"heading_transponder", UF_DG, 3, UI_STYLE_LEGACY},
    {"traffic", UF_MFD, 0, UI_STYLE_LEGACY},
    {"traffic_transponder", UF_MFD, 1, UI_STYLE_LEGACY},
    {"course_deviation", UF_CDI, 0, UI_STYLE_LEGACY},
    {"course_deviation_profile_1", UF_CDI, 1, UI_STYLE_LEGACY},
    {"course_deviation_transponder", UF_CDI, 2, UI_STYLE_LEGACY},
};

struct NoAllocation : ::testing::TestWithParam<Page> {};

// Counting starts once the instrument has started and shown its first frame; the splash, the
// page change and a thousand ticks of the page follow.
TEST_P(NoAllocation, AThousandTicksOfThePage) {
    const Page& p = GetParam();
    InstrumentFixture f;
    ReportSource source;
    f.in->link_reader.attach_source(&source);
    counting_reset();
    counting_start();
    f.run_ticks(100);
    f.in->screens.screen_end();
    f.in->settings.settings_set(CFG_UNIT_FUNCTION, p.unit_function);
    f.in->settings.settings_set(CFG_FIELD_SET, p.field_set);
    f.in->settings.settings_set(CFG_UI_STYLE, p.style);
    f.run_ticks(1000);
    counting_stop();
    f.in->link_reader.attach_source(nullptr);
    EXPECT_EQ(counted_allocations(), 0) << p.name;
    EXPECT_GT(f.in->link_reader.counters().frames, 0u);
}

INSTANTIATE_TEST_SUITE_P(Pages, NoAllocation, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<Page>& param) {
                             return std::string(param.param.name);
                         });

// The sound output while every alert sounds: its requests taken and its samples mixed for a
// sink, tick after tick.
TEST(NoAllocationWhilePlaying, TheSoundOutputMixesEveryAlert) {
    struct Peak : SampleSink {
        int peak = 0;
        void samples(const std::int16_t* data, int n) override {
            for (int i = 0; i < n; ++i)
                peak = std::max(peak, std::abs(static_cast<int>(data[i])));
        }
    };
    InstrumentFixture f;
    SoundOutput sound;
    Peak sink;
    sound.add_sink(&sink);
    f.in->screens.screen_end();
    f.in->settings.settings_set(CFG_DEMO_MODE, 0);
    f.in->settings.settings_set(CFG_G_ALERT, 1);
    f.in->settings.settings_set(CFG_ROLL_ALERT, 1);
    f.in->settings.settings_set(CFG_AOA_ALERT, 1);
    f.in->settings.settings_set(CFG_AOA_FUNC, 1);
    f.sim.values().g_load = 2.5f;
    f.sim.values().roll = 50.0f;
    counting_reset();
    counting_start();
    for (int t = 0; t < 1000; ++t) {
        f.run_ticks(1);
        sound.after_tick(f.sim, t % 11);
        if (t == 500) f.sim.values().roll = 0.0f;
    }
    counting_stop();
    EXPECT_EQ(counted_allocations(), 0);
    EXPECT_GT(sink.peak, 0);
    EXPECT_TRUE(sound.synth().playing(SOUND_G_WARNING));
    EXPECT_TRUE(sound.synth().playing(SOUND_AOA_WARNING));
    EXPECT_FALSE(sound.synth().playing(SOUND_BANK));
}

// The counting sees an allocation at all (so that zero means none). The pointers are kept in
// volatile objects: an optimising build may otherwise leave out an allocation it can see unused.
TEST(NoAllocationCheck, CountsAnAllocationWhenThereIsOne) {
    counting_reset();
    counting_start();
    void* volatile p = std::malloc(64);
    std::vector<int>* volatile q = new std::vector<int>(100);
    counting_stop();
    std::free(p);
    delete q;
    EXPECT_GE(counted_allocations(), 3);
}

}  // namespace
}  // namespace orbis::test

int main(int argc, char** argv) {
    orbis::test::counting_install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
