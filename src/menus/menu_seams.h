#pragma once

#include <cstdint>

namespace orbis {

class Hardware;
class Settings;

// What the menus use of subsystems that live elsewhere: the magnetometer with its calibrations
// and the configuration QR code, and the peers of the bridge link and the KESTREL channel (the
// bridge, the second display and the synchronisation partner). Each is a small interface named
// after its owner's operations; until the owner provides it, a stand-in answers the way a unit
// without that subsystem would.

struct MagVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The magnetometer heading, its calibrations and the installation levelling.
class MagnetometerOps {
  public:
    virtual ~MagnetometerOps() = default;

    virtual void mag_init() = 0;
    virtual float mag_heading() const = 0;
    // The compass calibration: state 0 idle, 1 start requested, 2 collecting, 3 computing,
    // 4 done, 5 failed, 6 reset requested.
    virtual void mag_cal_start() = 0;
    virtual void mag_cal_reset() = 0;
    virtual int mag_cal_state() const = 0;
    virtual void mag_cal_method(int method) = 0;
    virtual int mag_cal_progress() const = 0;
    // Puts back "SPD ASST", which the calibration switched off.
    virtual void mag_cal_restore_setting() = 0;
    // The twelve-point compass rose.
    virtual void mag_rose_next() = 0;
    virtual int mag_rose_heading() const = 0;
    virtual int mag_rose_next_heading() const = 0;
    virtual bool mag_rose_active() const = 0;
    // Records still collecting samples.
    virtual int mag_rose_remaining() const = 0;
    // What the monitor shows.
    virtual MagVector mag_offsets() const = 0;
    virtual MagVector mag_scales() const = 0;
    // x roll, y pitch, z yaw, degrees.
    virtual MagVector mag_mounting() const = 0;
    virtual MagVector mag_levelled() const = 0;
    virtual float mag_expected_field() const = 0;
    // Remote magnetometer data have arrived.
    virtual bool mag_remote_data_received() const = 0;
    // The installation levelling and its step counter (0..11).
    virtual void level_install() = 0;
    virtual void level_set_yaw() = 0;
    virtual void level_step() = 0;
    virtual int level_state() const = 0;
    virtual void level_set_state(int step) = 0;
};

// The configuration QR code: requested by "GET CONFIG", drawn by the page frames.
class ConfigQrOps {
  public:
    virtual ~ConfigQrOps() = default;
    virtual void qr_request() = 0;
    virtual void qr_withdraw() = 0;
    // The menu's flag that keeps the code from being encoded.
    virtual void qr_suppress(bool on) = 0;
    // The code has been drawn since it was requested.
    virtual bool qr_drawn() const = 0;
};

// A peer's identity as the information rows show it.
struct PeerIdentity {
    bool present = false;
    std::uint8_t version[3] = {0, 0, 0};
    const char* text = "";  // part number, may be empty
};

// The peers of the links: the bridge TETHER and the second display KESTREL.
class LinkPeersOps {
  public:
    virtual ~LinkPeersOps() = default;
    // TETHER (bridge link).
    virtual bool tether_position_available() const = 0;
    virtual bool tether_flight_plan_received() const = 0;
    virtual PeerIdentity tether_identity() const = 0;
    virtual void tether_reset() = 0;
    // KESTREL (second display channel). Rows 0..9 of its configuration editor.
    virtual bool kestrel_configured() const = 0;
    virtual bool kestrel_supplies_bridge() const = 0;
    // The port-3 device the second display reports (255: no configuration).
    virtual int kestrel_port3_device() const = 0;
    virtual int kestrel_config_row(int row) const = 0;
    virtual void kestrel_config_set_row(int row, int value) = 0;
    virtual void kestrel_config_query() = 0;
    virtual void kestrel_reset() = 0;
    virtual PeerIdentity kestrel_identity() const = 0;
    // The synchronisation partner supplies an outside air temperature.
    virtual bool partner_oat_valid() const = 0;
};

// Stand-ins. The levelling counter is kept here in full (it is only a counter); the
// calibrations stay idle and the peers report nothing received.
class StandInMagnetometer : public MagnetometerOps {
  public:
    explicit StandInMagnetometer(const Hardware& hw) : hw_(hw) {}

    void mag_init() override {}
    float mag_heading() const override { return 0.0f; }
    void mag_cal_start() override {
        if (cal_state_ == 0) cal_state_ = 1;
    }
    void mag_cal_reset() override { cal_state_ = 0; }
    int mag_cal_state() const override { return cal_state_; }
    void mag_cal_method(int) override {}
    int mag_cal_progress() const override { return 0; }
    void mag_cal_restore_setting() override {}
    void mag_rose_next() override {}
    int mag_rose_heading() const override { return 0; }
    int mag_rose_next_heading() const override { return 0; }
    bool mag_rose_active() const override { return false; }
    int mag_rose_remaining() const override { return 0; }
    MagVector mag_offsets() const override { return {}; }
    MagVector mag_scales() const override { return {1.0f, 1.0f, 1.0f}; }
    MagVector mag_mounting() const override { return {}; }
    MagVector mag_levelled() const override { return {}; }
    float mag_expected_field() const override { return 50.0f; }
    bool mag_remote_data_received() const override { return false; }
    void level_install() override {}
    void level_set_yaw() override {}
    void level_step() override;
    int level_state() const override { return level_state_; }
    void level_set_state(int step) override { level_state_ = step; }

  private:
    const Hardware& hw_;
    int cal_state_ = 0;
    int level_state_ = 0;
};

class StandInConfigQr : public ConfigQrOps {
  public:
    void qr_request() override { requested_ = true; }
    void qr_withdraw() override { requested_ = false; }
    void qr_suppress(bool on) override { suppressed_ = on; }
    bool qr_drawn() const override { return false; }
    bool requested() const { return requested_; }

  private:
    bool requested_ = false;
    bool suppressed_ = false;
};

// The simulator's platform never delivers KESTREL packets, and the bridge's identity and
// freshness belong to the link's message layer.
class StandInLinkPeers : public LinkPeersOps {
  public:
    bool tether_position_available() const override { return false; }
    bool tether_flight_plan_received() const override { return false; }
    PeerIdentity tether_identity() const override { return {}; }
    void tether_reset() override {}
    bool kestrel_configured() const override { return false; }
    bool kestrel_supplies_bridge() const override { return false; }
    int kestrel_port3_device() const override { return 255; }
    int kestrel_config_row(int) const override { return 0; }
    void kestrel_config_set_row(int, int) override {}
    void kestrel_config_query() override {}
    void kestrel_reset() override {}
    PeerIdentity kestrel_identity() const override { return {}; }
    bool partner_oat_valid() const override { return false; }
};

}  // namespace orbis
