#pragma once

#include <cstdint>

namespace orbis {

// The transponder store: code, mode, ident, flight identification and address.
class HwTransponder {
  public:
    static constexpr int kFlightIdSize = 9;

    // Callsign "N123", ident countdown 0, mode 2, squawk 1200.
    virtual void hw_xpdr_defaults() = 0;
    // Squawk code as a number whose decimal digits are the octal digits.
    virtual int hw_xpdr_squawk() const = 0;
    virtual void hw_xpdr_set_squawk(int squawk) = 0;
    virtual int hw_xpdr_vfr_code() const = 0;  // the default (VFR) code
    // Operating mode 0 standby, 1 on, 2 altitude.
    virtual std::uint8_t hw_xpdr_mode() const = 0;
    virtual void hw_xpdr_set_mode(std::uint8_t mode) = 0;
    // Starts the ident countdown at 18 when it is 0.
    virtual void hw_xpdr_ident() = 0;
    virtual bool hw_xpdr_ident_active() const = 0;  // the ident countdown is running
    // Once a second: the ident countdown - 1 while non-zero.
    virtual void hw_xpdr_tick() = 0;
    // Status bits; bits 0 and 3 suppress the ident and mode controls.
    virtual int hw_xpdr_status() const = 0;
    // Integrity and accuracy figures for the status page.
    virtual int hw_xpdr_nic() const = 0;
    virtual int hw_xpdr_nacp() const = 0;
    // The interface's connection flag.
    virtual bool hw_xpdr_connected() const = 0;
    // A transponder is fitted (CFG_SERIAL_2 is 1).
    virtual bool hw_xpdr_fitted() const = 0;
    // The default registration text.
    virtual const char* hw_xpdr_callsign() const = 0;
    // The 8-character flight identification working copy (a terminated 9-byte field).
    virtual char* hw_xpdr_flight_id() = 0;
    // Stores a flight identification, trailing blanks removed.
    virtual void hw_xpdr_set_flight_id(const char* text) = 0;
    // The flight identification last stored (may be empty).
    virtual const char* hw_xpdr_flight_id_text() const = 0;
    // 24-bit aircraft address held by the store.
    virtual int hw_xpdr_address() const = 0;
    // Parses hexadecimal text into the address bytes.
    virtual void hw_xpdr_set_address_hex(const char* text) = 0;
    // Copies the differing bytes of the working copy into the configuration block; true if any.
    virtual bool hw_xpdr_copy_flight_id() = 0;

    // A one-byte pending flag: clear and read.
    virtual void hw_xpdr_pending_clear() = 0;
    virtual bool hw_xpdr_pending() const = 0;
    // Sets the one-byte changed flag.
    virtual void hw_xpdr_changed() = 0;
    // A request code to the transponder.
    virtual void hw_xpdr_request(int code) = 0;

  protected:
    ~HwTransponder() = default;
};

}  // namespace orbis
