// The transponder's pictures: the editor's prompt, the soft-key labels, the status page and the
// "SQWK" field.
#include <cstdio>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "hw/hw_transponder.h"
#include "pages/fields/field_context.h"
#include "pages/fields/small_fields.h"
#include "sensors/flight_data.h"
#include "ui/prompt_box.h"
#include "ui/ui_status.h"
#include "xpdr/transponder.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr int kLabelSize = 10;
constexpr int kFigureSize = 17;
constexpr int kWordSize = 14;
constexpr int kLargeSize = 20;
constexpr const char* kNoValue = "---";

// Soft keys.
constexpr int kVfrRight = 260;
constexpr int kModeRight = 297;
constexpr int kChoiceTop = 218;

// Places: the centres of the soft-key labels and of the status page's texts.
struct Place {
    int x;
    int y;
};
constexpr Place kLeftKey{60, 225};
constexpr Place kRightKey{260, 225};
constexpr Place kDeviceName{160, 60};
constexpr Place kSquawkLabel{42, 70};
constexpr Place kSquawkValue{40, 88};
constexpr Place kModeLabel{270, 70};
constexpr Place kModeValue{280, 90};
// The same place as kAltitudeValue. draw_ident_or_altitude() draws one or the other in a frame, so
// the texts do not overlap.
constexpr Place kIdent{40, 200};
constexpr Place kAltitudeLabel{35, 180};
constexpr Place kAltitudeValue{40, 200};
constexpr Place kStatusLabel{280, 180};
constexpr Place kStatusValue{275, 200};
constexpr const char* kDefaultDeviceName = "SIGNET";
constexpr int kAltitudeStep = 10;
// Either bit alone takes the IDENT key away: status 0x08 (WAIT) hides it, while 0x04 (NOPOS)
// leaves it showing.
constexpr int kNoControl = XPDR_STATUS_TIMEOUT | XPDR_STATUS_WAIT;

bool timed_out(int status) {
    return (status & XPDR_STATUS_TIMEOUT) != 0;
}

// A negative squawk stands for "none" and prints as dashes; 7 prints as "0007". The remainder
// keeps the text to four characters and the terminator, which fits the callers' eight-byte
// buffers.
void format_squawk(int squawk, char* text, std::size_t size) {
    if (squawk < 0)
        std::snprintf(text, size, "%s", kNoValue);
    else
        std::snprintf(text, size, "%04d", squawk % 10000);  // four octal digits at most
}

// Page texts: centred on (x, y) over a dark copy one pixel right and down.
void draw_text(const Fonts& f, Pixel* layer, int size, Place at, const char* text, Pixel colour) {
    const int font = f.font_for_size(size);
    // The shadow goes first, so that the coloured text covers it where the two overlap.
    f.font_draw_text_centred(layer, kW, kH, font, at.x + 1, at.y + 1, Transponder::kShadow, text);
    f.font_draw_text_centred(layer, kW, kH, font, at.x, at.y, colour, text);
}

void draw_label(const Fonts& f, Pixel* layer, Place at, const char* text, Pixel colour) {
    draw_text(f, layer, kLabelSize, at, text, colour);
}

// The two right-hand choices of the squawk editor: right-aligned, their tops on one row.
void draw_choice(const Fonts& f, Pixel* layer, const char* text, int right, Pixel colour) {
    const int font = f.font_for_size(kLabelSize);
    f.font_draw_text_right(layer, kW, kH, font, right + 1, kChoiceTop + 1, Transponder::kShadow,
                           text);
    f.font_draw_text_right(layer, kW, kH, font, right, kChoiceTop, colour, text);
}

// NIC and NACp: a label above a figure in its readout box (the label's descender reaches the
// box, so the box goes first).
struct Figure {
    const char* label;
    Place label_at;
    Place value_at;
};
constexpr Figure kNic{"NIC", {30, 122}, {30, 145}};
constexpr Figure kNacp{"NACp", {291, 122}, {291, 145}};

// Crossed out corner to corner over the box while the position is missing.
void draw_figure(const Fonts& f, const Sprite& box, Pixel* layer, const Figure& figure, int value,
                 bool crossed) {
    // value_at is the centre of the box, so half its size is taken off to find the corner: a box
    // 40 wide centred on x = 30 starts at 10 and has its last column at 49.
    const int x0 = figure.value_at.x - box.width / 2;
    const int y0 = figure.value_at.y - box.height / 2;
    // Without pixels only the background is left out; the label, the figure and the cross are
    // still drawn.
    if (box.pixels != nullptr)
        gfx_composite(layer, box.pixels, layer, kW, kH, x0, y0, box.width, box.height);
    draw_label(f, layer, figure.label_at, figure.label, Transponder::kWhite);
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    draw_text(f, layer, kFigureSize, figure.value_at, text, Transponder::kGreen);
    if (!crossed) return;
    const auto left = static_cast<float>(x0);
    const auto top = static_cast<float>(y0);
    // One less than the width and the height, so that the diagonals end on the last column and row
    // inside the box.
    const auto right = static_cast<float>(x0 + box.width - 1);
    const auto bottom = static_cast<float>(y0 + box.height - 1);
    // Each diagonal is drawn twice, the second time one pixel further right, which thickens the
    // stroke.
    for (const float dx : {0.0f, 1.0f}) {
        gfx_line_aa(layer, kW, kH, left + dx, top, right + dx, bottom, Transponder::kRed);
        gfx_line_aa(layer, kW, kH, left + dx, bottom, right + dx, top, Transponder::kRed);
    }
}

}  // namespace

// ---- Editor prompt -------------------------------------------------------------------------

void Transponder::editor_title() {
    PromptBox& p = prompt_;
    // Sized for the longer of the two texts, eight characters and the terminator.
    char value[kFlightIdLength + 1] = {};
    if (state_ == XPDR_EDITOR_SQUAWK) {
        // The prompt may be drawn before the first event reaches the editor, so the transponder's
        // code has to be loaded here too or the first frame would show old digits.
        load_squawk_once();
        // digits_ has no terminator; the precision stops snprintf after the four characters. The
        // identification below is handled the same way with eight.
        std::snprintf(value, sizeof value, "%.4s", digits_.data());
        p.set_title("SQUAWK", 0, kEditorColour);
        p.set_value(value, PROMPT_VALUE_DIGIT_ENTRY, kEditorColour);
    } else if (state_ == XPDR_EDITOR_FLIGHT_ID) {
        std::snprintf(value, sizeof value, "%.8s", flight_id_.data());
        p.set_title("FLIGHT ID", 0, kEditorColour);
        p.set_value(value, PROMPT_VALUE_TEXT_ENTRY, kEditorColour);
    } else {
        // A closed editor leaves the prompt box untouched, its cursor included.
        return;
    }
    p.set_cursor_position(cursor_);
    p.set_cursor_style(PROMPT_CURSOR_FILLED);
}

// ---- Soft keys -----------------------------------------------------------------------------

// The left button idents only while nothing else is open.
bool Transponder::ident_key_shown() const {
    const HwTransponder& hw = hw_;
    return hosting_page() && hw.hw_xpdr_fitted() && dispatch_.ui_idle() &&
           hw.hw_xpdr_mode() != XPDR_MODE_STANDBY && (hw.hw_xpdr_status() & kNoControl) == 0;
}

void Transponder::soft_keys(Pixel* layer) const {
    const Fonts& f = fonts_;
    if (state_ == XPDR_EDITOR_CLOSED) {
        if (ident_key_shown()) draw_label(f, layer, kLeftKey, "IDENT", kWhite);
        return;
    }
    if (!hosting_page()) {
        // Off the transponder page a knob hold selects VFR instead of opening the identification
        // editor, so that state has no labels here.
        if (state_ != XPDR_EDITOR_SQUAWK) return;
        draw_label(f, layer, kLeftKey, "DONE", kWhite);
        // Green while an ident is running. The right button idents on these pages because
        // right_up() offers VFR and mode only on the transponder page.
        draw_label(f, layer, kRightKey, "IDENT", hw_.hw_xpdr_ident_active() ? kGreen : kWhite);
        return;
    }
    if (state_ == XPDR_EDITOR_SQUAWK) {
        draw_label(f, layer, kLeftKey, "DONE", kWhite);
        // White marks the choice a right click acts on in right_up(), grey the other one; holding
        // the right button swaps them once editing has started.
        draw_choice(f, layer, "VFR ", kVfrRight, focus_ ? kWhite : kGrey);
        draw_choice(f, layer, " MODE", kModeRight, focus_ ? kGrey : kWhite);
    } else if (started_) {
        // The labels wait for the first knob click, as the clearing in flight_id_event() does.
        draw_label(f, layer, kLeftKey, "DONE", kWhite);
        draw_label(f, layer, kRightKey, "CLEAR", kWhite);
    }
}

// ---- Status page ---------------------------------------------------------------------------

void Transponder::draw_squawk(Pixel* layer) const {
    draw_label(fonts_, layer, kSquawkLabel, "SQWK", kWhite);
    const int squawk = shown_squawk();
    // A code can still be read after a time-out, so the status is checked as well: 1200 with TMOUT
    // set shows as white dashes, except in demo mode, where it stays green.
    const bool shown = squawk >= 0 && (!timed_out(hw_.hw_xpdr_status()) || flight_.demo_active());
    char text[8];
    format_squawk(shown ? squawk : -1, text, sizeof text);
    draw_text(fonts_, layer, kLargeSize, kSquawkValue, text, shown ? kGreen : kWhite);
}

void Transponder::draw_mode(Pixel* layer) const {
    draw_label(fonts_, layer, kModeLabel, "MODE", kWhite);
    const char* word = xpdr_mode_word(hw_.hw_xpdr_mode());
    // xpdr_mode_word() gives nullptr for a mode outside its table, which must not reach the text
    // drawing.
    if (timed_out(hw_.hw_xpdr_status()) || word == nullptr)
        draw_text(fonts_, layer, kLargeSize, kModeValue, kNoValue, kWhite);
    else
        draw_text(fonts_, layer, kWordSize, kModeValue, word, kGreen);
}

// Ident while it runs, otherwise in mode ALT the pressure altitude being reported; both turn
// green once the transponder has been seen connected.
void Transponder::draw_ident_or_altitude(Pixel* layer) const {
    const Pixel colour = connection_seen_ ? kGreen : kWhite;
    // A running ident takes precedence over the altitude, whatever the mode.
    if (hw_.hw_xpdr_ident_active()) {
        draw_text(fonts_, layer, kWordSize, kIdent, "IDT", colour);
        return;
    }
    if (hw_.hw_xpdr_mode() != XPDR_MODE_ALTITUDE) return;
    draw_label(fonts_, layer, kAltitudeLabel, "PALT", kWhite);
    const FlightValue altitude = flight_.pressure_altitude();
    if (!altitude.valid) {
        draw_text(fonts_, layer, kLargeSize, kAltitudeValue, kNoValue, kWhite);
        return;
    }
    char text[16];
    // Two integer steps, both rounding towards zero: 1234.7 becomes 1234, then 123 tens, then
    // 1230; -57 shows as -50.
    std::snprintf(text, sizeof text, "%d",
                  static_cast<int>(altitude.value) / kAltitudeStep * kAltitudeStep);
    draw_text(fonts_, layer, kWordSize, kAltitudeValue, text, colour);
}

void Transponder::draw_status(Pixel* layer) {
    draw_label(fonts_, layer, kStatusLabel, "STAT", kWhite);
    // word() can move the rotation on, which is why this method is not const. With TMOUT and WAIT
    // both set the two words take turns, one a second.
    draw_text(fonts_, layer, kWordSize, kStatusValue, rotation_.word(hw_.hw_xpdr_status()), kGreen);
}

void Transponder::draw_figures(Pixel* layer) const {
    // Without a position the figures are still drawn and the cross goes over them.
    const bool nopos = (hw_.hw_xpdr_status() & XPDR_STATUS_NOPOS) != 0;
    const Sprite& box = sprites_.sprite(IMG_READOUT_BOX);
    draw_figure(fonts_, box, layer, kNic, hw_.hw_xpdr_nic(), nopos);
    draw_figure(fonts_, box, layer, kNacp, hw_.hw_xpdr_nacp(), nopos);
}

void Transponder::status_page(Pixel* layer) {
    const HwTransponder& hw = hw_;
    // Latched: a later disconnection does not clear it. It is set before the drawing below, so the
    // first connected frame already uses green.
    if (hw.hw_xpdr_connected()) connection_seen_ = true;
    const char* name = hw.hw_xpdr_flight_id_text();
    // Null and empty count alike as no name: first the flight identification, then the callsign,
    // then the fixed default.
    if (name == nullptr || name[0] == '\0') name = hw.hw_xpdr_callsign();
    if (name == nullptr || name[0] == '\0') name = kDefaultDeviceName;
    draw_label(fonts_, layer, kDeviceName, name, kWhite);
    draw_squawk(layer);
    draw_mode(layer);
    // In standby or after a time-out the ident, altitude and NIC/NACp readouts are left out
    // altogether. Squawk, mode and status are always drawn, since they have their own way of
    // showing that nothing is known.
    const bool working = hw.hw_xpdr_mode() != XPDR_MODE_STANDBY && !timed_out(hw.hw_xpdr_status());
    if (working) draw_ident_or_altitude(layer);
    draw_status(layer);
    if (working) draw_figures(layer);
}

// ---- Field 31 ------------------------------------------------------------------------------

void Transponder::render_squawk_field(FieldContext& ctx) {
    draw_box_label(fonts_, ctx, "SQWK");
    char text[8];
    format_squawk(shown_squawk(), text, sizeof text);
    draw_box_value(fonts_, ctx, text, ctx.slot_colour);
    // Tells the page that a squawk is showing; offered() relies on that to allow the editor away
    // from the transponder page.
    ctx.squawk_present = true;
}

}  // namespace orbis
