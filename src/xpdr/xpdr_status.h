#pragma once

namespace orbis {

// The transponder's status bits with their words, one row each: X(bit value, name, word).
// Bit 32 has no word.
#define ORBIS_XPDR_STATUS_BITS(X)         \
    X(0x01, XPDR_STATUS_TIMEOUT, "TMOUT") \
    X(0x02, XPDR_STATUS_FAIL, "FAIL")     \
    X(0x04, XPDR_STATUS_NOPOS, "NOPOS")   \
    X(0x08, XPDR_STATUS_WAIT, "WAIT")     \
    X(0x10, XPDR_STATUS_MAINT, "MAINT")   \
    X(0x20, XPDR_STATUS_BIT_32, "")       \
    X(0x40, XPDR_STATUS_XPRST, "XPRST")   \
    X(0x80, XPDR_STATUS_FAULT, "FAULT")

enum XpdrStatusBit : int {
#define ORBIS_XPDR_STATUS_ENUM(bit, name, word) name = bit,
    ORBIS_XPDR_STATUS_BITS(ORBIS_XPDR_STATUS_ENUM)
#undef ORBIS_XPDR_STATUS_ENUM
};

// Transponder modes: X(value, name, word).
#define ORBIS_XPDR_MODES(X)         \
    X(0, XPDR_MODE_STANDBY, "STBY") \
    X(1, XPDR_MODE_ON, "ON")        \
    X(2, XPDR_MODE_ALTITUDE, "ALT")

enum XpdrMode : int {
#define ORBIS_XPDR_MODE_ENUM(value, name, word) name = value,
    ORBIS_XPDR_MODES(ORBIS_XPDR_MODE_ENUM)
#undef ORBIS_XPDR_MODE_ENUM
        XPDR_MODE_COUNT
};

// The mode's word; nullptr for a value outside the table.
const char* xpdr_mode_word(int mode);
// The mode after mode: STBY -> ON -> ALT -> STBY; anything else starts again at STBY.
int xpdr_mode_next(int mode);

// The status page's status word. With no bit set it reads "OK"; otherwise it shows one active
// bit and, once a second, moves on to the next higher active bit (after 128 back to 1). Bits
// above 128, and bit 32, show no word (an empty text).
class StatusRotation {
  public:
    // The word to show now; moves to the next active bit when the second has turned.
    const char* word(int status);
    // The word word() would give, without moving.
    const char* peek(int status) const;
    // Once a second: the next word() moves on.
    void second_passed() { advance_ = true; }

    int shown_bit() const { return shown_ < 0 ? 0 : 1 << shown_; }

  private:
    int next_active(int status) const;

    int shown_ = -1;  // bit index of the word shown last, -1 before any
    bool advance_ = false;
};

}  // namespace orbis
