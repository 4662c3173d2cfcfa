/*
 * Steps through the transponder's configuration one prompt at a time, with step_ choosing both
 * what draw shows and what the knob and the right button act on. The first two steps show version
 * data and fetch the configuration; after that the knob changes a value, and right hands it on and
 * advances. Number choices come from the kChoices table and are held in v_, the squawk in squawk_,
 * while the call sign is edited directly in the hardware's buffer and the address in the address
 * editor. Drawing the item as not entered puts the dialog back to step 0.
 */
#include "menus/signet_config.h"

#include <algorithm>
#include <cstring>

#include "alerts/alerts.h"
#include "common/text_format.h"
#include "gfx/fonts.h"
#include "hw/address_editor.h"
#include "hw/hardware.h"
#include "link/kestrel.h"
#include "link/link_messages.h"
#include "menus/procedure_tables.h"
#include "nav/config_qr.h"
#include "nav/nav_source.h"
#include "sensors/flight_data.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "ui/inactivity.h"
#include "ui/prompt_box.h"

namespace orbis {
namespace {

// Steps 4, 5, 8, 9 and 11 have no constant here and exist only as rows of kChoices; 7 and 13 are
// the completion steps. The constants for 6 and 12 must match their rows in the table, because
// right uses them to decide when to store.
constexpr int kStepPopVersion = 0;
constexpr int kStepGopVersion = 1;
constexpr int kStepCallSign = 2;
constexpr int kStepAddress = 3;
constexpr int kStepAdsbIn = 6;
constexpr int kStepDefaultSquawk = 10;
constexpr int kStepNoseOffset = 12;
constexpr int kRequestConfiguration = 37;
constexpr int kSquawkDigits = 4;

// The steps that choose a number from a range, with what the right button hands back.
struct ChoiceStep {
    int step;
    const char* title;
    int SignetValues::*value;
    int low;
    int high;
    const char* (*name)(int);  // nullptr: decimal
    const char* lines[3];      // nullptr: filled from the value
    void (HwTransponderConfig::*store)(int);
};

const char* nose_offset_text(int v) {
    // Shared by all calls, so a returned number holds only until the next one is formatted;
    // draw_choice copies it at once.
    static char text[8];
    if (v == 0) return "UNKNOWN";
    if (v == 1) return "AUTO";
    // From 2 on the value counts in twos: 2 gives "2", 3 gives "4" and 31, the highest, gives
    // "60".
    text_format(text, sizeof text, "%d", 2 * v - 2);
    return text;
}

const ChoiceStep kChoices[] = {
    {4,
     "V-MAX",
     &SignetValues::vmax,
     1,
     6,
     vmax_class_text,
     {"Vmax is the aircraft's maximum", "efficient cruise speed in knots", ""},
     &HwTransponderConfig::hw_xpdr_set_vmax},
    {5,
     "VSO",
     &SignetValues::vso,
     0,
     555,
     nullptr,
     {"Enter aircraft stall speed", "in knots", ""},
     &HwTransponderConfig::hw_xpdr_set_vso},
    {6,
     "ADSB-IN",
     &SignetValues::adsb_in,
     0,
     3,
     adsb_in_text,
     {"Select ADSB-In Type", "Note: Korvanta ADSB-In products", "are all 1090 & 978"},
     &HwTransponderConfig::hw_xpdr_set_adsb_in},
    {8,
     "EMITTER TYPE",
     &SignetValues::emitter,
     0,
     12,
     emitter_name,
     {"Select the type of aircaft", "Description:,", nullptr},
     &HwTransponderConfig::hw_xpdr_set_emitter},
    {9,
     "SIZE CODE",
     &SignetValues::size_code,
     0,
     15,
     nullptr,
     {"AC Length and Width (Meters)", nullptr, nullptr},
     &HwTransponderConfig::hw_xpdr_set_size_code},
    {11,
     "LAT OFFSET",
     &SignetValues::lat_offset,
     0,
     7,
     lateral_offset_text,
     {"Antenna distance from Center", "of aircraft roll axis", "in meters"},
     &HwTransponderConfig::hw_xpdr_set_lat_offset},
    {12,
     "NOSE OFFSET",
     &SignetValues::nose_offset,
     0,
     31,
     nose_offset_text,
     {"Antenna distance from", "nose of aircraft", "in meters"},
     &HwTransponderConfig::hw_xpdr_set_nose_offset},
};

const ChoiceStep* choice_at(int step) {
    for (const ChoiceStep& c : kChoices) {
        if (c.step == step) return &c;
    }
    return nullptr;
}

// A value the block holds beyond its range is taken as 0.
int in_range_or_zero(int v, int high) {
    return v >= 0 && v <= high ? v : 0;
}

}  // namespace

void SignetConfig::version_lines(int processor) {
    std::uint8_t block[Hardware::kVersionBlockSize];
    // Filled beforehand so that a first byte still at 0xFF after the call can be taken as no
    // version data.
    std::memset(block, 0xFF, sizeof block);
    char part[Hardware::kPartNumberSize + 1] = {};
    c_.hw.hw_component_info(processor, block, part);
    char version[40];
    char crc[40];
    const char* name = processor == 0 ? "POP" : "GOP";
    if (block[0] == 0xFF) {
        text_format(version, sizeof version, "%s Ver: %s", name,
                    processor == 0 ? "unavilable" : "unavailable");
        crc[0] = '\0';
    } else {
        // Bytes 13 to 16 hold the word lowest byte first: 78 56 34 12 prints as 0x12345678. The
        // casts come before the shifts because a byte would otherwise be promoted to a signed int
        // and could be shifted into its sign bit.
        const std::uint32_t word = static_cast<std::uint32_t>(block[13]) |
                                   static_cast<std::uint32_t>(block[14]) << 8 |
                                   static_cast<std::uint32_t>(block[15]) << 16 |
                                   static_cast<std::uint32_t>(block[16]) << 24;
        text_format(version, sizeof version, "%s Ver: %d.%d.%d %s", name, block[0], block[1],
                    block[2], part);
        text_format(crc, sizeof crc, "%sCRC: 0x%08X", processor == 0 ? " " : "", word);
    }
    c_.prompt.set_message("SIGNET Cfg: Press right button", version, crc, kMessageYellow);
}

void SignetConfig::load_working_values() {
    Hardware& hw = c_.hw;
    // Comes before the reads below, so that they follow the load.
    hw.hw_xpdr_load_config();
    // These limits repeat the high column of kChoices and must be changed together with it. A
    // V-MAX of 0 passes although its row starts at 1; the first turn of the knob in either
    // direction brings it to 1.
    v_.vmax = in_range_or_zero(hw.hw_xpdr_vmax(), 6);
    v_.vso = in_range_or_zero(hw.hw_xpdr_vso(), 555);
    v_.adsb_in = in_range_or_zero(hw.hw_xpdr_adsb_in(), 3);
    v_.emitter = in_range_or_zero(hw.hw_xpdr_emitter(), 12);
    v_.size_code = in_range_or_zero(hw.hw_xpdr_size_code(), 15);
    v_.lat_offset = in_range_or_zero(hw.hw_xpdr_lat_offset(), 7);
    v_.nose_offset = in_range_or_zero(hw.hw_xpdr_nose_offset(), 31);
    squawk_load(hw.hw_xpdr_default_squawk(), squawk_);
    call_cursor_ = 0;
    squawk_cursor_ = 0;
}

void SignetConfig::draw(bool entered, Pixel colour) {
    PromptBox& p = c_.prompt;
    if (!entered) {
        p.set_value("CONFIG MENU", PROMPT_VALUE_FONT5, colour);
        step_ = 0;
        return;
    }
    p.set_title("SIGNET CFG", 0, kMenuEnteredColour);
    if (step_ <= kStepGopVersion) {
        p.set_value(" ", PROMPT_VALUE_FONT5, kMenuEnteredColour);
        version_lines(step_);
        return;
    }
    // Called on every draw from step 2 on, so that inactivity does not build up while a value is
    // being entered. The two version steps return before it.
    c_.inactivity.inactivity_reset();
    const Pixel value_colour = st_.sub_edit ? kMenuEnteredColour : kMenuWhite;
    if (step_ == kStepCallSign) {
        draw_call_sign(value_colour);
    } else if (step_ == kStepAddress) {
        draw_address(value_colour);
    } else if (step_ == kStepDefaultSquawk) {
        draw_default_squawk(value_colour);
    } else if (!draw_choice(value_colour)) {
        p.set_value("COMPLETE", PROMPT_VALUE_FONT5, value_colour);
        p.set_message("Configuration complete.", "Press left DONE button to exit,",
                      step_ == kCompleteStep ? "or right for ADVANCED CFG" : "", kMessageYellow);
    }
}

void SignetConfig::draw_call_sign(Pixel value_colour) {
    PromptBox& p = c_.prompt;
    p.set_title("CALL SIGN", 0, kMenuEnteredColour);
    char text[kCallSignLength + 1] = {};
    // The copy takes all eight characters, which need not include a terminator; the zeroed ninth
    // one supplies it.
    std::memcpy(text, c_.hw.hw_xpdr_flight_id(), kCallSignLength);
    p.set_value(text, PROMPT_VALUE_TEXT_ENTRY, value_colour);
    p.set_cursor_position(call_cursor_);
    p.set_cursor_style(PROMPT_CURSOR_FILLED);
    p.set_message("Enter aircraft tail number", "or ATC assigned call sign",
                  "Click knob to advance cursor", kMessageYellow);
}

void SignetConfig::draw_address(Pixel value_colour) {
    PromptBox& p = c_.prompt;
    p.set_title("ICAO CODE", 0, kMenuEnteredColour);
    char text[AddressEditor::kDigits + 1] = {};
    const std::string_view address = c_.address_editor.text();
    std::memcpy(text, address.data(),
                std::min<std::size_t>(address.size(), AddressEditor::kDigits));
    p.set_value(text, PROMPT_VALUE_TEXT_ENTRY, value_colour);
    p.set_cursor_position(c_.address_editor.cursor());
    p.set_cursor_style(PROMPT_CURSOR_FILLED);
    p.set_message("Verify Aircraft ICAO Code", "Edit if required", "Click knob to advance cursor",
                  kMessageYellow);
}

void SignetConfig::draw_default_squawk(Pixel value_colour) {
    PromptBox& p = c_.prompt;
    p.set_title("DEFAULT SQWK", 0, kMenuEnteredColour);
    const char text[kSquawkDigits + 1] = {squawk_[0], squawk_[1], squawk_[2], squawk_[3], '\0'};
    p.set_value(text, PROMPT_VALUE_TEXT_ENTRY, value_colour);
    p.set_cursor_position(squawk_cursor_);
    p.set_cursor_style(PROMPT_CURSOR_FILLED);
    p.set_message("Set transponder default squawk", "Click knob to advance cursor", "",
                  kMessageYellow);
}

// False when the step is not a choice (the two completion steps).
bool SignetConfig::draw_choice(Pixel value_colour) {
    const ChoiceStep* c = choice_at(step_);
    if (c == nullptr) return false;
    PromptBox& p = c_.prompt;
    const int v = v_.*(c->value);
    char text[16];
    if (c->name != nullptr) {
        text_format(text, sizeof text, "%s", c->name(v));
    } else {
        text_format(text, sizeof text, "%d", v);
    }
    p.set_title(c->title, 0, kMenuEnteredColour);
    p.set_value(text, 0, value_colour);
    p.set_right_arrow(v < c->high);
    p.set_left_arrow(v > c->low);
    // A nullptr line is filled from the value: the second becomes the size length, the third the
    // emitter description at step 8 and the size width at any other step. A new row with nullptr
    // lines would therefore get the size texts.
    const char* l2 = c->lines[1] != nullptr ? c->lines[1] : size_length_text(v);
    const char* l3 = c->lines[2];
    if (l3 == nullptr) l3 = step_ == 8 ? emitter_description(v) : size_width_text(v);
    p.set_message(c->lines[0], l2, l3, kMessageYellow);
    return true;
}

void SignetConfig::right() {
    Hardware& hw = c_.hw;
    if (step_ == kStepPopVersion) {
        hw.hw_xpdr_request(kRequestConfiguration);
    } else if (step_ == kStepGopVersion) {
        load_working_values();
        st_.sub_edit = true;
    } else if (step_ == kStepCallSign) {
        store_call_sign();
    } else if (step_ == kStepAddress) {
        char text[AddressEditor::kDigits + 1] = {};
        const std::string_view address = c_.address_editor.text();
        std::memcpy(text, address.data(),
                    std::min<std::size_t>(address.size(), AddressEditor::kDigits));
        hw.hw_xpdr_set_address_hex(text);
        c_.address_editor.commit();
    } else if (step_ == kStepDefaultSquawk) {
        hw.hw_xpdr_set_default_squawk(squawk_number(squawk_));
    } else if (step_ == kLastStep) {
        // Returns before the increment, so the button does not take step_ beyond 13; here it only
        // flips sub_edit.
        st_.sub_edit = !st_.sub_edit;
        return;
    } else if (const ChoiceStep* c = choice_at(step_)) {
        HwTransponderConfig& config = hw;
        (config.*(c->store))(v_.*(c->value));
        // The setters run step by step, but the store follows only after 6 and 12, the last values
        // before the two completion steps. Ending the dialog at step 9, for example, leaves the
        // emitter type set without the second store.
        if (step_ == kStepAdsbIn || step_ == kStepNoseOffset) hw.hw_xpdr_store_config();
    }
    // Step 7 matches no branch above and just moves on to 8, the first of the advanced steps.
    ++step_;
}

// Blanks removed and the rest closed up; the address follows a changed registration.
void SignetConfig::store_call_sign() {
    char* id = c_.hw.hw_xpdr_flight_id();
    int n = 0;
    for (int i = 0; i < kCallSignLength; ++i) {
        // The write index n does not pass i, so no character is overwritten before it is read:
        // "N12 3A" becomes "N123A", and the fill below clears the rest.
        if (id[i] != ' ' && id[i] != '\0') id[n++] = id[i];
    }
    std::fill(id + n, id + kCallSignLength, '\0');
    c_.address_editor.derive_from_flight_id();
}

void SignetConfig::step(int direction) {
    if (step_ == kStepCallSign) {
        // Edited in place in the hardware's buffer, so a change stands even if right is not
        // pressed. The squawk and the number choices stay in working copies until then.
        char& c = c_.hw.hw_xpdr_flight_id()[call_cursor_];
        c = direction > 0 ? call_sign_up(c) : call_sign_down(c);
    } else if (step_ == kStepAddress) {
        if (direction > 0) {
            c_.address_editor.digit_up();
        } else {
            c_.address_editor.digit_down();
        }
    } else if (step_ == kStepDefaultSquawk) {
        char& c = squawk_[squawk_cursor_];
        c = direction > 0 ? octal_digit_up(c) : octal_digit_down(c);
    } else if (const ChoiceStep* ch = choice_at(step_)) {
        int& v = v_.*(ch->value);
        // The ends do not wrap: VSO at 555 stays at 555 on a further turn up.
        v = std::clamp(v + (direction > 0 ? 1 : -1), ch->low, ch->high);
    }
}

void SignetConfig::click() {
    if (step_ == kStepCallSign) {
        advance_call_cursor();
    } else if (step_ == kStepAddress) {
        c_.address_editor.cursor_next();
    } else if (step_ == kStepDefaultSquawk) {
        squawk_cursor_ = (squawk_cursor_ + 1) % kSquawkDigits;
    }
}

// A terminator under the cursor becomes a blank, so the text grows with the cursor.
void SignetConfig::advance_call_cursor() {
    call_cursor_ = (call_cursor_ + 1) % kCallSignLength;
    char* id = c_.hw.hw_xpdr_flight_id();
    // Runs from the start of the text, so that no terminator is left before the cursor to cut the
    // drawn text short. With "N1" and the cursor moving from 1 to 2, the third character becomes a
    // blank, which store_call_sign removes again if it is left unchanged.
    for (int i = 0; i <= call_cursor_; ++i) {
        if (id[i] == '\0') id[i] = ' ';
    }
}

const char* SignetConfig::right_label() const {
    if (step_ == kCompleteStep) return "ADVANCED";
    // At step 13 the answer is nullptr, as there is no further step to go to.
    return step_ < kLastStep ? "NEXT" : nullptr;
}

}  // namespace orbis
