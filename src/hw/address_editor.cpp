/*
 * Turns a US registration into its 24-bit address by arithmetic, and edits such an address as six
 * hexadecimal characters. Text enters through load() or derive_from_flight_id(), the digit methods
 * change the character under the cursor, and commit() parses the characters back and writes the
 * setting. changed_ carries the need to write between these calls.
 */
#include "hw/address_editor.h"

#include <cctype>
#include <charconv>

#include "hw/hw_transponder.h"
#include "settings/settings.h"

namespace orbis {
namespace {

constexpr std::string_view kLeadDigits = "123456789";
constexpr std::string_view kDigits = "0123456789";
// 24 letters without I and O, then the digits.
constexpr std::string_view kSuffixAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789";
constexpr std::string_view kHex = "0123456789ABCDEF";

constexpr int kRegistrationMax = 15;

int index_in(std::string_view set, std::string_view text, std::size_t at) {
    if (at >= text.size()) return -1;
    const std::size_t i = set.find(text[at]);
    return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

int suffix(std::string_view text) {
    const int p = index_in(kSuffixAlphabet, text, 0);
    if (p < 0) return 0;
    const int a = index_in(kSuffixAlphabet, text, 1) + 1;
    // A first letter takes 25 places (alone, or with one of 24 letters) and a first digit 35, so
    // ZZ gives 23 * 25 + 24 + 1 = 600 and a lone 0 gives 24 * 35 - 239 = 601.
    return p > 23 ? p * 35 + a - 239 : p * 25 + a + 1;
}

// Upper case, no blanks, the first kept N dropped, at most 15 characters.
std::size_t normalise(std::string_view in, char (&out)[kRegistrationMax]) {
    std::size_t n = 0;
    bool n_dropped = false;
    for (char c : in) {
        if (c == ' ') continue;
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (n == 0 && !n_dropped && c == 'N') {
            n_dropped = true;
            continue;
        }
        if (n == kRegistrationMax) break;
        out[n++] = c;
    }
    return n;
}

}  // namespace

int address_from_registration(std::string_view registration) {
    char buf[kRegistrationMax] = {};
    const std::size_t n = normalise(registration, buf);
    const std::string_view t(buf, n);
    if (t.empty()) return 0;
    const int d1 = index_in(kLeadDigits, t, 0);
    if (d1 < 0) return 0;
    int result = 0xA00001 + d1 * 101711;
    if (t.size() == 1) return result;
    const int d2 = index_in(kDigits, t, 1);
    if (d2 < 0) return result + suffix(t.substr(1));
    result += d2 * 10111 + 601;
    if (t.size() == 2) return result;
    const int d3 = index_in(kDigits, t, 2);
    if (d3 < 0) return result + suffix(t.substr(2));
    // N123 gives 0xA00001 + (2 * 10111 + 601) + (3 * 951 + 601) = 0xA05ED6; each 601 steps over
    // the shorter number and its 600 letter suffixes.
    return result + d3 * 951 + 601 + suffix(t.substr(3));
}

void AddressEditor::set_text(int value) {
    // Inside the class kDigits is the member constant 6, not the digit string above. The lowest
    // nibble goes last.
    for (int i = kDigits - 1; i >= 0; --i) {
        text_[i] = kHex[value & 0xF];
        value >>= 4;
    }
}

void AddressEditor::load() {
    set_text(settings_.settings_get(CFG_NAV_IDENT));
    cursor_ = 0;
}

void AddressEditor::cursor_next() {
    cursor_ = cursor_ == kDigits - 1 ? 0 : cursor_ + 1;
}

void AddressEditor::digit_up() {
    const std::size_t i = kHex.find(text_[cursor_]);
    // A character outside the set, such as the NUL before load(), becomes 0; F wraps to 0.
    text_[cursor_] = kHex[i == std::string_view::npos ? 0 : (i + 1) % 16];
    changed_ = true;
}

void AddressEditor::digit_down() {
    const std::size_t i = kHex.find(text_[cursor_]);
    text_[cursor_] = kHex[i == std::string_view::npos || i == 0 ? 15 : i - 1];
    changed_ = true;
}

void AddressEditor::commit() {
    int value = 0;
    std::from_chars(text_.data(), text_.data() + text_.size(), value, 16);
    if (!changed_) return;
    settings_.settings_set(CFG_NAV_IDENT, value);
    changed_ = false;
}

void AddressEditor::derive_from_flight_id() {
    HwTransponder& hw = xpdr_;
    int address = 0;
    if (hw.hw_xpdr_copy_flight_id()) address = address_from_registration(hw.hw_xpdr_flight_id());
    // An unedited flight identification, or one that maps to 0, falls back to the store's address,
    // which is still marked for writing.
    if (address == 0) address = hw.hw_xpdr_address();
    set_text(address);
    changed_ = true;
}

}  // namespace orbis
