// The "SALT" field: the alerter's colours, its sound, and the "SET ALT" step it brings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alerts/sounds.h"
#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "pages/attitude/air_instruments.h"
#include "pages/attitude/air_support.h"
#include "pages/attitude_fixture.h"
#include "pages/fields/fields.h"
#include "settings/settings.h"
#include "ui/control_harness.h"
#include "ui/dispatcher.h"
#include "ui/prompt_box.h"

namespace orbis::test {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;

// Puts the field alone on the attitude page: all nine slots of profile 0 are emptied and slot 5
// gets it back, with 5000 selected. Nothing else draws, so a test can compare the whole layer with
// a picture built by scene().
struct SaltRig : AttitudeFixture {
    SaltRig() {
        for (int s = 0; s < 9; ++s)
            in->fields.set_field(0, s, FIELD_NONE);
        in->fields.set_field(0, 5, FIELD_SET_ALT);
        sel().set_selected_altitude(5000);
    }
    AltitudeSelect& sel() { return in->air_instruments.select(); }
    // Steps the alerter once after the altitude is set, so that its state and the drawn colour
    // answer to the new height and not to the last one.
    void fly(int feet) {
        set_altitude(sim, *in, feet);
        sel().frame();
    }
    // Clears both layers first, since ink left by an earlier render would break the exact
    // comparison, then returns a copy of the front layer that later renders can't change.
    std::vector<Pixel> render() {
        gfx_clear(in->layers.front());
        gfx_clear(in->layers.back());
        in->fields.render_fields();
        return {in->layers.front(), in->layers.front() + kDisplayPixels};
    }
    // Slot 5 (280, 70): label nudged 2 left; four-digit thousands end at 273, the hundreds at 298.
    std::vector<Pixel> scene(Pixel label, Pixel value, const char* thousands = "5") {
        std::vector<Pixel> s(kDisplayPixels, 0);
        const Fonts& f = in->fonts;
        const int small = f.font_for_size(10);
        // The shadow goes down one pixel right and below, before the text, so that the text covers
        // it. The label's shadow is opaque grey, while the value's is translucent black.
        f.font_draw_text_centred(s.data(), kW, kH, small, 279, 71, 0xFF303030, "SALT");
        f.font_draw_text_centred(s.data(), kW, kH, small, 278, 70, label, "SALT");
        const int large = f.font_for_size(20);
        const int medium = f.font_for_size(14);
        f.font_draw_text_right(s.data(), kW, kH, large, 274, 78, 0x90000000, thousands);
        f.font_draw_text_right(s.data(), kW, kH, large, 273, 77, value, thousands);
        f.font_draw_text_right(s.data(), kW, kH, medium, 299, 78, 0x90000000, "000");
        f.font_draw_text_right(s.data(), kW, kH, medium, 298, 77, value, "000");
        return s;
    }
};

struct Salt : SaltRig, ::testing::Test {};

TEST_F(Salt, ColourFollowsTheAlerter) {
    // 1000 ft below the selected 5000 is outside the alert band, so the value shares the label's
    // white. The later heights step through it: 4850 is 150 ft short and counts as near, 4950 is
    // 50 ft short and counts as reached.
    fly(4000);
    EXPECT_TRUE(render() == scene(0xFFFFFFFF, 0xFFFFFFFF)) << "away: the label colour";
    EXPECT_TRUE(in->fields.selected_altitude_present());
    fly(4850);
    ASSERT_EQ(sel().state(), AltitudeSelect::NEAR);
    // Each call flips the flash phase: the first shows yellow, the second goes back to white.
    in->air_instruments.alerter_500ms();
    EXPECT_TRUE(render() == scene(0xFFFFFFFF, 0xFFFFFF00)) << "approaching: flashing yellow";
    in->air_instruments.alerter_500ms();
    EXPECT_TRUE(render() == scene(0xFFFFFFFF, 0xFFFFFFFF)) << "the flash's other half";
    fly(4950);
    EXPECT_TRUE(render() == scene(0xFFFFFFFF, 0xFF00FF00)) << "at the altitude: the value colour";
    // Only the style changes here; the altitude stays at 4950, so the value keeps its "reached"
    // role in the new palette.
    style(UI_STYLE_VINTAGE);
    EXPECT_TRUE(render() == scene(0xFFC0A03E, 0xFFD0B04E));
    // Two alerter frames run 2000 ft below the selection before the picture is taken, so only the
    // state after the second is checked.
    fly(3000);
    fly(3000);
    EXPECT_TRUE(render() == scene(0xFFC0A03E, 0xFFFFFFFF)) << "the vintage label colour is white";
}

TEST_F(Salt, OffAndFiveDigitAltitudes) {
    sel().set_selected_altitude(AltitudeSelect::kOff);
    std::vector<Pixel> off(kDisplayPixels, 0);
    const Fonts& f = in->fonts;
    f.font_draw_text_centred(off.data(), kW, kH, f.font_for_size(10), 279, 71, 0xFF303030, "SALT");
    f.font_draw_text_centred(off.data(), kW, kH, f.font_for_size(10), 278, 70, 0xFFFFFFFF, "SALT");
    // With no altitude selected the value is one centred string with the label's opaque shadow,
    // not the two right-aligned parts that scene() draws.
    f.font_draw_text_centred(off.data(), kW, kH, f.font_for_size(20), 281, 89, 0xFF303030, "---");
    f.font_draw_text_centred(off.data(), kW, kH, f.font_for_size(20), 280, 88, 0xFF00FF00, "---");
    EXPECT_TRUE(render() == off);
    EXPECT_TRUE(in->fields.selected_altitude_present()) << "even when off";

    sel().set_selected_altitude(12000);
    fly(0);
    std::vector<Pixel> wide(kDisplayPixels, 0);
    f.font_draw_text_centred(wide.data(), kW, kH, f.font_for_size(10), 279, 71, 0xFF303030, "SALT");
    f.font_draw_text_centred(wide.data(), kW, kH, f.font_for_size(10), 278, 70, 0xFFFFFFFF, "SALT");
    // Two thousands digits move both parts 5 pixels right of their four-digit places: "12" ends at
    // 278 instead of 273, "000" at 303 instead of 298.
    f.font_draw_text_right(wide.data(), kW, kH, f.font_for_size(20), 279, 78, 0x90000000, "12");
    f.font_draw_text_right(wide.data(), kW, kH, f.font_for_size(20), 278, 77, 0xFFFFFFFF, "12");
    f.font_draw_text_right(wide.data(), kW, kH, f.font_for_size(14), 304, 78, 0x90000000, "000");
    f.font_draw_text_right(wide.data(), kW, kH, f.font_for_size(14), 303, 77, 0xFFFFFFFF, "000");
    EXPECT_TRUE(render() == wide);
}

// Counts the altitude sounds now in the log and leaves the log as it is, so the caller must clear
// it between counts. EXPECT is used because gtest's ASSERT macros can't return from a function
// with a result.
int altitude_sounds(const SimHardware& sim) {
    int n = 0;
    for (int i = 0; i < sim.sound_request_count(); ++i) {
        const SoundRequest r = sim.sound_request(i);
        if (r.sound == SOUND_ALTITUDE) {
            EXPECT_EQ(r.command, SOUND_PLAY_ONCE);
            ++n;
        }
    }
    return n;
}

// Through whole frames: the alerter raises the alert, the field on the page sounds it once.
TEST(SaltSound, ApproachingTheSelectedAltitudeSoundsOnce) {
    struct Case {
        int profile;
        int sounds;
    };
    // Profile 2 carries the field by default and profile 0 doesn't, so the second case shows that
    // the alert alone makes no sound.
    for (const Case c : {Case{2, 1}, Case{0, 0}}) {
        // A new fixture for each case keeps alerter state and logged requests from carrying over.
        AttitudeFixture f;
        f.in->settings.settings_set(CFG_FIELD_SET, c.profile);
        set_altitude(f.sim, *f.in, 4000);
        // Lets the alerter settle at 4000 and then drops what was logged, so that only the climb
        // to 4850 is counted. No altitude is selected here; the test leans on the fixture's
        // starting selection.
        f.run_ticks(3);
        f.sim.clear_sound_requests();
        set_altitude(f.sim, *f.in, 4850);
        // The alerts' own requests fill the log every frame: count frame by frame.
        int sounds = 0;
        for (int k = 0; k < 30; ++k) {
            f.run_ticks(1);
            sounds += altitude_sounds(f.sim);
            f.sim.clear_sound_requests();
        }
        EXPECT_EQ(sounds, c.sounds) << "profile " << c.profile;
    }
}

struct SaltClicks : ControlHarness, ::testing::Test {
    SaltClicks() { set(CFG_DEMO_MODE, 0); }

    // Clicks along the sequence of the page until "SET ALT" opens or the sequence ends.
    bool clicks_reach_set_alt() {
        // One frame draws the page with the profile just set before the first click.
        run_ticks(1);
        // Twelve clicks are the upper bound, so a sequence that never ends gives false instead of
        // hanging the test.
        for (int k = 0; k < 12; ++k) {
            click();
            if (in->air_instruments.select().alt_mode()) return true;
            if (in->dispatch.seq_table() == STEPS_NONE) return false;
            run_ticks(1);
        }
        return false;
    }
};

// "SET ALT" is a step of the sequence only while the field is on the page.
TEST_F(SaltClicks, ProfileWithTheFieldOffersSetAlt) {
    set(CFG_FIELD_SET, 2);
    ASSERT_TRUE(clicks_reach_set_alt());
    run_ticks(1);
    EXPECT_STREQ(in->prompt.title(), "SET ALT");
    EXPECT_STREQ(in->prompt.value(), "5000");
    // Leaves the open step and rewinds the sequence. Otherwise the second search would start in
    // the middle, with "SET ALT" possibly still open.
    in->dispatch.exit_all_modes();
    in->dispatch.seq_reset();
    set(CFG_FIELD_SET, 0);
    EXPECT_FALSE(clicks_reach_set_alt());
}

}  // namespace
}  // namespace orbis::test
