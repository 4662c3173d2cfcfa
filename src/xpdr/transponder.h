#pragma once

#include "gfx/surface.h"
#include "xpdr/squawk_code.h"
#include "xpdr/xpdr_status.h"

namespace orbis {

struct FieldContext;

class Dispatcher;
class UiStatus;
class Fields;
class FlightData;
class Fonts;
class HwTransponder;
class PromptBox;
class Sprites;

// What the editor is editing.
enum XpdrEditorState : int {
    XPDR_EDITOR_CLOSED = 0,
    XPDR_EDITOR_SQUAWK = 1,
    XPDR_EDITOR_FLIGHT_ID = 2,
};

// Control of the transponder on serial port 2: the squawk and flight-identification editor
// opened from the knob-click sequences, the soft keys (IDENT, DONE, VFR / MODE, CLEAR), the
// status page of the transponder page and the "SQWK" data field. The transponder itself is
// reached through the hardware layer only.
class Transponder {
  public:
    static constexpr Pixel kGreen = 0xFF00FF00;
    static constexpr Pixel kWhite = 0xFFFFFFFF;
    static constexpr Pixel kGrey = 0xFF808080;
    static constexpr Pixel kRed = 0xFFFF0000;
    static constexpr Pixel kShadow = 0xFF303030;
    static constexpr Pixel kEditorColour = 0xFFFF00FF;

    Transponder(UiStatus& dispatch, Fields& fields, FlightData& flight, Fonts& fonts,
                PromptBox& prompt, Sprites& sprites, HwTransponder& hw)
        : dispatch_(dispatch),
          fields_(fields),
          flight_(flight),
          fonts_(fonts),
          prompt_(prompt),
          sprites_(sprites),
          hw_(hw) {}

    // The editor's step hooks and mode with the dispatcher, the "SQWK" renderer with the fields.
    void wire(Dispatcher& dispatch);

    // Start-up: editor closed, the blank flight identification sent, the digits of the VFR code.
    void init();
    // Once a second: lets the status word move on.
    void once_a_second() { rotation_.second_passed(); }

    // The step tables' begin: squawk editing, the flight identification normalised and sent.
    void editor_open_squawk();
    // The step tables' offered test: fitted, and a squawk is on the page (the transponder
    // page's status page shows it as well).
    bool offered() const;
    // Commits the edit and closes the editor.
    void commit();
    // The VFR code becomes the squawk; committed and closed.
    void vfr();

    // Per frame: the editor's title and value in the prompt box, the soft-key labels, and the
    // status page of the transponder page.
    void editor_title();
    void soft_keys(Pixel* layer) const;
    void status_page(Pixel* layer);
    // Field 31, "SQWK".
    void render_squawk_field(FieldContext& ctx);

    // The mode the dispatcher binds: open in either editing state; its end commits.
    bool mode_active() const { return state_ != XPDR_EDITOR_CLOSED; }
    int mode_event(int e);
    void mode_end();

    // Read-only state.
    int code() const { return code_; }
    const SquawkDigits& digits() const { return digits_; }
    const FlightId& flight_id() const { return flight_id_; }
    int editor_state() const { return state_; }
    int cursor() const { return cursor_; }
    bool editing_started() const { return started_; }
    bool vfr_focus() const { return focus_; }
    // The transponder's mode as the interface reports it.
    int mode() const;
    // The status page's status word as it shows now.
    const char* status_word() const;
    // The squawk to show: the transponder's when it reports one, else the editor's own code;
    // -1 when there is none to show.
    int shown_squawk() const;

  private:
    bool hosting_page() const;
    bool ident_key_shown() const;
    void squawk_event(int e);
    void flight_id_event(int e);
    void squawk_knob_up();
    void flight_id_knob_up();
    void right_up();
    void send_flight_id();
    void load_squawk_once();
    void close();

    void draw_squawk(Pixel* layer) const;
    void draw_mode(Pixel* layer) const;
    void draw_ident_or_altitude(Pixel* layer) const;
    void draw_status(Pixel* layer);
    void draw_figures(Pixel* layer) const;

    UiStatus& dispatch_;
    Fields& fields_;
    FlightData& flight_;
    Fonts& fonts_;
    PromptBox& prompt_;
    Sprites& sprites_;
    HwTransponder& hw_;
    int state_ = XPDR_EDITOR_CLOSED;
    int cursor_ = 0;
    bool started_ = false;
    bool focus_ = false;  // the right button acts on "VFR " (else on " MODE")
    bool loaded_ = false;
    SquawkDigits digits_{'0', '0', '0', '0'};
    int code_ = 0;
    FlightId flight_id_{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    StatusRotation rotation_;
    bool connection_seen_ = false;
};

}  // namespace orbis
