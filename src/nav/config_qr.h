#pragma once

#include <array>
#include <cstdint>

#include "gfx/surface.h"

namespace orbis {

class Settings;

inline constexpr int kConfigQrPayloadLength = 148;
// The second display's configuration record, of which the payload carries ten bytes.
inline constexpr int kSecondDisplayConfigSize = 36;

// The unit's settings and calibration values as 148 lower-case hexadecimal characters,
// terminated: bytes as two digits, 16-bit values as four (high byte first, values outside the
// signed 16-bit range as 7fff).
void config_qr_payload(const Settings& settings, const std::uint8_t* second_display_config,
                       std::uint8_t store_byte_3, char* out);

// The configuration QR code: a URL of the prefix (scheme and host), "/ob/q?i=" and the
// payload, encoded the first time it is drawn after a request and kept until the request is
// withdrawn. Drawn light on dark, centred at (160, 115), at most 200 pixels square.
class ConfigQr {
  public:
    static constexpr int kCentreX = 160;
    static constexpr int kCentreY = 115;
    static constexpr int kMaxSide = 200;
    static constexpr Pixel kDarkModule = 0xFFFFFFFF;
    static constexpr Pixel kLightModule = 0xFF000000;
    static constexpr int kPrefixMax = 64;
    static constexpr const char* kPath = "/ob/q?i=";
    static constexpr const char* kDefaultPrefix = "https://config.korvanta.example";
    // A symbol of any version fits (qrcodegen's buffer for version 40).
    static constexpr int kSymbolBuffer = 3918;
    static constexpr int kUrlMax = kPrefixMax + 8 + kConfigQrPayloadLength;

    explicit ConfigQr(const Settings& settings);

    // The setup menus ask for the code and withdraw it; the suppress flag holds the encoding.
    void request() { requested_ = true; }
    void withdraw();
    void set_suppressed(bool suppressed) { suppressed_ = suppressed; }
    bool requested() const { return requested_; }
    bool suppressed() const { return suppressed_; }
    // The code has been drawn since the request.
    bool drawn() const { return drawn_; }

    // Draws the code into the layer while it is requested and `shown` holds.
    void draw(Pixel* layer, bool shown);

    // False, and the prefix unchanged, when it is longer than kPrefixMax characters.
    bool set_prefix(const char* prefix);
    const char* prefix() const { return prefix_.data(); }
    // The second display's record as last received (kSecondDisplayConfigSize bytes), and byte
    // 3 of the secondary byte store.
    void set_second_display_config(const std::uint8_t* record);
    void set_store_byte_3(std::uint8_t value) { store_byte_3_ = value; }

    // The encoded text and symbol; empty and 0 until encoded.
    const char* url() const { return url_.data(); }
    int modules() const { return modules_; }
    bool module_dark(int x, int y) const;

  private:
    bool encode();

    const Settings& settings_;
    bool requested_ = false;
    bool suppressed_ = false;
    bool drawn_ = false;
    int modules_ = 0;
    std::uint8_t store_byte_3_ = 0;
    std::array<char, kPrefixMax + 1> prefix_{};
    std::array<std::uint8_t, kSecondDisplayConfigSize> second_display_{};
    std::array<char, kUrlMax + 1> url_{};
    std::array<std::uint8_t, kSymbolBuffer> symbol_{};
    std::array<std::uint8_t, kSymbolBuffer> scratch_{};
};

}  // namespace orbis
