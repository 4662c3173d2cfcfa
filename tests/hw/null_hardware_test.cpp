#include "hw/null_hardware.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/cadence.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

// A board that reports nothing at all (no attitude, no air data, no magnetometer, no
// transponder, zero clock) still gives a running instrument: every unit function starts, runs
// and composes whole frames, and the controls reach it.
TEST(NullHardware, EveryUnitFunctionRunsOnABoardThatReportsNothing) {
    for (int unit : {UF_AI, UF_DG, UF_BLANK_2, UF_MFD, UF_CDI}) {
        InstrumentOn<NullHardware> board;
        auto& in = board.in;
        in->settings.settings_set(CFG_UNIT_FUNCTION, unit);
        CaptureSink sink;
        in->cadence.start_up(sink);
        in->screens.screen_end();
        for (int t = 0; t < 300; ++t)
            in->cadence.run_tick(sink);
        EXPECT_GT(sink.frames, 0) << "unit function " << unit;
        EXPECT_FALSE(sink.poisoned()) << "unit function " << unit;
    }
}

}  // namespace
}  // namespace orbis::test
