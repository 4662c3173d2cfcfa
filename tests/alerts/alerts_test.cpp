/*
 * Checks when alerts come up, which sounds they request, how they are acknowledged and which
 * banner wins. A test sets simulated sensor values, alert sources or settings, runs evaluate(),
 * and compares active_set() with the mask that bits() builds from the expected alert numbers. Some
 * tests raise alerts directly instead, to look at acknowledgement or drawing without any sensor
 * condition. Alerts and sound requests carry over from one evaluation to the next within a test,
 * so tables clear the alerts before each case, and sound checks clear old requests where these
 * would hide the result.
 */
#include "alerts/alerts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/cadence.h"
#include "gfx/layers.h"
#include "screens/screens.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "ui/input_decoder.h"

namespace orbis::test {
namespace {

// Demo off, every alert enabled, a quiet flight: nothing alerts until a test says so.
struct AlertsTest : ::testing::Test, InstrumentFixture {
    AlertsTest() {
        in->screens.screen_end();
        set(CFG_DEMO_MODE, 0);
        set(CFG_G_ALERT, 1);
        set(CFG_AOA_ALERT, 1);
        set(CFG_AOA_FUNC, 1);
        set(CFG_ROLL_ALERT, 1);
        set(CFG_STATE_SYNC_BITS, Alerts::kSyncAlertsBit);
        // One g, no angle of attack and wings level lie below every limit tested here.
        sim.values().g_load = 1.0f;
        sim.values().aoa = 0.0f;
        sim.values().roll = 0.0f;
        // The banner appears only in the on half of the blink, so the tests have to start in that
        // half.
        if (in->input.blink_on() == 0) in->input.blink_toggle();
        // Last, so that sounds requested during start-up and set-up are not counted in a test.
        sim.clear_sound_requests();
    }
    void set(int id, int v) { in->settings.settings_set(id, v); }
    Alerts& alerts() { return in->alerts; }
    void evaluate(bool attitude = true) { alerts().alerts_evaluate(attitude); }
    // The active alerts as a bit set.
    int active_set() {
        // Alert n becomes bit n, which relies on alert_active() returning 0 or 1. Alerts 3 and 8
        // give 8 + 256 = 264, the same as bits({3, 8}).
        int bits = 0;
        for (int n = 0; n < ALERT_COUNT; ++n)
            bits |= alerts().alert_active(n) << n;
        return bits;
    }
    std::string banner_text(bool attitude = true) {
        // A choice without text reads as an empty string, so comparisons need no null check.
        const BannerChoice b = alerts().alerts_banner(attitude);
        return b.text != nullptr ? b.text : "";
    }
    // A knob push and release through the frame passes, as the host delivers it.
    void knob_click() {
        // One frame pass sees the knob down and the next sees it up; the release exists only as
        // the change between the two.
        sim.latches().knob_pressed = 1;
        in->cadence.frame_pass(sink);
        sim.latches().knob_pressed = 0;
        in->cadence.frame_pass(sink);
    }
};

int bits(std::initializer_list<int> alerts) {
    int b = 0;
    for (int n : alerts)
        b |= 1 << n;
    return b;
}

TEST_F(AlertsTest, LoadFactorLevelsRaiseTheirAlertsAndBanner) {
    struct Case {
        float g;
        int active;
        bool red;
    };
    // Each level is tried at its edge, and the stages add up: 1.8 keeps alert 0 and adds alert 1.
    // The sign of the load does not matter, and the banner turns red only with the third stage.
    const Case cases[] = {
        {1.59f, 0, false},
        {1.6f, bits({0}), false},
        {1.8f, bits({0, 1}), false},
        {2.0f, bits({0, 1, 2}), true},
        {-1.59f, 0, false},
        {-1.6f, bits({0}), false},
        {-1.8f, bits({0, 1}), false},
        {-2.0f, bits({0, 1, 2}), true},
        {5.0f, bits({0, 1, 2}), true},
    };
    for (const Case& c : cases) {
        // Alerts come up on a rising edge, so each case needs a cleared start; otherwise its
        // result would depend on the case before it.
        alerts().alerts_clear_all();
        sim.values().g_load = c.g;
        evaluate();
        EXPECT_EQ(active_set(), c.active) << c.g;
        if (c.active == 0) continue;
        EXPECT_EQ(banner_text(), "G LIMIT") << c.g;
        EXPECT_EQ(alerts().alerts_banner(true).red, c.red) << c.g;
    }
}

TEST_F(AlertsTest, EachLoadFactorStageStartsItsOwnTone) {
    sim.values().g_load = 1.6f;
    evaluate();
    EXPECT_TRUE(sim.sound_requested(SOUND_G_CAUTION_1, SOUND_START));
    // Checked before the load rises further, to show that the second tone does not start along
    // with the first.
    EXPECT_FALSE(sim.sound_requested(SOUND_G_CAUTION_2, SOUND_START));
    sim.values().g_load = 1.8f;
    evaluate();
    EXPECT_TRUE(sim.sound_requested(SOUND_G_CAUTION_2, SOUND_START));
    sim.values().g_load = 2.0f;
    evaluate();
    EXPECT_TRUE(sim.sound_requested(SOUND_G_WARNING, SOUND_START));
}

TEST_F(AlertsTest, AnAlertIsRaisedOncePerRisingEdge) {
    sim.values().g_load = 1.6f;
    evaluate();
    // The load stays at 1.6 from here, so a start request after this point would mean that the
    // same excursion was raised twice.
    sim.clear_sound_requests();
    evaluate();
    EXPECT_FALSE(sim.sound_requested(SOUND_G_CAUTION_1, SOUND_START));
    alerts().alerts_acknowledge();
    evaluate();
    EXPECT_EQ(alerts().alert_active(ALERT_G_CAUTION_1), 0);
    // Dropping below the limit stops the tone and arms the alert again; the acknowledgement alone
    // did not, as the evaluation before this showed.
    sim.values().g_load = 1.0f;
    evaluate();
    EXPECT_TRUE(sim.sound_requested(SOUND_G_CAUTION_1, SOUND_STOP));
    EXPECT_EQ(alerts().alert_sounding(ALERT_G_CAUTION_1), 0);
    sim.values().g_load = 1.6f;
    evaluate();
    EXPECT_EQ(alerts().alert_active(ALERT_G_CAUTION_1), 1);
}

TEST_F(AlertsTest, AnAcknowledgedFirstStageHoldsBackTheNext) {
    sim.values().g_load = 1.6f;
    evaluate();
    alerts().alerts_acknowledge();
    // From a cleared start 1.9 would raise alerts 0 and 1. With the first stage acknowledged and
    // the load never back below its limit, neither comes up.
    sim.values().g_load = 1.9f;
    evaluate();
    EXPECT_EQ(active_set(), 0);
}

TEST_F(AlertsTest, AngleOfAttackLevels) {
    struct Case {
        float share;  // of the way from the low to the high limit
        int active;
    };
    const Case cases[] = {{0.79f, 0},
                          {0.8f, bits({3})},
                          {0.95f, bits({3, 4})},
                          {0.995f, bits({3, 4, 5})},
                          {1.5f, bits({3, 4, 5})}};
    set(CFG_AOA_LOW_LIM, 20);
    set(CFG_AOA_HIGH_LIM, 120);
    for (const Case& c : cases) {
        alerts().alerts_clear_all();
        // The limit settings are in tenths of the sensor's unit: 20 and 120 mean 2.0 and 12.0, a
        // span of 10. A share of 0.8 is therefore 2.0 + 8.0 = 10.0.
        sim.values().aoa = 2.0f + 10.0f * c.share;
        evaluate();
        EXPECT_EQ(active_set(), c.active) << c.share;
    }
    // The last case left all three stages active, which would make the banner red; the second
    // stage has to be looked at on its own.
    alerts().alerts_clear_all();
    sim.values().aoa = 2.0f + 10.0f * 0.95f;
    evaluate();
    EXPECT_EQ(banner_text(), "ANGLE");
    EXPECT_FALSE(alerts().alerts_banner(true).red);
}

TEST_F(AlertsTest, AoaWithEqualLimitsOrAnInvalidSensorRaisesNothing) {
    sim.values().aoa = 30.0f;
    set(CFG_AOA_LOW_LIM, 150);
    // The low limit now equals the default high limit of 15.0, so there is no span to divide by.
    // The normalised value is expected to be exactly 0, and even 30.0 raises nothing.
    EXPECT_EQ(alerts().aoa_normalised(), 0.0f);
    evaluate();
    EXPECT_EQ(active_set(), 0);
    set(CFG_AOA_LOW_LIM, 0);
    // The limits are usable again and 30.0 is far above them, so only the missing calibration can
    // keep the alerts down.
    sim.values().aoa_calibrated = false;
    evaluate();
    EXPECT_EQ(active_set(), 0);
}

TEST_F(AlertsTest, BankRightCountsAtTheLimitLeftOnlyBeyondIt) {
    struct Case {
        float roll;
        int active;
    };
    // No limit is set here, so these values rest on the default of 35 degrees. Exactly 35 counts
    // to the right but not to the left, hence the extra -35.1.
    const Case cases[] = {{34.9f, 0},
                          {35.0f, bits({ALERT_BANK_RIGHT})},
                          {-35.0f, 0},
                          {-35.1f, bits({ALERT_BANK_LEFT})}};
    for (const Case& c : cases) {
        alerts().alerts_clear_all();
        sim.values().roll = c.roll;
        evaluate();
        EXPECT_EQ(active_set(), c.active) << c.roll;
    }
    EXPECT_TRUE(sim.sound_requested(SOUND_BANK, SOUND_START));
    EXPECT_EQ(banner_text(), "ROLL");
}

TEST_F(AlertsTest, BankUsesTheUntrimmedRollWhileTheAttitudeIsUsable) {
    set(CFG_ROLL_TRIM, 50);
    // Exactly on the limit, so a trim that lowered the roll would keep the alert from coming up.
    sim.values().roll = 35.0f;
    evaluate();
    EXPECT_EQ(alerts().alert_active(ALERT_BANK_RIGHT), 1);
    alerts().alerts_clear_all();
    // The roll still reads 35.0; the unhealthy attitude sensor alone holds the alert back.
    sim.set_ahrs_healthy(false);
    evaluate();
    EXPECT_EQ(active_set(), 0);
    // Demo mode 2 takes the attitude as usable and still reads the sensor's roll.
    sim.set_ahrs_valid(false);
    set(CFG_DEMO_MODE, 0xAA);
    evaluate();
    EXPECT_EQ(alerts().alert_active(ALERT_BANK_RIGHT), 1);
}

TEST_F(AlertsTest, WithoutTheAttitudeFlagOnlyMonoxideDemoAndTheInfoBoxRemain) {
    sim.values().g_load = 2.5f;
    sim.values().aoa = 15.0f;
    sim.values().roll = 40.0f;
    alerts().sources().co_fitted = true;
    alerts().sources().co_ppm = 200;
    alerts().sources().partner_attitude_alert = true;
    set(CFG_DEMO_MODE, 0xAA);  // the sensor values still count; the demo alert comes up
    evaluate(true);
    // Only two are absent: 6, the left bank, because the roll is to the right, and 11, which is
    // raised by hand below.
    EXPECT_EQ(active_set(), bits({0, 1, 2, 3, 4, 5, 7, 8, 9, 10}));
    alerts().alert_raise(ALERT_NEW_WIRELESS_GPS);
    // The sensor values have not changed. Passing false drops the load, angle, bank and partner
    // alerts that were active a moment ago.
    evaluate(false);
    EXPECT_EQ(active_set(), bits({8, 10, 11}));
    EXPECT_EQ(banner_text(false), "C MONOXIDE");
}

TEST_F(AlertsTest, MonoxideNeedsAFittedSensorAndTwoHundredPpm) {
    // Far above the limit, so that only the missing sensor can explain the silence.
    alerts().sources().co_ppm = 500;
    evaluate(false);
    EXPECT_EQ(active_set(), 0);
    alerts().sources().co_fitted = true;
    alerts().sources().co_ppm = 199;
    evaluate(false);
    EXPECT_EQ(active_set(), 0);
    alerts().sources().co_ppm = 200;
    evaluate(false);
    EXPECT_EQ(active_set(), bits({ALERT_C_MONOXIDE}));
    EXPECT_TRUE(sim.sound_requested(SOUND_C_MONOXIDE, SOUND_START));
}

TEST_F(AlertsTest, AcknowledgementClearsGroupsThenSingles) {
    alerts().sources().co_fitted = true;
    alerts().sources().co_ppm = 250;
    sim.values().aoa = 12.0f;  // 80 % of the default limits
    evaluate();
    ASSERT_EQ(active_set(), bits({3, 8}));
    // Raised by hand to give the angle group two active members; one acknowledgement must clear
    // both and leave the monoxide alert for the next.
    alerts().alert_raise(ALERT_AOA_WARNING);
    alerts().alerts_acknowledge();
    EXPECT_EQ(active_set(), bits({8}));
    // The acknowledged alert is no longer active but stays marked as sounding while its condition
    // lasts, which stops the next evaluation from raising it again.
    EXPECT_EQ(alerts().alert_sounding(ALERT_AOA_CAUTION_1), 1);
    alerts().alerts_acknowledge();
    EXPECT_EQ(active_set(), 0);
    EXPECT_FALSE(alerts().alerts_any_active());
}

TEST_F(AlertsTest, AKnobReleaseAcknowledgesThroughTheDispatcher) {
    alerts().alert_raise(ALERT_G_CAUTION_2);
    alerts().alert_raise(ALERT_BANK_LEFT);
    alerts().alert_raise(ALERT_BANK_RIGHT);
    knob_click();
    // The first click takes the load-factor alert. The two bank alerts are not a group, so they
    // need one click each, left before right.
    EXPECT_EQ(active_set(), bits({6, 7}));
    knob_click();
    EXPECT_EQ(active_set(), bits({7}));
    knob_click();
    EXPECT_EQ(active_set(), 0);
}

TEST_F(AlertsTest, SwitchedOffAlertsAreSilencedAndUnlatched) {
    sim.values().g_load = 2.0f;
    sim.values().aoa = 15.0f;
    sim.values().roll = 40.0f;
    alerts().sources().partner_attitude_alert = true;
    evaluate();
    ASSERT_EQ(active_set(), bits({0, 1, 2, 3, 4, 5, 7, 9}));
    set(CFG_G_ALERT, 0);
    set(CFG_AOA_FUNC, 0);
    set(CFG_ROLL_LIM, 0);
    set(CFG_STATE_SYNC_BITS, 0);
    // The start requests above are dropped so that the stop requests can be checked by themselves.
    // Each setting just changed turns off one family; a roll limit of 0 means no bank alert, not
    // an alert at any bank.
    sim.clear_sound_requests();
    evaluate();
    EXPECT_EQ(active_set(), 0);
    for (const int s : {SOUND_G_WARNING, SOUND_G_CAUTION_2, SOUND_G_CAUTION_1, SOUND_AOA_WARNING,
                        SOUND_AOA_CAUTION_2, SOUND_AOA_CAUTION_1, SOUND_BANK, SOUND_CHK_ATTITUDE})
        EXPECT_TRUE(sim.sound_requested(s, SOUND_STOP)) << s;
    for (const int n : {0, 1, 2, 3, 4, 5})
        EXPECT_EQ(alerts().alert_sounding(n), 0) << n;
}

TEST_F(AlertsTest, DemoAlertIsLatchedWhileDemoModeStaysOn) {
    set(CFG_DEMO_MODE, 0xAA);
    evaluate();
    EXPECT_EQ(banner_text(), "DEMO");
    EXPECT_FALSE(alerts().alerts_banner(true).red);
    alerts().alerts_acknowledge();
    // Demo mode is still on, so without the latch this evaluation would bring the acknowledged
    // alert straight back.
    evaluate();
    EXPECT_EQ(active_set(), 0);
    set(CFG_DEMO_MODE, 0);
    // This evaluation has to see demo mode off, which releases the latch; the next one, with a
    // different demo value, then raises the alert anew.
    evaluate();
    set(CFG_DEMO_MODE, 0x55);
    evaluate();
    EXPECT_EQ(active_set(), bits({ALERT_DEMO}));
}

TEST_F(AlertsTest, BannerShowsOnlyInTheOnHalfOfTheBlink) {
    alerts().alert_raise(ALERT_DEMO);
    EXPECT_EQ(banner_text(), "DEMO");
    // The alert itself stays active; only the blink phase hides its banner.
    in->input.blink_toggle();
    EXPECT_EQ(alerts().alerts_banner(true).kind, BannerKind::NONE);
}

TEST_F(AlertsTest, BannerPriority) {
    struct Case {
        std::initializer_list<int> active;
        bool attitude;
        const char* text;
        bool red;
        int font;
    };
    // Each pair sets a winner against a lower-ranked alert. Rank goes before colour: a load-factor
    // caution beats a red angle warning. Without the attitude flag the load factor does not count,
    // so monoxide wins over alert 0. The longest text, CHK ATTITUDE, is the one that uses font 5.
    const Case cases[] = {
        {{2, 5}, true, "G LIMIT", true, 6},       {{1, 5}, true, "G LIMIT", false, 6},
        {{5, 6}, true, "ANGLE", true, 6},         {{4, 6}, true, "ANGLE", false, 6},
        {{7, 8}, true, "ROLL", false, 6},         {{0, 8}, false, "C MONOXIDE", true, 6},
        {{9, 10}, true, "CHK ATTITUDE", true, 5}, {{10, 11}, true, "DEMO", false, 6},
    };
    for (const Case& c : cases) {
        alerts().alerts_clear_all();
        for (int n : c.active)
            alerts().alert_raise(n);
        const BannerChoice b = alerts().alerts_banner(c.attitude);
        EXPECT_EQ(b.kind, BannerKind::BANNER) << c.text;
        EXPECT_EQ(std::string(b.text), c.text);
        EXPECT_EQ(b.red, c.red) << c.text;
        EXPECT_EQ(b.font, c.font) << c.text;
    }
    alerts().alerts_clear_all();
    // Alone, this alert gives the box; paired with DEMO in the table above it lost to the banner.
    alerts().alert_raise(ALERT_NEW_WIRELESS_GPS);
    EXPECT_EQ(alerts().alerts_banner(true).kind, BannerKind::INFO_BOX);
}

TEST_F(AlertsTest, InformationBoxSitsHigherOnTheAttitudePage) {
    struct Case {
        bool attitude;
        int x0, y0, x1, y1;
    };
    // x1 and y1 lie just outside the box, so the first one covers x 100 to 219 and y 56 to 85, 120
    // by 30 pixels; the other is 40 high.
    for (const Case& c : {Case{true, 100, 56, 220, 86}, Case{false, 100, 80, 220, 120}}) {
        Pixel* layer = in->layers.front();
        // An empty layer makes any pixel outside the box read 0, so the checks on the neighbours
        // fix its size as well as its position.
        gfx_clear(layer);
        alerts().alerts_clear_all();
        alerts().alert_raise(ALERT_NEW_WIRELESS_GPS);
        alerts().alerts_draw(layer, c.attitude);
        auto at = [&](int x, int y) { return layer[y * kDisplayWidth + x]; };
        EXPECT_EQ(at(c.x0, c.y0), 0xFF00FFFFu);
        EXPECT_EQ(at(c.x1 - 1, c.y1 - 1), 0xFF00FFFFu);
        EXPECT_EQ(at(c.x1, c.y1 - 1), 0u);
        EXPECT_EQ(at(c.x0, c.y1), 0u);
        EXPECT_EQ(at(c.x0 - 1, c.y0), 0u);
    }
}

TEST(AlertsStartUp, StartUpClearsEveryAlert) {
    // Built without AlertsTest, whose constructor changes settings and sensor values, so this sees
    // the state that start-up itself leaves.
    InstrumentFixture f;
    EXPECT_FALSE(f.in->alerts.alerts_any_active());
    EXPECT_EQ(f.in->alerts.alert_sounding(ALERT_DEMO), 0);
}

}  // namespace
}  // namespace orbis::test
