/*
 * Checks how a US registration becomes an aircraft address and how the editor handles that address
 * as six hex digits. The editor works on its own text, loaded from the setting or derived from the
 * transponder's flight id. Digit steps change that text alone; commit carries it to the setting.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/cadence.h"
#include "hw/address_editor.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

TEST(AddressFromRegistration, Examples) {
    struct Case {
        const char* reg;
        int address;
    };
    const Case cases[] = {
        {"N1", 0xA00001},
        {"N2", 0xA18D50},
        {"N10", 0xA0025A},
        {"N100", 0xA004B3},
        {"N1A", 0xA00002},
        {"n1a", 0xA00002},
        {" N 1 0 ", 0xA0025A},
        {"1", 0xA00001},
        {"", 0},
        {"N", 0},
        {"N0", 0},
        {"NA1", 0},
        {"N1AB", 0xA00004},
        {"N10A", 0xA0025B},
        {"N100A", 0xA004B4},
        {"N19", 0xA00001 + 9 * 10111 + 601},
        {"N1Z", 0xA00001 + 23 * 25 + 1},
        {"N10Z9", 0xA00001 + 601 + 23 * 25 + 34 + 1},
        {"N1009", 0xA00001 + 601 + 601 + 33 * 35 - 239},
    };
    for (const Case& c : cases)
        EXPECT_EQ(address_from_registration(c.reg), c.address) << c.reg;
}

TEST(AddressEditor, LoadStepCursorAndCommit) {
    InstrumentFixture f;
    AddressEditor& ed = f.in->address_editor;
    EXPECT_EQ(ed.text(), "000000");
    f.in->settings.settings_set(CFG_NAV_IDENT, 0xA9F00F);
    ed.load();
    EXPECT_EQ(ed.text(), "A9F00F");
    ed.digit_down();  // A -> 9
    ed.cursor_next();
    ed.digit_up();  // 9 -> A
    ed.cursor_next();
    ed.digit_up();  // F -> 0
    ed.cursor_next();
    ed.digit_down();  // 0 -> F
    EXPECT_EQ(ed.text(), "9A0F0F");
    EXPECT_TRUE(ed.changed());
    ed.commit();
    EXPECT_EQ(f.in->settings.settings_get(CFG_NAV_IDENT), 0x9A0F0F);
    EXPECT_FALSE(ed.changed());

    // Changed behind the editor: a commit that wrote regardless would put 9A0F0F over the 5.
    f.in->settings.settings_set(CFG_NAV_IDENT, 5);
    ed.commit();  // unchanged text: the setting is left alone
    EXPECT_EQ(f.in->settings.settings_get(CFG_NAV_IDENT), 5);
    // The edits left the cursor at 3 and commit did not move it.
    for (int i = 0; i < 3; ++i)
        ed.cursor_next();
    EXPECT_EQ(ed.cursor(), 0);  // 5 wraps to 0
}

TEST(AddressEditor, StartUpReloadsTheTextFromTheSetting) {
    InstrumentFixture f;
    f.in->address_editor.digit_up();
    EXPECT_EQ(f.in->address_editor.text(), "100000");
    f.in->cadence.run_initialisers();
    EXPECT_EQ(f.in->address_editor.text(), "000000");
}

TEST(AddressEditor, DerivedFromTheEditedFlightId) {
    InstrumentFixture f;
    // The fifth byte is the terminator.
    std::memcpy(f.sim.hw_xpdr_flight_id(), "N100", 5);
    f.in->address_editor.derive_from_flight_id();
    EXPECT_EQ(f.in->address_editor.text(), "A004B3");
    EXPECT_TRUE(f.in->address_editor.changed());

    f.sim.hw_xpdr_set_address_hex("00ABCD");
    f.in->address_editor.derive_from_flight_id();  // nothing differs: the store's address
    EXPECT_EQ(f.in->address_editor.text(), "00ABCD");
    std::memcpy(f.sim.hw_xpdr_flight_id(), "XYZ", 4);
    f.in->address_editor.derive_from_flight_id();  // not a US registration
    EXPECT_EQ(f.in->address_editor.text(), "00ABCD");
}

}  // namespace
}  // namespace orbis::test
