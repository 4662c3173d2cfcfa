#pragma once

#include <array>
#include <string_view>

namespace orbis {

class HwTransponder;
class Settings;

// The 24-bit aircraft address that a US civil registration maps to; 0 for anything else.
int address_from_registration(std::string_view registration);

// Editor of the own aircraft address (CFG_NAV_IDENT): six upper-case hexadecimal digits.
class AddressEditor {
  public:
    static constexpr int kDigits = 6;

    AddressEditor(Settings& settings, HwTransponder& xpdr) : settings_(settings), xpdr_(xpdr) {}

    // The text from the setting.
    void load();
    void cursor_next();
    void digit_up();
    void digit_down();
    // Writes the setting when the text was changed.
    void commit();
    // The address from the flight identification working copy after it was edited.
    void derive_from_flight_id();

    std::string_view text() const { return {text_.data(), text_.size()}; }
    int cursor() const { return cursor_; }
    bool changed() const { return changed_; }

  private:
    void set_text(int value);

    Settings& settings_;
    HwTransponder& xpdr_;
    std::array<char, kDigits> text_{};
    int cursor_ = 0;
    bool changed_ = false;
};

}  // namespace orbis
