/*
 * Turns transponder modes and status bits into display words. The word arrays come from the same
 * macro tables as the enums and are indexed by position, so rows must stay in value order.
 * StatusRotation remembers the last bit shown; second_passed() arms a step that word() consumes,
 * while peek() changes nothing.
 */
#include "xpdr/xpdr_status.h"

namespace orbis {
namespace {

constexpr int kStatusBits = 8;

constexpr const char* kStatusWords[kStatusBits] = {
#define ORBIS_XPDR_STATUS_WORD(bit, name, word) word,
    ORBIS_XPDR_STATUS_BITS(ORBIS_XPDR_STATUS_WORD)
#undef ORBIS_XPDR_STATUS_WORD
};

constexpr const char* kModeWords[XPDR_MODE_COUNT] = {
#define ORBIS_XPDR_MODE_WORD(value, name, word) word,
    ORBIS_XPDR_MODES(ORBIS_XPDR_MODE_WORD)
#undef ORBIS_XPDR_MODE_WORD
};

constexpr const char* kStatusOk = "OK";
constexpr const char* kNoWord = "";

bool active(int status, int index) {
    return index >= 0 && (status & (1 << index)) != 0;
}

}  // namespace

const char* xpdr_mode_word(int mode) {
    return mode >= 0 && mode < XPDR_MODE_COUNT ? kModeWords[mode] : nullptr;
}

int xpdr_mode_next(int mode) {
    return mode >= XPDR_MODE_STANDBY && mode < XPDR_MODE_ALTITUDE ? mode + 1 : XPDR_MODE_STANDBY;
}

// The first active bit above the one shown, going round; -1 when none of the eight is active.
int StatusRotation::next_active(int status) const {
    for (int k = 1; k <= kStatusBits; ++k) {
        // From index 7, k = 1 gives (7 + 1 + 8) % 8 = 0; from -1 it also gives 0. At k = 8 the
        // search returns to the current bit.
        const int index = (shown_ + k + kStatusBits) % kStatusBits;
        if (active(status, index)) return index;
    }
    return -1;
}

const char* StatusRotation::peek(int status) const {
    if (status == 0) return kStatusOk;
    const int index = active(status, shown_) ? shown_ : next_active(status);
    return index < 0 ? kNoWord : kStatusWords[index];
}

const char* StatusRotation::word(int status) {
    const bool advance = advance_;
    // Cleared before the early return, so a step due during "OK" is not carried over.
    advance_ = false;
    if (status == 0) return kStatusOk;
    if (advance || !active(status, shown_)) {
        const int next = next_active(status);
        if (next >= 0) shown_ = next;
    }
    return active(status, shown_) ? kStatusWords[shown_] : kNoWord;
}

}  // namespace orbis
