#include <gtest/gtest.h>

#include "core/cadence.h"
#include "menus/menu_rig.h"
#include "pages/fields/fields.h"
#include "settings/settings.h"
#include "ui/dispatcher.h"
#include "ui/page_table.h"

namespace orbis::test {
namespace {

TEST(PersistHook, RunsWhenTheLastModeMenuOrEditorCloses) {
    MenuRig r;
    const Settings& s = r.in->settings;
    const std::uint32_t idle = s.persist_count();
    r.pass(50);
    EXPECT_EQ(s.persist_count(), idle) << "nothing open, nothing closed";

    // The field editor hands over to the SETUP menu without an idle pass between them: the
    // editor's save runs the hook itself, the menu's close runs it once more.
    r.press_left();
    ASSERT_TRUE(r.in->dispatch.mode_open(MODE_FIELD_EDITOR));
    r.press_left();
    ASSERT_TRUE(r.in->menu.state().open);
    const std::uint32_t saved = s.persist_count();
    EXPECT_EQ(saved, idle + 1);
    r.turn_by(3);
    r.pass(50);
    EXPECT_EQ(s.persist_count(), saved) << "a menu still open";
    r.press_left();
    EXPECT_FALSE(r.in->menu.state().open);
    EXPECT_EQ(s.persist_count(), saved + 1);

    // Closed by the inactivity time-out, without an event.
    r.open(1);
    r.turn_by(1);
    const std::uint32_t before_timeout = s.persist_count();
    r.run_ticks(31 * 50);
    EXPECT_FALSE(r.in->menu.state().open);
    r.frame();
    EXPECT_EQ(s.persist_count(), before_timeout + 1);
}

TEST(PersistHook, KeptLayoutsSurviveStartUpAndDefaultsFillAFreshStart) {
    InstrumentFixture fresh;
    EXPECT_EQ(fresh.in->fields.field_at(FIELD_PAGE_ATTITUDE, 0, 1), 16) << "the default layout";
    EXPECT_EQ(fresh.in->fields.field_at(FIELD_PAGE_ATTITUDE, 0, 5), 0);

    SettingsTables kept = fresh.in->settings.tables();
    kept.layout[5] = 15;  // attitude profile 0, slot 5: "HDG"
    kept.settings[CFG_UNIT_FUNCTION] = 1;
    SimHardware sim;
    auto in = std::make_unique<Instrument>(sim);
    in->settings.keep_tables(&kept);
    CaptureSink sink;
    in->cadence.start_up(sink);
    EXPECT_EQ(in->fields.field_at(FIELD_PAGE_ATTITUDE, 0, 5), 15);
    EXPECT_EQ(in->fields.field_at(FIELD_PAGE_ATTITUDE, 0, 1), 16);
    EXPECT_EQ(in->settings.unit_function(), 1);
    EXPECT_EQ(in->dispatch.unit_function_cache(), 1);
}

}  // namespace
}  // namespace orbis::test
