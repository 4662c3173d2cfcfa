#pragma once

#include <cstdint>

namespace orbis {

// The transponder's installation block: its fields, loaded and stored as a whole.
class HwTransponderConfig {
  public:
    static constexpr int kXpdrConfigSize = 60;

    // Configuration fields of the working configuration block.
    virtual int hw_xpdr_vmax() const = 0;  // 3 bits, 1..6
    virtual void hw_xpdr_set_vmax(int v) = 0;
    virtual int hw_xpdr_vso() const = 0;  // 16 bits, 0..555 knots
    virtual void hw_xpdr_set_vso(int v) = 0;
    virtual int hw_xpdr_adsb_in() const = 0;  // two separate bits, 0..3
    virtual void hw_xpdr_set_adsb_in(int v) = 0;
    virtual int hw_xpdr_emitter() const = 0;  // 8 bits, 0..12
    virtual void hw_xpdr_set_emitter(int v) = 0;
    virtual int hw_xpdr_size_code() const = 0;  // high nibble, 0..15
    virtual void hw_xpdr_set_size_code(int v) = 0;
    virtual int hw_xpdr_lat_offset() const = 0;  // top three bits, 0..7
    virtual void hw_xpdr_set_lat_offset(int v) = 0;
    virtual int hw_xpdr_nose_offset() const = 0;  // low five bits of the same byte, 0..31
    virtual void hw_xpdr_set_nose_offset(int v) = 0;
    virtual int hw_xpdr_default_squawk() const = 0;  // default squawk, number form
    virtual void hw_xpdr_set_default_squawk(int v) = 0;
    // Loads the working block from the store and the callsign into the flight-id working copy.
    virtual void hw_xpdr_load_config() = 0;
    // Writes the working block to the store.
    virtual void hw_xpdr_store_config() = 0;

  protected:
    ~HwTransponderConfig() = default;
};

}  // namespace orbis
