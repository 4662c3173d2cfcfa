#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/state_json.h"
#include "pages/heading/heading_page.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "ui/unit_function.h"

namespace orbis::test {
namespace {

// The demo on the "GPS ARC" page at 100 nm: the page's state and the label cache of the map,
// one entry per waypoint symbol with the candidate its label took.
TEST(StateHeading, ArcPageWithItsLabelCache) {
    InstrumentFixture f;
    Instrument& in = *f.in;
    in.screens.screen_end();
    in.settings.settings_set(CFG_UNIT_FUNCTION, UF_DG);
    in.settings.settings_set(CFG_FIELD_SET, 2);
    f.run_ticks(5);
    in.heading.state().range_index = 6;
    f.run_ticks(100);
    const nlohmann::ordered_json h = state_json(in).at("heading");
    EXPECT_EQ(h.at("style"), "ARC");
    EXPECT_EQ(h.at("reference"), "GPS");
    EXPECT_EQ(h.at("range_nm"), 100);
    EXPECT_NEAR(h.at("up").get<double>(), 347.0, 0.01);
    const nlohmann::ordered_json& labels = h.at("map").at("labels");
    ASSERT_EQ(labels.size(), 3u);
    for (const auto& e : labels) {
        EXPECT_TRUE(e.at("drawn").get<bool>());
        EXPECT_FALSE(e.at("candidate").is_null());
    }
    EXPECT_EQ(h.at("map").at("symbols"), 3);
    // A rose page has no map: the cache stays as the last map left it.
    in.settings.settings_set(CFG_FIELD_SET, 0);
    f.run_ticks(1);
    EXPECT_EQ(state_json(in).at("heading").at("style"), "ROSE");
    EXPECT_EQ(state_json(in).at("heading").at("ground_track"), 347.0);
}

}  // namespace
}  // namespace orbis::test
