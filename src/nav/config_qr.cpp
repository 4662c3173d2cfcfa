/*
 * Packs chosen settings, calibration values and second-display bytes into a fixed-width hex
 * string, appends it to a URL prefix and path, and paints the result as a QR symbol. kPayload is
 * the one layout table, which config_qr_payload walks to write each field. Once a symbol is
 * requested, draw has encode make it and reuses it on later draws. withdraw empties that state, so
 * the next request takes a fresh snapshot of the settings.
 */
#include "nav/config_qr.h"

#include <qrcodegen.h>

#include <cstring>

#include "gfx/primitives.h"
#include "settings/settings.h"

namespace orbis {
namespace {

// The encoder is not told the size of its buffers, so this size must match the largest symbol it
// can make.
static_assert(ConfigQr::kSymbolBuffer == qrcodegen_BUFFER_LEN_MAX);

// Where a payload field comes from; words take four characters, everything else two.
enum class Source : std::uint8_t {
    kLiteral,  // the id is the byte itself
    kSettingByte,
    kSettingWord,
    kCalibByte,
    kCalibWord,
    kSecondDisplay,  // a byte of the second display's configuration record
    kStoreByte3,
};

struct Field {
    int offset;
    Source source;
    int id;
};

using S = Source;
// Offsets count output characters. A new field, or a change between byte and word, shifts every
// later offset and the total: the last entry starts at 146 and takes two, ending at 148.
constexpr Field kPayload[] = {
    {0, S::kLiteral, 0x01},  // format version
    {2, S::kSettingByte, 1},      {4, S::kSettingByte, 12},     {6, S::kSettingByte, 13},
    {8, S::kSettingByte, 90},     {10, S::kSettingByte, 91},    {12, S::kSettingByte, 92},
    {14, S::kSettingByte, 93},    {16, S::kSettingWord, 14},    {20, S::kSettingWord, 15},
    {24, S::kSettingWord, 16},    {28, S::kSettingWord, 17},    {32, S::kSettingByte, 80},
    {34, S::kCalibWord, 32},      {38, S::kCalibWord, 33},      {42, S::kCalibWord, 0},
    {46, S::kCalibWord, 28},      {50, S::kSettingByte, 57},    {52, S::kSettingByte, 25},
    {54, S::kSettingByte, 78},    {56, S::kSettingWord, 19},    {60, S::kSettingWord, 20},
    {64, S::kSettingWord, 21},    {68, S::kSettingWord, 22},    {72, S::kSettingWord, 23},
    {76, S::kSettingWord, 8},     {80, S::kSettingWord, 11},    {84, S::kSettingByte, 26},
    {86, S::kSettingByte, 27},    {88, S::kSettingByte, 97},    {90, S::kSettingByte, 77},
    {92, S::kSettingByte, 28},    {94, S::kSettingByte, 7},     {96, S::kSettingByte, 56},
    {98, S::kSettingByte, 59},    {100, S::kSecondDisplay, 13}, {102, S::kSecondDisplay, 18},
    {104, S::kSecondDisplay, 23}, {106, S::kSecondDisplay, 24}, {108, S::kSecondDisplay, 25},
    {110, S::kSecondDisplay, 26}, {112, S::kSecondDisplay, 27}, {114, S::kSecondDisplay, 28},
    {116, S::kSecondDisplay, 29}, {118, S::kSecondDisplay, 30}, {120, S::kSettingWord, 83},
    {124, S::kSettingByte, 84},   {126, S::kSettingByte, 43},   {128, S::kCalibByte, 13},
    {130, S::kCalibWord, 17},     {134, S::kSettingByte, 81},   {136, S::kSettingByte, 82},
    {138, S::kSettingWord, 87},   {142, S::kStoreByte3, 0},     {144, S::kLiteral, 0x32},
    {146, S::kLiteral, 0x01},
};

constexpr bool is_word(Source s) {
    return s == S::kSettingWord || s == S::kCalibWord;
}

// Every field starts where the one before it ends, and the last ends the payload.
constexpr bool payload_contiguous() {
    int at = 0;
    for (const Field& f : kPayload) {
        if (f.offset != at) return false;
        at += is_word(f.source) ? 4 : 2;
    }
    return at == kConfigQrPayloadLength;
}
static_assert(payload_contiguous());

// Fills from the last digit back, four bits at a time, and writes no terminator. Bits beyond the
// given digits are dropped: 0x132 in two digits gives 32.
void hex(char* out, std::uint32_t value, int digits) {
    constexpr char kDigits[] = "0123456789abcdef";
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = kDigits[value & 0xFu];
        value >>= 4;
    }
}

std::uint32_t word16(std::int32_t v) {
    // A value outside 16 bits is sent as 7fff, the same text as a true 32767. Others keep their
    // two's complement bits, so -2 becomes fffe.
    if (v < -32768 || v > 32767) return 0x7FFF;
    return static_cast<std::uint16_t>(v);
}

}  // namespace

// out needs room for the payload and its terminator. The table indexes second_display up to 30, so
// it must hold at least 31 bytes.
void config_qr_payload(const Settings& s, const std::uint8_t* second_display,
                       std::uint8_t store_byte_3, char* out) {
    for (const Field& f : kPayload) {
        char* at = out + f.offset;
        switch (f.source) {
            case S::kLiteral:
                hex(at, static_cast<std::uint32_t>(f.id), 2);
                break;
            case S::kSettingByte:
                hex(at, static_cast<std::uint32_t>(s.settings_get_byte(f.id)), 2);
                break;
            case S::kSettingWord:
                hex(at, word16(s.settings_get(f.id)), 4);
                break;
            case S::kCalibByte:
                hex(at, static_cast<std::uint32_t>(s.calib_get_byte(f.id)), 2);
                break;
            case S::kCalibWord:
                hex(at, word16(s.calib_get(f.id)), 4);
                break;
            case S::kSecondDisplay:
                hex(at, second_display[f.id], 2);
                break;
            case S::kStoreByte3:
                hex(at, store_byte_3, 2);
                break;
        }
    }
    out[kConfigQrPayloadLength] = '\0';
}

// Until a second display sends its configuration, its serial-2 device reads 255 (none
// received) and the other bytes 0.
ConfigQr::ConfigQr(const Settings& settings) : settings_(settings) {
    std::memcpy(prefix_.data(), kDefaultPrefix, std::strlen(kDefaultPrefix) + 1);
    second_display_[13] = 0xFF;
}

void ConfigQr::withdraw() {
    requested_ = false;
    drawn_ = false;
    // Zero modules stands for no symbol, which is what makes a later draw encode again.
    modules_ = 0;
    url_[0] = '\0';
}

bool ConfigQr::set_prefix(const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    // A prefix that is too long is refused and the old one stays. An accepted one does not alter a
    // symbol already made; it takes effect at the next encoding.
    if (n > static_cast<std::size_t>(kPrefixMax)) return false;
    std::memcpy(prefix_.data(), prefix, n + 1);
    return true;
}

void ConfigQr::set_second_display_config(const std::uint8_t* record) {
    // Copies the full array size, so the record must be at least that long.
    std::memcpy(second_display_.data(), record, second_display_.size());
}

bool ConfigQr::module_dark(int x, int y) const {
    // The count is tested first because symbol_ holds no usable symbol until encode has succeeded.
    return modules_ > 0 && qrcodegen_getModule(symbol_.data(), x, y);
}

// The payload is taken from the settings as they are at this moment.
bool ConfigQr::encode() {
    const std::size_t n = std::strlen(prefix_.data());
    const std::size_t path = std::strlen(kPath);
    std::memcpy(url_.data(), prefix_.data(), n);
    std::memcpy(url_.data() + n, kPath, path);
    // The two copies above leave out their terminators; this call writes the one that ends the
    // whole URL.
    config_qr_payload(settings_, second_display_.data(), store_byte_3_, url_.data() + n + path);
    // Medium is the least error correction used; the final true lets the library raise it when the
    // symbol does not grow. On failure modules_ stays 0, so the next draw may try again.
    if (!qrcodegen_encodeText(url_.data(), scratch_.data(), symbol_.data(), qrcodegen_Ecc_MEDIUM,
                              qrcodegen_VERSION_MIN, qrcodegen_VERSION_MAX, qrcodegen_Mask_AUTO,
                              true)) {
        url_[0] = '\0';
        return false;
    }
    modules_ = qrcodegen_getSize(symbol_.data());
    return true;
}

void ConfigQr::draw(Pixel* layer, bool shown) {
    if (!requested_ || !shown) return;
    // Suppression stops only a new encoding; a symbol already made is still drawn.
    if (modules_ == 0 && (suppressed_ || !encode())) return;
    // Whole pixels per module keep the squares equal, so the symbol can be smaller than the limit:
    // if that were 200, 45 modules would get 4 pixels each and span 180.
    const int n = kMaxSide / modules_;
    const int left = kCentreX - modules_ * n / 2;
    const int top = kCentreY - modules_ * n / 2;
    for (int y = 0; y < modules_; ++y) {
        for (int x = 0; x < modules_; ++x) {
            // Light modules are painted too, so that the page underneath does not show through the
            // symbol.
            const Pixel c = module_dark(x, y) ? kDarkModule : kLightModule;
            gfx_fill_box(layer, kDisplayWidth, kDisplayHeight, left + x * n, top + y * n,
                         left + (x + 1) * n, top + (y + 1) * n, c);
        }
    }
    drawn_ = true;
}

}  // namespace orbis
