#pragma once

#include <cstdint>

namespace orbis {

// The unit itself: battery, identity and versions, peripherals and the stored-data checks.
class HwUnit {
  public:
    static constexpr int kVersionBlockSize = 17;
    static constexpr int kPartNumberSize = 15;

    // --- Battery ---
    // 2 show the charge percent, 1 show "TEST", other show "FAIL".
    virtual int hw_battery_state() const = 0;
    virtual float hw_battery_percent() const = 0;  // charge, percent
    virtual bool hw_external_power() const = 0;    // draw the external-power symbol
    virtual bool hw_battery_warning() const = 0;   // draw the battery warning

    // --- Identity and versions ---
    // Version block and part number (15 characters, no terminator) of processor 0 or 1.
    virtual void hw_component_info(int index, std::uint8_t* block, char* part_number) const = 0;
    virtual const char* hw_part_number_a() const = 0;  // part number texts
    virtual const char* hw_part_number_b() const = 0;
    // Version blocks; a is also the remote magnetometer's.
    virtual void hw_version_block_a(std::uint8_t* block) const = 0;
    virtual void hw_version_block_b(std::uint8_t* block) const = 0;
    virtual std::uint32_t hw_board_id() const = 0;   // board identifier
    virtual std::uint32_t hw_fill_word() const = 0;  // memory fill pattern
    // Firmware checksum over an address range.
    virtual std::uint32_t hw_checksum(std::uint32_t start, std::uint32_t end,
                                      std::uint32_t initial) const = 0;
    // Hour meter, minutes.
    virtual int hw_hour_meter() const = 0;
    // Static-sensor altitude before trim, whole feet.
    virtual int hw_measured_altitude() const = 0;
    // Pitot-sensor airspeed before trim, knots.
    virtual float hw_measured_ias() const = 0;

    // --- Peripherals ---
    // The autopilot adapter on serial port 2 answers.
    virtual bool hw_autopilot_connected() const = 0;
    // The navigation record was reset.
    virtual void hw_nav_reset() = 0;

    // --- Stored data (used by the system screens' notices) ---
    // Status word of the stored-data checks: bit 2 configuration, bit 3 overlay, bit 4
    // provisioning value, bit 6 and bit 7 factory calibration; a set bit is a failed check.
    virtual std::uint32_t hw_stored_data_status() const = 0;

  protected:
    ~HwUnit() = default;
};

}  // namespace orbis
