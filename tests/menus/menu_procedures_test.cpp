#include "menus/menu_procedures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "alerts/sounds.h"
#include "gfx/layers.h"
#include "gfx/text_log.h"
#include "hw/address_editor.h"
#include "link/framing.h"
#include "link/kestrel.h"
#include "menu_rig.h"
#include "menus/setup_menu.h"
#include "nav/config_qr.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "support/link_peer.h"
#include "ui/prompt_box.h"

namespace orbis::test {
namespace {

// Bridge reset messages among those written.
int resets(const MemoryLink& wire) {
    int n = 0;
    for (const Bytes& m : wire.written)
        n += m.size() > 2 && m[0] == MSG_KORVANTA && m[2] == KV_BRIDGE_RESET ? 1 : 0;
    return n;
}

struct Procedure : MenuRig, ::testing::Test {
    void enter(int item) {
        open(1);
        go_to(item);
        press();
    }
    // The soft keys' labels without their shadows, left first.
    std::vector<std::string> keys() {
        in->text_log.clear();
        in->menu.menu_soft_keys(in->layers.front());
        std::vector<std::string> out;
        for (int i = 0; i < in->text_log.size(); ++i) {
            if (in->text_log[i].colour != kMenuShadow) out.push_back(in->text_log[i].text);
        }
        return out;
    }
};

// The simulated measurement never sets its status: after the right button's step and the
// steps of the following frames the measurement reports finished, and failed.
TEST_F(Procedure, PitotZeroFailsWithTheSimulatedSensor) {
    enter(ITEM_PITOT_ZERO);
    EXPECT_EQ(value(), "PRESS TO STOP");
    EXPECT_EQ(message(0), "Uncover Pitot.");
    EXPECT_EQ(message(1), "Aicraft must be stationary");
    EXPECT_EQ(sim.hw_pitot_zero_phase(), 2);
    EXPECT_EQ(keys(), (std::vector<std::string>{"DONE", "ZERO"}));
    press_right();
    int measuring = 0;
    while (message(0) == "Measuring..." && measuring < 20) {
        EXPECT_EQ(keys(), (std::vector<std::string>{"CANCEL"}));
        ++measuring;
        frame();
    }
    // The right button's step and nine frame steps report not finished.
    EXPECT_EQ(measuring, 9);
    EXPECT_EQ(sim.hw_pitot_zero_phase(), 0);
    EXPECT_EQ(message(0), "Measurement Failed");
    EXPECT_EQ(message(1), "P-S Difference too large 0.0");
    EXPECT_EQ(value(), "PRESS TO EXIT");
    frame();
    EXPECT_EQ(message(0), "Measurement Failed");
    // Leaving and entering again arms a new measurement.
    press();
    EXPECT_EQ(value(), "PRESS TO ZERO");
    press();
    EXPECT_EQ(message(0), "Uncover Pitot.");
}

TEST_F(Procedure, PitotZeroWaitsForAlignment) {
    sim.values().align_complete_2 = false;
    enter(ITEM_PITOT_ZERO);
    EXPECT_EQ(message(0), "Waiting for Align Complete...");
}

// The bridge reset goes out on the bridge link (a TETHER on serial port 3).
TEST_F(Procedure, ResetTetherStates) {
    MemoryLink wire;
    in->link.attach_writer(&wire);
    enter(ITEM_RESET_TETHER);
    EXPECT_EQ(value(), "NO");
    EXPECT_EQ(message(0), "Wi-Fi settings will");
    EXPECT_TRUE(in->prompt.right_arrow());
    EXPECT_FALSE(in->prompt.left_arrow());
    press();  // the click does not leave
    EXPECT_TRUE(in->menu.state().entered);
    EXPECT_EQ(value(), "NO");
    hold_right();  // nothing in state 0
    frame();
    EXPECT_EQ(in->menu.state().reset_state, 0);
    EXPECT_EQ(resets(wire), 0);
    turn_by(1);
    EXPECT_EQ(value(), "YES");
    EXPECT_EQ(message(0), "Hold RESET to");
    EXPECT_FALSE(in->prompt.right_arrow());
    EXPECT_TRUE(in->prompt.left_arrow());
    hold_right();
    frame();
    EXPECT_EQ(resets(wire), 1);
    EXPECT_EQ(value(), "COMPLETE");
    EXPECT_EQ(message(1), "Confirm settings on webpage.");
    EXPECT_FALSE(in->prompt.right_arrow());
    EXPECT_FALSE(in->prompt.left_arrow());
    hold_right();
    EXPECT_FALSE(in->menu.state().open);
    in->link.attach_writer(nullptr);
}

TEST_F(Procedure, SignetConfigurationDialog) {
    enter(ITEM_SIGNET_CFG);
    EXPECT_EQ(title(), "SIGNET CFG");
    EXPECT_EQ(in->prompt.title_colour(), kMenuEnteredColour);
    EXPECT_EQ(message(0), "SIGNET Cfg: Press right button");
    EXPECT_EQ(message(1), "POP Ver: 3.4.0 PNR-5550101-011");
    EXPECT_EQ(message(2), " CRC: 0x12345678");
    press_right();
    EXPECT_EQ(message(1), "GOP Ver: 1.4.3 PNR-5550102-012");
    EXPECT_EQ(message(2), "CRC: 0x12345678");
    press_right();
    EXPECT_EQ(title(), "CALL SIGN");
    EXPECT_EQ(value(), "N123");
    EXPECT_EQ(in->prompt.value_style(), PROMPT_VALUE_TEXT_ENTRY);
    // Clicks move the cursor (they do not leave the item); a blank grows under it.
    for (int i = 0; i < 4; ++i)
        press();
    EXPECT_TRUE(in->menu.state().entered);
    EXPECT_EQ(value(), "N123 ");
    turn_by(1);
    EXPECT_EQ(value(), "N123A");
    press();
    press();
    press();
    press();  // cursor 0 again
    EXPECT_EQ(in->prompt.cursor_position(), 0);
    turn_by(1);  // N -> P: no O going up
    EXPECT_EQ(value(), "P123A   ");
    turn_by(-1);  // P -> O going down
    EXPECT_EQ(value(), "O123A   ");
    press_right();  // blanks closed up, the address derived from the registration
    EXPECT_STREQ(sim.hw_xpdr_flight_id(), "O123A");
    EXPECT_EQ(title(), "ICAO CODE");
    EXPECT_TRUE(in->address_editor.changed());
    press_right();
    EXPECT_EQ(title(), "V-MAX");
    EXPECT_EQ(value(), "< 75");  // the empty block's class 0
    turn_by(2);
    EXPECT_EQ(value(), "75 to 150");
    press_right();
    EXPECT_EQ(sim.hw_xpdr_vmax(), 2);
    EXPECT_EQ(title(), "VSO");
    press_right();
    EXPECT_EQ(title(), "ADSB-IN");
    turn_by(3);
    EXPECT_EQ(value(), "1090 & 978");
    EXPECT_FALSE(in->prompt.right_arrow());
    press_right();
    EXPECT_EQ(value(), "COMPLETE");
    EXPECT_EQ(message(2), "or right for ADVANCED CFG");
    EXPECT_EQ(keys(), (std::vector<std::string>{"DONE", "ADVANCED"}));
    press_right();
    EXPECT_EQ(title(), "EMITTER TYPE");
    turn_by(4);
    EXPECT_EQ(value(), "HIGH VORTEX");
    EXPECT_EQ(message(2), "high vortex large (ex. 757)");
    press_right();
    EXPECT_EQ(title(), "SIZE CODE");
    EXPECT_EQ(message(1), "Unknown");
    press_right();
    EXPECT_EQ(title(), "DEFAULT SQWK");
    EXPECT_EQ(value(), "0000");
    turn_by(-2);
    press();
    turn_by(1);
    EXPECT_EQ(value(), "6100");
    press_right();
    EXPECT_EQ(sim.hw_xpdr_default_squawk(), 6100);
    // The left button closes the dialog and the menus.
    press_left();
    EXPECT_FALSE(in->menu.state().open);
    EXPECT_EQ(in->menu.procedures().signet().dialog_step(), 0);
}

// Gyro calibration on the sensor side's run: warm-up, request, alignment, the run, success.
TEST_F(Procedure, GyroCalibrationRun) {
    enter(ITEM_GYRO_CAL);
    EXPECT_EQ(value(), "WARMUP");
    EXPECT_EQ(message(2), "20 0 (PS)");
    EXPECT_EQ(keys(), (std::vector<std::string>{"DONE"}));
    sim.hw_clock_advance(SimHardware::kWarmUpTicks);
    frame();
    EXPECT_EQ(value(), "PRESS CALIB");
    EXPECT_EQ(message(2), "with no motion present (PS)");
    EXPECT_EQ(keys(), (std::vector<std::string>{"DONE", "CALIB"}));
    press_right();
    EXPECT_EQ(value(), "ALIGN");  // the request starts the run on an aligned sensor
    frame();
    EXPECT_EQ(value(), "STABILIZE");
    for (int i = 0; i < 60; ++i)
        sim.hw_gyro_cal_step();
    frame();
    EXPECT_EQ(value(), "CALIBRATING..");
    EXPECT_TRUE(keys().empty());  // no left key while calibrating
    press_left();                 // and the left button does not leave
    EXPECT_TRUE(in->menu.state().open);
    press();  // nor does the knob
    EXPECT_TRUE(in->menu.state().entered);
    for (int i = 0; i < 300; ++i)
        sim.hw_gyro_cal_step();
    frame();
    EXPECT_EQ(value(), "COMPLETE");
    EXPECT_EQ(in->prompt.message_colour(), kMessageGreen);
    // Left, the run is cancelled.
    press();
    EXPECT_EQ(value(), "PRESS TO CAL");
    EXPECT_EQ(sim.hw_gyro_cal_state(), 6);
}

// The remote magnetometer's installation over the levelling counter. The sensor reports its
// own levelling angles, so the angles step goes straight to the save and the save uses them.
TEST_F(Procedure, FluxonInstallationWithSensorLevelling) {
    sim.values().level_roll = 1.26f;
    sim.values().level_pitch = -0.54f;
    enter(ITEM_FLUXON_INSTL);
    EXPECT_EQ(value(), "PRESS INSTALL");
    EXPECT_EQ(message(2), "SW VER: 1.1.1 0xABABABAB");
    EXPECT_EQ(keys(), (std::vector<std::string>{"DONE", "INSTALL"}));
    press_right();
    frame();  // aligned: on by itself
    EXPECT_EQ(title(), "INTERFERENCE");
    EXPECT_EQ(value(), "LIGHTS");
    EXPECT_EQ(message(2), "Cur: 100  Min:100  Max:100");
    turn_by(1);
    EXPECT_EQ(value(), "AVIONICS");
    press();  // the knob click is the procedure's while it runs
    EXPECT_TRUE(in->menu.state().entered);
    turn_by(4);
    EXPECT_EQ(value(), "REVIEW");
    EXPECT_EQ(message(0), "Interference range: 0%");
    EXPECT_EQ(message(1), "Min: LIGHTS 100");
    EXPECT_FALSE(in->prompt.right_arrow());
    press_right();
    EXPECT_EQ(title(), "INSTL ORIENT");
    EXPECT_EQ(value(), "LUP+WAFT");
    turn_by(6);
    EXPECT_EQ(value(), "LDN+WLT");
    press_right();
    EXPECT_EQ(in->settings.calib_get_byte(13), 10);
    EXPECT_EQ(title(), "ORBIS");
    press_right();
    EXPECT_EQ(title(), "SAVE (Y/N)");
    EXPECT_EQ(value(), "Y/N?");
    EXPECT_EQ(message(2), "Roll Right 1.3 Pitch Down 0.5");
    turn_by(-1);
    EXPECT_EQ(value(), "YES");
    press_right();
    EXPECT_EQ(in->settings.calib_get(16), 13);
    EXPECT_EQ(in->settings.calib_get(15), -5);
    EXPECT_EQ(value(), "COMPLETE");
    press_left();
    EXPECT_FALSE(in->menu.state().open);
}

TEST_F(Procedure, FluxonInstallationDeclined) {
    enter(ITEM_FLUXON_INSTL);
    for (int i = 0; i < 4; ++i)
        press_right();
    ASSERT_EQ(title(), "SAVE (Y/N)");
    turn_by(1);
    EXPECT_EQ(value(), "NO");
    press_right();
    EXPECT_EQ(value(), "INCOMPLETE");
    EXPECT_EQ(message(0), "Installation incomplete");
}

// The twelve-point rose: the turn still needed is measured from the heading taken when the
// first record started collecting.
TEST_F(Procedure, FluxonCalibrationCountsTheTurnToTheNextPoint) {
    enter(ITEM_FLUXON_CAL);
    in->mag.mag_step();  // the reset the item asked for while it was not entered
    frame();
    EXPECT_EQ(value(), "PRESS CALIB");
    EXPECT_EQ(message(2), "Press right button to begin.");
    EXPECT_EQ(keys(), (std::vector<std::string>{"DONE", "CALIB"}));
    press_right();
    in->mag.mag_step();  // start -> collecting
    frame();
    EXPECT_EQ(in->mag.mag_cal_state(), MAG_CAL_COLLECTING);
    EXPECT_EQ(message(0), "Orient aircraft to ");
    EXPECT_EQ(message(1), "360 deg");
    EXPECT_EQ(value(), "360");  // no reference yet
    EXPECT_EQ(keys(), (std::vector<std::string>{"CANCEL", "NEXT"}));
    sim.set_heading(100.0f);
    press_right();  // the record at 0 degrees collects
    EXPECT_EQ(message(0), "Calibration in progress");
    EXPECT_EQ(message(2), "360 deg");
    EXPECT_EQ(value().substr(0, 5), "1/12 ");
    for (int i = 0; i < RoseRecord::kSamples + 2 && in->mag.mag_rose_active(); ++i)
        in->mag.mag_step();
    ASSERT_FALSE(in->mag.mag_rose_active());
    sim.set_heading(130.0f);
    frame();
    EXPECT_EQ(message(1), "30 deg");
    EXPECT_EQ(value(), ">> 0 <<");
    EXPECT_EQ(in->prompt.value_colour(), kMessageGreen);
    sim.set_heading(120.0f);
    frame();
    EXPECT_EQ(value(), ">> 10 >>");
    sim.set_heading(145.0f);
    frame();
    EXPECT_EQ(value(), "<< 15 <<");
    // The left button gives up the collection and "SPD ASST" back; the menus stay.
    press_left();
    EXPECT_TRUE(in->menu.state().open);
    in->mag.mag_step();
    frame();
    EXPECT_EQ(in->mag.mag_cal_state(), MAG_CAL_IDLE);
    EXPECT_EQ(value(), "PRESS CALIB");
}

// A finished calibration is put in use when the pilot leaves its item (a click or the menu's
// close), not only at the next start-up or a "SERIAL 4" change.
struct CalibrationInUse : Procedure {
    static constexpr float kRad = 3.14159265f / 180.0f;

    // Offsets 0 and scales 2 in use for the source "SERIAL 4" selects.
    void stored_scales_of_two(bool remote) {
        set(CFG_SERIAL_4, remote ? 1 : 0);
        for (int item : remote ? std::vector<int>{22, 23, 24} : std::vector<int>{1, 2, 3})
            in->settings.calib_set(item, 0);
        for (int item : remote ? std::vector<int>{25, 26, 27} : std::vector<int>{4, 8, 12})
            in->settings.calib_set(item, 200000);
        in->mag.mag_init();
        ASSERT_FLOAT_EQ(in->mag.scales().x, 2.0f);
    }
    // Four circles about an offset of (3, -7): the swing stores offsets and unit scales.
    void swing() {
        for (int step = 0; step < 400 && in->mag.mag_cal_state() != MAG_CAL_DONE; ++step) {
            const float h = 10.0f * static_cast<float>(step);
            sim.set_heading(h);
            sim.values().mag_x = 20.0f * std::cos(h * kRad) + 3.0f;
            sim.values().mag_y = 20.0f * std::sin(h * kRad) - 7.0f;
            in->mag.mag_step();
        }
    }
    // Twelve points of an ellipse about (10, 5) from the remote magnetometer: the rose stores
    // offsets and the scales 1 and 1.5.
    void rose() {
        in->mag.mag_step();
        for (int i = 0; i < kRosePoints; ++i) {
            in->mag.mag_rose_next();
            const float h = static_cast<float>(in->mag.mag_rose_heading()) * kRad;
            sim.values().remote_mag_x = 10.0f + 30.0f * std::cos(h);
            sim.values().remote_mag_y = 5.0f + 20.0f * std::sin(h);
            sim.values().raw_accel_z = 1.0f;
            for (int k = 0; k < RoseRecord::kSamples; ++k)
                in->mag.mag_step();
        }
        in->mag.mag_step();
    }
};

TEST_F(CalibrationInUse, LeavingFluxonCalAfterSuccessPutsTheRoseInUse) {
    for (bool close_menu : {false, true}) {
        SCOPED_TRACE(close_menu ? "menus closed" : "item left by the click");
        stored_scales_of_two(true);
        enter(ITEM_FLUXON_CAL);
        in->mag.mag_step();  // the reset the item asked for while it was not entered
        frame();
        press_right();
        rose();
        frame();
        ASSERT_EQ(in->mag.mag_cal_state(), MAG_CAL_DONE);
        EXPECT_EQ(value(), "COMPLETE");
        EXPECT_FLOAT_EQ(in->mag.scales().x, 2.0f) << "still the old calibration";
        if (close_menu)
            in->menu.menu_close();
        else
            press();
        EXPECT_NEAR(in->mag.offsets().x, 10.0f, 1e-3f);
        EXPECT_NEAR(in->mag.offsets().y, 5.0f, 1e-3f);
        EXPECT_FLOAT_EQ(in->mag.scales().x, 1.0f);
        EXPECT_NEAR(in->mag.scales().y, 1.5f, 1e-4f);
        in->menu.menu_close();
        in->mag.mag_step();
    }
}

// The simulated layer never offers INT MAG CAL (it has no internal magnetometer of its own), so
// its procedure is driven as the menu would drive it.
TEST_F(CalibrationInUse, LeavingIntMagCalAfterSuccessPutsTheSwingInUse) {
    stored_scales_of_two(false);
    MenuState st;
    MenuItems items(in->menu.context(), st);
    MenuProcedures procedures(in->menu.context(), st, items);
    procedures.draw(ITEM_INT_MAG_CAL, false, kMenuWhite);
    in->mag.mag_step();
    procedures.draw(ITEM_INT_MAG_CAL, true, kMenuWhite);
    procedures.right(ITEM_INT_MAG_CAL);
    swing();
    ASSERT_EQ(in->mag.mag_cal_state(), MAG_CAL_DONE);
    EXPECT_FLOAT_EQ(in->mag.scales().x, 2.0f) << "the swing's offsets, but not its scales";
    procedures.left(ITEM_INT_MAG_CAL);
    EXPECT_NEAR(in->mag.offsets().x, 3.0f, 1e-3f);
    EXPECT_NEAR(in->mag.offsets().y, -7.0f, 1e-3f);
    EXPECT_FLOAT_EQ(in->mag.scales().x, 1.0f);
    EXPECT_FLOAT_EQ(in->mag.scales().y, 1.0f);
    // Leaving without a finished calibration leaves the constants in use alone.
    procedures.draw(ITEM_INT_MAG_CAL, false, kMenuWhite);
    in->mag.mag_step();
    ASSERT_EQ(in->mag.mag_cal_state(), MAG_CAL_IDLE);
    in->settings.calib_set(1, 500000);
    procedures.left(ITEM_INT_MAG_CAL);
    EXPECT_NEAR(in->mag.offsets().x, 3.0f, 1e-3f);
}

// All-zero axes give -atan2(0, 0), a negative zero: shown as 0, never "-0".
TEST_F(Procedure, MagMonitorShowsAZeroHeadingWithoutASign) {
    in->mag.mag_step();
    ASSERT_TRUE(in->mag.mag_heading_valid());
    enter(ITEM_MAG_MONITOR);
    EXPECT_EQ(message(2), "XYZ 0.0 0.0 0.0   0");
}

TEST_F(Procedure, VibrationMonitorShowsLevelsAndResetsThem) {
    enter(ITEM_VIBE_MONITOR);
    EXPECT_EQ(value(), "PRESS TO STOP");
    EXPECT_EQ(message(0), "Vibration Monitor");
    EXPECT_EQ(message(1).substr(0, 6), "Accel ");
    EXPECT_NE(message(1).find(" | Peak "), std::string::npos);
    int peak = 0;
    for (int i = 0; i < 20; ++i)
        frame();
    sim.hw_vibration_accel(&peak);
    EXPECT_GT(peak, 0);
    press();
    EXPECT_EQ(value(), "PRESS TO VIEW");
    sim.hw_vibration_accel(&peak);
    EXPECT_LE(peak, 9);
}

// The code is shown only while the attitude health condition fails (or the demo runs).
TEST_F(Procedure, GetConfigRequestsTheCode) {
    enter(ITEM_GET_CONFIG);
    EXPECT_TRUE(in->config_qr.requested());
    EXPECT_EQ(value(), "WAIT");
    sim.values().ahrs_healthy = false;
    frame();
    frame();
    EXPECT_TRUE(in->config_qr.drawn());
    EXPECT_EQ(value(), "SCAN");
    press();
    EXPECT_FALSE(in->config_qr.requested());
    EXPECT_EQ(value(), "PRESS KNOB");
}

// The second display's configuration through the KESTREL channel's editor: grey and asked
// for until one has come, then its rows.
TEST_F(Procedure, KestrelConfigurationRows) {
    set(CFG_SERIAL_1, 5);
    open(1);
    go_to(ITEM_KESTREL_CFG);
    EXPECT_EQ(in->prompt.title_colour(), kMenuGreyColour);
    press();
    EXPECT_FALSE(in->menu.state().entered);
    Bytes config = {MSG_KORVANTA, 0, 0, 0, 0x41, KV_KESTREL_CONFIG, 1, 0};
    config.resize(36, 0);
    config[18] = 3;  // its serial port 3: TTH+ORBIS
    in->kestrel.kestrel_packet(config.data(), config.size());
    ASSERT_TRUE(in->kestrel.kestrel_configured());
    frame();
    press();
    EXPECT_EQ(title(), " SERIAL 2 ");
    EXPECT_EQ(value(), "ORBIS");
    EXPECT_TRUE(in->prompt.right_arrow());
    EXPECT_FALSE(in->prompt.left_arrow());
    press();  // change the row
    for (const char* name : {"NAVCOMM", "NMEA 4800", "NMEA 9600", "NMEA 9600"}) {
        turn_by(1);
        EXPECT_EQ(value(), name);
    }
    EXPECT_FALSE(in->prompt.right_arrow());
    turn_by(-1);
    EXPECT_EQ(in->kestrel.kestrel_config_value(KESTREL_SERIAL_2), 4);
    press();  // back to choosing rows
    turn_by(9);
    EXPECT_EQ(title(), "DIGITAL AP");
    EXPECT_EQ(in->kestrel.kestrel_config_row(), KESTREL_DIGITAL_AP);
    // Its serial port 3 carries the bridge: with none on ours, the bridge is still configured.
    set(CFG_SERIAL_3, 0);
    EXPECT_TRUE(in->menu.item_offered(ITEM_RESET_TETHER));
}

TEST_F(Procedure, WirelessGpsStatus) {
    open(0);
    go_to(ITEM_WIRELESS_GPS);
    press();
    EXPECT_EQ(message(0), "Wireless GPS Status");
    EXPECT_EQ(message(1), "Position Available: No");
    EXPECT_EQ(message(2), "Flight Plan Recieved: No");
    set(CFG_DEMO_MODE, 85);
    frame();
    EXPECT_EQ(message(1), "Position Available: Yes");
    set(CFG_DEMO_MODE, 0);
    turn_by(-1);
    EXPECT_EQ(value(), "DISABLED");
    EXPECT_EQ(in->settings.settings_get(CFG_WIRELESS_GPS), 0);
    EXPECT_EQ(message(0), "");
}

// The test tone plays while "AUDIO VOL" is entered, and stops when it is left or the menus close.
TEST_F(Procedure, AudioVolumeTestTone) {
    open(0);
    go_to(ITEM_AUDIO_VOL);
    sim.clear_sound_requests();
    press();
    EXPECT_TRUE(sim.sound_requested(5, SOUND_START));
    turn_by(2);
    EXPECT_EQ(in->settings.settings_get(CFG_AUDIO_VOL), 7);
    sim.clear_sound_requests();
    press_left();
    EXPECT_FALSE(in->menu.state().open);
    EXPECT_TRUE(sim.sound_requested(5, SOUND_STOP));
}

}  // namespace
}  // namespace orbis::test
