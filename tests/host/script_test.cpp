/*
 * Follows scenario scripts from text to effect: malformed text must give a one-line error naming
 * file and line, and good text must become actions that change a session at the right tick. The
 * parsing tests feed literals to the parser. The playing tests go through ScriptRun, which parses
 * a text, starts a session and then alternates one session tick with the actions due at it.
 * Effects are read back from the latches, simulated hardware, settings, screens and traffic store.
 */
#include "host/script.h"

#include <gtest/gtest.h>

#include "host/bezel_input.h"
#include "host/session.h"
#include "link/link_reader.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "support/link_frames.h"
#include "traffic/traffic_store.h"

namespace orbis::test {
namespace {

// Loads the assets once, on first use, and gives each session a reference to the same static
// bundle. A failed load is reported in the test that comes first; there is no second try.
const BezelAssets& assets() {
    static const BezelAssets a = [] {
        BezelAssets b;
        std::string error;
        EXPECT_TRUE(load_bezel_assets(b, error)) << error;
        return b;
    }();
    return a;
}

struct BadScript {
    const char* text;
    int line;
    const char* named;  // part of the message
};

// Ticks may be decimal or hexadecimal but carry no sign and may not go down: 0x20 is 32, so 0x1F
// (31) is refused after it. That message quotes the new tick as typed and the previous one in
// decimal. Some values lie just past a limit, as 0x100000000, which needs 33 bits.
const BadScript kBadScripts[] = {
    {"x press knob\n", 1, "'x' is not a tick"},
    {"-1 press knob\n", 1, "'-1' is not a tick"},
    {"+3 press knob\n", 1, "'+3' is not a tick"},
    {"-0 press knob\n", 1, "'-0' is not a tick"},
    {"0x press knob\n", 1, "'0x' is not a tick"},
    {"0x-1 press knob\n", 1, "'0x-1' is not a tick"},
    {"0xg press knob\n", 1, "'0xg' is not a tick"},
    {"0x20 cw\n0x1F cw\n", 2, "tick 0x1F comes before the previous line's tick 32"},
    {"# comment\n\n5 cw\n4 cw\n", 4, "comes before"},
    {"3\n", 1, "no action"},
    {"1 jump\n", 1, "unknown action 'jump'"},
    {"1 down 10\n", 1, "wrong number of arguments"},
    {"1 down 10 20 30\n", 1, "wrong number of arguments"},
    {"1 down 10 y\n", 1, "Y 'y'"},
    {"1 up 40000 1\n", 1, "X '40000'"},
    {"1 press\n", 1, "wrong number"},
    {"1 press middle\n", 1, "'middle' is not knob"},
    {"1 release KNOB\n", 1, "'KNOB'"},
    {"1 cw 0\n", 1, "N '0'"},
    {"1 ccw 2 3\n", 1, "wrong number"},
    {"1 cw 1.5\n", 1, "N '1.5'"},
    {"1 screenshot\n", 1, "wrong number"},
    {"1 display a.png b.png\n", 1, "wrong number"},
    {"1 setting 200 1\n", 1, "ID '200'"},
    {"1 setting -1 1\n", 1, "ID '-1'"},
    {"1 setting 12\n", 1, "wrong number"},
    {"1 setting 12 0x100000000\n", 1, "VALUE '0x100000000'"},
    {"1 setting 12 ten\n", 1, "VALUE 'ten'"},
    {"0 cw\n\n  # fine so far\n7 press knob\n7 bogus 1 2\n", 5, "unknown action"},
    {"1 hw wobble 3\n", 1, "'wobble' is not a simulated hardware value"},
    {"1 hw hw_roll 3\n", 1, "'hw_roll'"},
    {"1 hw roll\n", 1, "wrong number"},
    {"1 hw roll ten\n", 1, "VALUE 'ten'"},
    {"1 hw roll 5x\n", 1, "VALUE '5x'"},
    {"1 hw ias 1e300\n", 1, "VALUE '1e300'"},
    {"1 hw ias nan\n", 1, "VALUE 'nan'"},
    {"1 hw ahrs_valid 2\n", 1, "VALUE '2' is not 0 or 1 (ahrs_valid is a flag)"},
    {"1 hw ext_mag_present -1\n", 1, "VALUE '-1' is not 0 or 1"},
    {"1 hw xpdr_pending 0.5\n", 1, "VALUE '0.5' is not 0 or 1"},
    {"1 link\n", 1, "no bytes"},
    {"1 link 7E0\n", 1, "'7E0' is not whole bytes"},
    {"1 link 7E 0G\n", 1, "'0G' is not hexadecimal"},
    {"1 link 0x7E\n", 1, "'0x7E' is not hexadecimal"},
    {"1 key\n", 1, "wrong number"},
    {"1 key W\n", 1, "'W' is not a key of the key map"},
    {"1 key Space hold\n", 1, "'hold' is not down, up or repeat"},
    {"1 key Space down up\n", 1, "wrong number"},
    {"1 wheel\n", 1, "wrong number"},
    {"1 wheel 0\n", 1, "N '0'"},
    {"1 wheel 101\n", 1, "N '101'"},
    {"1 wheel 1 200\n", 1, "wrong number"},
    {"1 wheel 1 x 400\n", 1, "X 'x'"},
    {"1 wheel -1 200 40000\n", 1, "Y '40000'"},
};

TEST(Script, MalformedLinesNameFileAndLine) {
    for (const BadScript& c : kBadScripts) {
        Script s;
        std::string error;
        EXPECT_FALSE(parse_script("t.txt", c.text, s, error)) << c.text;
        const std::string where = "t.txt:" + std::to_string(c.line) + ": ";
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with the place of the fault.
        EXPECT_EQ(error.rfind(where, 0), 0u) << error;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(Script, BinaryGarbageGivesAReadableOneLineMessage) {
    // The bad word is over 500 characters long and holds the bytes 0x01 and 0xFF, so a message
    // quoting it whole would fail both the printable check and the length check.
    std::string text = "12 press kn\x01\xff";
    text += std::string(500, 'x') + "\n";
    Script s;
    std::string error;
    EXPECT_FALSE(parse_script("bin", text, s, error));
    EXPECT_EQ(error.rfind("bin:1: ", 0), 0u) << error;
    for (const char c : error)
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(static_cast<unsigned char>(c));
    EXPECT_LT(error.size(), 260u);
}

TEST(Script, EndlessFileIsRefused) {
    Script s;
    std::string error;
    // This device has no end of file, so the loader has to apply its limit while reading; reading
    // to the end first would never finish.
    EXPECT_FALSE(load_script("/dev/zero", s, error));
    EXPECT_NE(error.find("larger than 16 MiB"), std::string::npos) << error;
}

TEST(Script, CommentsBlankLinesAndEveryActionParse) {
    Script s;
    std::string error;
    const char* text =
        "# a scenario\n"
        "\n"
        "0 setting 12 1   # heading unit\r\n"
        "0 setting 7 0xFFFFFFFF\n"
        "   2 down 232 422\n"
        "0x2 up -5 1000\n"
        "3 press knob\n"
        "0X3 release right\n"
        "4 cw\n"
        "4 ccw 7\n"
        "9 screenshot out.png\n"
        "9 display d.png\n";
    ASSERT_TRUE(parse_script("t.txt", text, s, error)) << error;
    ASSERT_EQ(s.actions.size(), 10u);
    EXPECT_EQ(s.actions[0].line, 3);
    EXPECT_STREQ(s.actions[0].def->name, "setting");
    EXPECT_EQ(s.actions[0].numbers, (std::vector<std::int64_t>{12, 1}));
    EXPECT_EQ(s.actions[2].tick, 2u);
    EXPECT_EQ(s.actions[3].tick, 2u);
    EXPECT_EQ(s.actions[5].tick, 3u);
    EXPECT_EQ(s.actions[3].numbers, (std::vector<std::int64_t>{-5, 1000}));
    // A turn without a count is stored as one step. ccw keeps its count positive, so the direction
    // comes from the action and not from the number.
    EXPECT_EQ(s.actions[6].numbers, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(s.actions[7].numbers, (std::vector<std::int64_t>{7}));
    EXPECT_EQ(s.actions[8].text, "out.png");
    // The script still holds ten actions here: parsing replaces them, and an empty text is valid.
    EXPECT_TRUE(parse_script("empty", "", s, error));
    EXPECT_TRUE(s.actions.empty());
}

// Runs a script against a fresh session, applying actions as a host does.
struct ScriptRun {
    // The player is built from a script already parsed, and the session is started before the
    // actions of tick 0 go in. Those take effect before the first session tick runs.
    explicit ScriptRun(const std::string& text) : session(assets()) {
        std::string error;
        EXPECT_TRUE(parse_script("t.txt", text, script, error)) << error;
        player = std::make_unique<ScriptPlayer>(script);
        session.start();
        EXPECT_TRUE(player->apply_due(session, 0, error)) << error;
    }
    // Applies the actions due at the count just reached after each tick. An action for tick 4
    // comes after the fourth tick has run, so the fifth is the first that can see it.
    void ticks(int n) {
        std::string error;
        for (int i = 0; i < n; ++i) {
            session.tick();
            EXPECT_TRUE(player->apply_due(session, session.ticks(), error)) << error;
        }
    }
    const ControlLatches& latches() { return session.hardware().latches(); }

    Script script;
    SimSession session;
    std::unique_ptr<ScriptPlayer> player;
};

TEST(Script, ActionsApplyAfterTheirTickHasCompleted) {
    ScriptRun r(
        "0 setting 12 4\n"
        "2 press knob\n"
        "4 release knob\n"
        "4 press left\n");
    EXPECT_EQ(r.session.instrument().settings.settings_get(CFG_UNIT_FUNCTION), 4);
    r.ticks(1);
    EXPECT_EQ(r.latches().knob_pressed, 0);
    r.ticks(1);
    EXPECT_EQ(r.latches().knob_pressed, 1);
    r.ticks(2);
    EXPECT_EQ(r.latches().knob_pressed, 0);
    EXPECT_EQ(r.latches().left_pressed, 1);
    EXPECT_EQ(r.player->remaining(), 0u);
}

TEST(Script, HwSetsSimulatedValues) {
    ScriptRun r("0 hw roll -10\n0 hw ias 120.5\n1 hw ahrs_valid 0\n");
    SimHardware& sim = r.session.hardware();
    EXPECT_EQ(sim.hw_roll(), -10.0f);
    EXPECT_EQ(sim.hw_ias(), 120.5f);
    EXPECT_TRUE(sim.hw_ahrs_valid());
    r.ticks(1);
    EXPECT_FALSE(sim.hw_ahrs_valid());
}

TEST(Script, SettingWritesTheWord) {
    ScriptRun r("0 setting 40 0xFFFFFFFF\n0 setting 41 -7\n");
    // The word is read back as signed 32 bits, so all ones gives -1.
    EXPECT_EQ(r.session.instrument().settings.settings_get(40), -1);
    EXPECT_EQ(r.session.instrument().settings.settings_get(41), -7);
}

TEST(Script, TurnsSetTheStepsLatch) {
    ScriptRun r("0 cw 5\n1 ccw\n2 ccw 3\n");
    EXPECT_EQ(r.latches().knob_steps, 5);
    r.session.hardware().latches().knob_steps = 0;
    r.ticks(1);
    EXPECT_EQ(r.latches().knob_steps, -1);
    r.ticks(1);
    // This is -3 and not -4: the step left at tick 1 does not add to the turn at tick 2.
    EXPECT_EQ(r.latches().knob_steps, -3);
    EXPECT_EQ(r.latches().knob_pressed, 0);
}

TEST(Script, TwoClicksOnATurnArrowWithinOneTickGiveOneStep) {
    // Both clicks come before a tick could take the first. The latch does not add them up, so the
    // first take gives 1 and not 2, and it empties the latch for the second take.
    ScriptRun r("0 down 250 390\n0 up 250 390\n0 down 250 390\n0 up 250 390\n");
    EXPECT_EQ(r.session.hardware().hw_take_knob_steps(), 1);
    EXPECT_EQ(r.session.hardware().hw_take_knob_steps(), 0);
}

// A click shorter than a tick still reaches the firmware: its release waits for a tick.
TEST(Script, AClickWithinOneTickIsSeen) {
    ScriptRun r("0 down 232 422\n0 up 232 422\n");
    // The up line has been applied as well, yet the latch is still set.
    EXPECT_EQ(r.latches().knob_pressed, 1);
    EXPECT_TRUE(r.session.instrument().screens.screen_active());
    r.ticks(1);
    EXPECT_EQ(r.latches().knob_pressed, 0);
    // The first tick ran with the knob down and the release followed it, so this second tick is
    // the first to see the knob up.
    r.ticks(1);
    EXPECT_FALSE(r.session.instrument().screens.screen_active()) << "the release ended the splash";
}

TEST(Script, PressInsideReleaseOutsideKeepsTheLatch) {
    ScriptRun r(
        "0 down 232 422\n"
        "1 up 100 100\n"  // outside every zone
        "2 up 176 404\n"  // inside the left button: not the knob's release
        "3 up 232 422\n");
    // Both stray releases have been applied by now. If a release anywhere cleared the latch, it
    // would already be 0.
    r.ticks(2);
    EXPECT_EQ(r.latches().knob_pressed, 1);
    r.ticks(1);
    EXPECT_EQ(r.latches().knob_pressed, 0);
}

TEST(BezelZones, ClicksOnTheLeftAndTopOutlineAreOutside) {
    for (const OutlineRect& r : kZoneOutlines) {
        // Tries the middle of the left edge, the middle of the top edge and their shared corner.
        // The outline's own left and top lines are not part of the zone: with x at 10, presses
        // count from 11.
        for (auto [x, y] : {std::pair{r.x, r.y + r.h / 2}, {r.x + r.w / 2, r.y}, {r.x, r.y}}) {
            ControlLatches l;
            bezel_press(l, x, y);
            EXPECT_EQ(l.knob_pressed + l.left_pressed + l.right_pressed, 0) << x << ", " << y;
            EXPECT_EQ(l.knob_steps, 0) << x << ", " << y;
        }
        // One pixel in from the outline corner is inside.
        ControlLatches l;
        bezel_press(l, r.x + 1, r.y + 1);
        // Exactly one control must answer. Steps can be negative, as after ccw, so they are
        // compared with 0 to add 1 to the sum.
        EXPECT_EQ(l.knob_pressed + l.left_pressed + l.right_pressed + (l.knob_steps != 0), 1)
            << r.x + 1 << ", " << r.y + 1;
    }
}

TEST(BezelZones, ControlsByNamePressTheirZone) {
    ScriptRun r("0 press knob\n0 press left\n0 press right\n1 release left\n");
    EXPECT_EQ(r.latches().knob_pressed, 1);
    EXPECT_EQ(r.latches().left_pressed, 1);
    EXPECT_EQ(r.latches().right_pressed, 1);
    r.ticks(1);
    EXPECT_EQ(r.latches().left_pressed, 0);
    EXPECT_EQ(r.latches().right_pressed, 1);
}

TEST(Script, ActionBeyondTheRunStaysPending) {
    ScriptRun r("0 cw\n10 ccw\n");
    r.ticks(9);
    // The run stops one tick short, so the action is neither applied early nor dropped.
    EXPECT_EQ(r.player->remaining(), 1u);
    EXPECT_EQ(r.player->next_tick(), 10u);
}

}  // namespace
}  // namespace orbis::test

namespace orbis::test {
namespace {

// Writes two lowercase digits a byte, high half first and without gaps: 0x7E becomes "7e".
std::string hex(const Bytes& bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// A report split over two datagrams is one frame: the link is a byte stream. It is read at the
// next 200 ms reader pass, and its target is in the traffic store.
TEST(Script, LinkFeedsTheBridgeLinkAsDatagramsFromThePeer) {
    const Bytes frame = report_frame(MSG_TRAFFIC_REP, 0xABC123, "SCRIPT1");
    const std::size_t half = frame.size() / 2;
    // The space after the first four bytes does not split the datagram: groups on one line are
    // joined, and the line for tick 5 makes the second datagram.
    ScriptRun r("3 link " + hex(Bytes(frame.begin(), frame.begin() + 4)) + " " +
                hex(Bytes(frame.begin() + 4, frame.begin() + half)) + "\n" + "5 link " +
                hex(Bytes(frame.begin() + half, frame.end())) + "\n");
    TrafficStore& traffic = r.session.instrument().traffic;
    r.ticks(9);
    EXPECT_EQ(traffic.traffic_find(0xABC123), nullptr);
    r.ticks(1);
    const PooledRecord* target = traffic.traffic_find(0xABC123);
    ASSERT_NE(target, nullptr);
    EXPECT_STREQ(target->callsign, "SCRIPT1");
    const LinkCounters& c = r.session.instrument().link_reader.counters();
    // The byte count shows that both halves arrived whole, and the single frame that they were
    // joined and not read as two broken ones.
    EXPECT_EQ(c.bytes, frame.size());
    EXPECT_EQ(c.frames, 1u);
    EXPECT_EQ(c.accepted, 1u);
}

TEST(Script, LinkTakesOneDatagramAtMost) {
    Script s;
    std::string error;
    // At two digits a byte this is exactly kMaxDatagram bytes of 0xAA, the longest line accepted.
    // One byte more is refused at parsing, even as a group of its own.
    const std::string full(2 * LinkTransport::kMaxDatagram, 'a');
    EXPECT_TRUE(parse_script("t.txt", "1 link " + full + "\n", s, error)) << error;
    EXPECT_EQ(s.actions[0].numbers.size(), LinkTransport::kMaxDatagram);
    EXPECT_FALSE(parse_script("t.txt", "1 link " + full + " 7e\n", s, error));
    EXPECT_NE(error.find("more than 1600 bytes in one datagram"), std::string::npos) << error;
}

}  // namespace
}  // namespace orbis::test
