/*
 * Drives the instrument's menus through a rig and checks the "menu" object of the host's JSON
 * state: closed, open with no item, on an item with a value, and inside a procedure.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/state_json.h"
#include "menus/menu_rig.h"

namespace orbis::test {
namespace {

nlohmann::json menu_state(const MenuRig& r) {
    // The trip through text also proves that the state serialises to valid JSON.
    return nlohmann::json::parse(state_json(*r.in).dump()).at("menu");
}

TEST(StateMenu, ClosedTitleItemAndProcedure) {
    MenuRig r;
    EXPECT_EQ(menu_state(r), nlohmann::json::parse(R"({"open": null})"));
    r.open(1);
    nlohmann::json m = menu_state(r);
    EXPECT_EQ(m.at("open"), "install");
    EXPECT_EQ(m.at("item"), nullptr);
    EXPECT_EQ(m.at("shown"), "ROT TO SEL");
    r.go_to(7);
    r.press();
    // Three detents down give the raw value -3, which is shown in tenths as "-0.3".
    r.turn_by(-3);
    m = menu_state(r);
    EXPECT_EQ(m.at("item"), 7);
    EXPECT_EQ(m.at("label"), "ROLL TRIM");
    EXPECT_EQ(m.at("entered"), true);
    EXPECT_EQ(m.at("value"), -3);
    EXPECT_EQ(m.at("shown"), "-0.3");
    EXPECT_EQ(m.at("procedure_step"), nullptr);
    r.press();
    r.go_to(ITEM_RESET_TETHER);
    r.press();
    r.turn_by(1);
    m = menu_state(r);
    EXPECT_EQ(m.at("label"), "RESET TETHER");
    EXPECT_EQ(m.at("value"), nullptr);
    EXPECT_EQ(m.at("shown"), "YES");
    EXPECT_EQ(m.at("procedure_step"), 1);
}

}  // namespace
}  // namespace orbis::test
