/*
 * Runs the knob-and-button editor that changes the squawk and the flight identification and sends
 * them to the transponder. The begin hook opens it on the squawk, mode_event() then passes events
 * to the handler for the current state, and holding the knob on the transponder page switches
 * between the two. Both handlers share cursor_ and started_. code_ is the numeric form of digits_
 * and must be recomputed after a digit changes, because it is what goes to the hardware. commit()
 * sends the value being edited and closes the editor; vfr() and mode_end() finish through it.
 */
#include "xpdr/transponder.h"

#include <cstring>

#include "hw/hw_transponder.h"
#include "pages/fields/fields.h"
#include "sensors/flight_data.h"
#include "ui/dispatcher.h"
#include "ui/events.h"

namespace orbis {
namespace {

constexpr int kLastDigit = 3;
constexpr int kLastCharacter = kFlightIdLength - 1;

}  // namespace

void Transponder::wire(Dispatcher& dispatch) {
    dispatch.register_hook(HOOK_XPDR_BEGIN, Hook::bind<&Transponder::editor_open_squawk>(*this));
    dispatch.register_hook(HOOK_XPDR_OFFERED, Hook::bind<&Transponder::offered>(*this));
    dispatch.register_mode(MODE_XPDR_CONTROL, *this);
    fields_.register_renderer(FIELD_SQUAWK,
                              FieldRenderer::bind<&Transponder::render_squawk_field>(*this));
}

void Transponder::init() {
    state_ = XPDR_EDITOR_CLOSED;
    cursor_ = 0;
    started_ = false;
    focus_ = false;
    loaded_ = false;
    flight_id_clear(flight_id_);
    send_flight_id();
    squawk_load(hw_.hw_xpdr_vfr_code(), digits_);
    // squawk_load() leaves the digits alone when it refuses a number, so code_ is taken from
    // digits_ and not from the hardware's value; the two then agree either way.
    code_ = squawk_number(digits_);
}

int Transponder::mode() const {
    return hw_.hw_xpdr_mode();
}

int Transponder::shown_squawk() const {
    const int squawk = hw_.hw_xpdr_squawk();
    if (squawk_valid(squawk)) return squawk;
    return flight_.demo_active() ? code_ : -1;
}

const char* Transponder::status_word() const {
    return rotation_.peek(hw_.hw_xpdr_status());
}

// The transponder page's status page shows the squawk, so the editor is offered there too.
bool Transponder::offered() const {
    if (!hw_.hw_xpdr_fitted()) return false;
    return fields_.squawk_present() || dispatch_.on_transponder_page();
}

bool Transponder::hosting_page() const {
    return dispatch_.on_transponder_page();
}

// The transponder takes the identification with the blanks closed up.
void Transponder::send_flight_id() {
    // Closing up the blanks changes the stored identification as well, so "N 12" becomes "N12" in
    // the editor too.
    flight_id_normalise(flight_id_);
    char text[kFlightIdLength + 1];
    std::memcpy(text, flight_id_.data(), kFlightIdLength);
    text[kFlightIdLength] = '\0';
    hw_.hw_xpdr_set_flight_id(text);
}

void Transponder::editor_open_squawk() {
    state_ = XPDR_EDITOR_SQUAWK;
    send_flight_id();
}

// The digits come from the transponder the first time the editor shows them; a code it cannot
// hold (unknown, or with an 8 or a 9) leaves the previous digits.
void Transponder::load_squawk_once() {
    // The flag holds until close(), so calls made on later events and frames cannot overwrite
    // digits being edited.
    if (loaded_) return;
    loaded_ = true;
    squawk_load(hw_.hw_xpdr_squawk(), digits_);
    code_ = squawk_number(digits_);
}

void Transponder::close() {
    state_ = XPDR_EDITOR_CLOSED;
    cursor_ = 0;
    started_ = false;
    loaded_ = false;
    dispatch_.seq_reset();
}

void Transponder::commit() {
    if (state_ == XPDR_EDITOR_SQUAWK) {
        hw_.hw_xpdr_changed();
        // code_ is current here: squawk_event() recomputed it after the last knob turn.
        hw_.hw_xpdr_set_squawk(code_);
    } else if (state_ == XPDR_EDITOR_FLIGHT_ID) {
        send_flight_id();
    }
    close();
}

void Transponder::vfr() {
    squawk_load(hw_.hw_xpdr_vfr_code(), digits_);
    code_ = squawk_number(digits_);
    hw_.hw_xpdr_changed();
    // Sent here because commit() sends the identification, not the squawk, when the
    // flight-identification editor is open.
    hw_.hw_xpdr_set_squawk(code_);
    commit();
}

void Transponder::mode_end() {
    if (mode_active()) commit();
}

// Every event is used while the editor is open.
int Transponder::mode_event(int e) {
    if (e == EV_NONE || !mode_active()) return e;
    if (state_ == XPDR_EDITOR_SQUAWK)
        squawk_event(e);
    else
        flight_id_event(e);
    return EV_NONE;
}

// The first click only starts the edit, the next three move the cursor from digit 0 to digit 3,
// and a click there commits: five clicks for a whole code.
void Transponder::squawk_knob_up() {
    if (!started_) {
        started_ = true;
        focus_ = true;
        return;
    }
    if (cursor_ < kLastDigit) {
        ++cursor_;
        return;
    }
    commit();
}

void Transponder::right_up() {
    if (!hosting_page()) {
        hw_.hw_xpdr_ident();
        return;
    }
    if (!started_) return;
    if (focus_) {
        vfr();
        return;
    }
    hw_.hw_xpdr_set_mode(static_cast<std::uint8_t>(xpdr_mode_next(hw_.hw_xpdr_mode())));
}

void Transponder::squawk_event(int e) {
    load_squawk_once();
    switch (e) {
        case EV_KNOB_UP:
            squawk_knob_up();
            break;
        case EV_KNOB_HOLD:
            if (!hosting_page()) {
                vfr();
                return;
            }
            // The squawk is sent on the way out, because commit() does not send it from the
            // identification state. started_ is kept, so an edit already begun goes on without
            // another starting click.
            state_ = XPDR_EDITOR_FLIGHT_ID;
            cursor_ = 0;
            hw_.hw_xpdr_set_squawk(code_);
            return;
        case EV_KNOB_CW:
        case EV_KNOB_CCW:
            digits_[cursor_] = squawk_digit_step(digits_[cursor_], e == EV_KNOB_CW ? 1 : -1);
            break;
        case EV_LEFT_UP:
            focus_ = true;
            commit();
            break;
        case EV_RIGHT_UP:
            right_up();
            break;
        case EV_RIGHT_HOLD:
            if (started_) focus_ = !focus_;
            break;
        default:
            break;
    }
    // The code follows the digits, whether the editor is still open or has just committed them.
    code_ = squawk_number(digits_);
}

void Transponder::flight_id_knob_up() {
    if (!started_) {
        started_ = true;
        focus_ = true;
        return;
    }
    // A blank holds the cursor, so the next position opens only once this one has a character.
    // Past the eighth the cursor returns to the first; clicks do not commit here.
    if (flight_id_[cursor_] == ' ') return;
    cursor_ = cursor_ < kLastCharacter ? cursor_ + 1 : 0;
}

void Transponder::flight_id_event(int e) {
    switch (e) {
        case EV_KNOB_UP:
            flight_id_knob_up();
            break;
        case EV_KNOB_HOLD:
            if (!hosting_page()) {
                vfr();
                break;
            }
            state_ = XPDR_EDITOR_SQUAWK;
            cursor_ = 0;
            send_flight_id();
            break;
        case EV_KNOB_CW:
        case EV_KNOB_CCW:
            // The blank lies between '9' and 'A' in the stepping order, so from a blank one detent
            // up gives 'A' and one down gives '9'.
            flight_id_[cursor_] =
                flight_id_char_step(flight_id_[cursor_], e == EV_KNOB_CW ? 1 : -1);
            break;
        case EV_LEFT_UP:
            commit();
            break;
        case EV_RIGHT_UP:
            if (!hosting_page()) {
                hw_.hw_xpdr_ident();
            } else if (started_) {
                flight_id_clear(flight_id_);
                send_flight_id();
                cursor_ = 0;
            }
            break;
        default:
            break;
    }
}

}  // namespace orbis
