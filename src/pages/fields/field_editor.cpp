/*
 * Lets the pilot choose which data field each slot of a page shows, and steps through the pages
 * when the editor is closed. Events arrive at page_event, which moves the slot selection or
 * changes the field in it, depending on the change step; prompt then shows the same state every
 * frame. That state lives in the edit record of Fields, not here. Choices are 64-bit sets with one
 * bit per field id: what the slot allows, less what the equipment cannot feed. A change goes into
 * the tables at once, but they are saved only in exit.
 */
#include "pages/fields/field_editor.h"

#include "hw/hw_air_data.h"
#include "pages/fields/field_layouts.h"
#include "pages/fields/field_sources.h"
#include "pages/fields/fields.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/dispatcher.h"
#include "ui/events.h"
#include "ui/page_table.h"
#include "ui/prompt_box.h"

namespace orbis {
namespace {

constexpr Pixel kSelectColour = 0xFF00FF00;
constexpr Pixel kDisplayTitleColour = 0xFF808080;
constexpr Pixel kFieldNameColour = 0xFFFF00FF;
constexpr int kStyle = 0;
constexpr int kTopId = FIELD_TABLE_SIZE - 1;
constexpr int kSerial1Kestrel = 5;
constexpr int kSerial2Transponder = 1;

constexpr std::uint64_t bits(std::initializer_list<int> ids) {
    std::uint64_t set = 0;
    for (int id : ids)
        set |= field_bit(id);
    return set;
}

bool demo(const FieldSources& s) {
    return s.flight.demo_active();
}

// What each piece of equipment feeds; without it those fields are not offered.
struct Requirement {
    bool (*fitted)(const FieldSources&);
    std::uint64_t fields;
};
// A field named in several rows needs all of them: the wind fields need the OAT probe (or demo), a
// magnetic reference and GPS. A field in no row, such as FIELD_IAS, depends on the slot alone.
const Requirement kRequirements[] = {
    {[](const FieldSources& s) { return demo(s) || s.air_hw.hw_oat_fitted(); },
     bits({FIELD_OAT, FIELD_TAS, FIELD_DALT, FIELD_WIND_COMP, FIELD_WIND_VECT})},
    {[](const FieldSources& s) { return demo(s) || s.settings.settings_get(CFG_AOA_FUNC) != 0; },
     bits({FIELD_AOA})},
    {field_sources::magnetic_reference, bits({FIELD_UNUSED_20, FIELD_WIND_COMP, FIELD_WIND_VECT})},
    {field_sources::gps_available,
     bits({FIELD_GPS_TRK_TAPE, FIELD_GPS_ROSE, FIELD_GPS_HSI, FIELD_GPS_ARC, FIELD_NAV_MODE,
           FIELD_CLIMB_FT_NM, FIELD_WIND_COMP, FIELD_WIND_VECT}) |
         field_range(FIELD_GPS_WPT, FIELD_GPS_BRG)},
    {[](const FieldSources& s) {
         return s.settings.settings_get(CFG_SERIAL_2) == kSerial2Transponder;
     },
     bits({FIELD_SQUAWK})},
    {[](const FieldSources& s) { return field_sources::co_reading(s).present; }, bits({FIELD_CO})},
    {[](const FieldSources& s) { return s.settings.settings_get(CFG_SERIAL_1) == kSerial1Kestrel; },
     bits({FIELD_OBS})},
    {field_sources::autopilot_configured, bits({FIELD_AP_MODE})},
};

// The page's own slot the editor starts on; -1 keeps the last one.
constexpr int kFirstSlot[FIELD_PAGE_COUNT] = {kHeadingTapeSlot, kArcStyleSlot, 0};

}  // namespace

std::uint64_t fitted_fields(const FieldSources& s) {
    std::uint64_t missing = 0;
    for (const Requirement& r : kRequirements) {
        if (!r.fitted(s)) missing |= r.fields;
    }
    // Ids without a catalogue entry also come out set here; the slot's allowed mask in
    // available_fields removes them.
    return ~missing;
}

std::uint64_t available_fields(const FieldSources& s, int page, int slot) {
    if (page < 0 || page >= FIELD_PAGE_COUNT) return 0;
    const FieldPageLayout& p = kFieldPages[page];
    if (slot < 0 || slot >= p.slots) return 0;
    return p.allowed[slot] & fitted_fields(s);
}

void FieldEditor::wire(Dispatcher& d) {
    d.register_mode(MODE_FIELD_EDITOR, *this);
    d.register_page_handler(PAGE_DATA_FIELDS, PageHandler::bind<&FieldEditor::page_event>(*this));
    d.register_hook(HOOK_FIELD_EDIT_BEGIN, Hook::bind<&FieldEditor::enter>(*this));
    d.register_hook(HOOK_FIELD_EDIT_CHANGING, Hook::bind<&FieldEditor::change_step>(*this));
}

int FieldEditor::page() const {
    // Callers take a negative result as a unit function without a field page and must test it
    // before indexing kFieldPages.
    return field_page_of(src_.settings.unit_function());
}

void FieldEditor::enter() {
    FieldEditState& e = fields_.edit();
    e.select_active = true;
    e.change_active = false;
    e.moved = false;
    e.touched = false;
    const int p = page();
    if (p >= 0 && kFirstSlot[p] >= 0) e.selected_slot = kFirstSlot[p];
}

void FieldEditor::exit() {
    FieldEditState& e = fields_.edit();
    // The save is decided before the flags are cleared, since they tell whether the editor was
    // open.
    if (e.active()) fields_.fields_save();
    e.select_active = false;
    e.change_active = false;
    e.touched = false;
}

bool FieldEditor::mode_active() const {
    return fields_.edit().active();
}

bool FieldEditor::change_step() const {
    return fields_.edit().change_active;
}

int FieldEditor::current_field() const {
    return fields_.field_at(page(), fields_.shown_profile(), fields_.edit().selected_slot);
}

// Attitude slot 7 follows the altitude readout in slot 6.
bool FieldEditor::slot_tied() const {
    // While this holds, both arrow queries answer false, because slot 7 is then governed by slot
    // 6.
    return page() == FIELD_PAGE_ATTITUDE && fields_.edit().selected_slot == kBaroSlot &&
           fields_.field_at(FIELD_PAGE_ATTITUDE, fields_.shown_profile(), kAltitudeSlot) ==
               FIELD_BARO_ALT;
}

bool FieldEditor::lower_available() const {
    if (slot_tied()) return false;
    const std::uint64_t set = available_fields(src_, page(), fields_.edit().selected_slot);
    const int id = current_field();
    // One less than a field's bit is the mask of all lower ids. In attitude slot 2, which allows
    // ids 0 and 9, IAS (9) finds bit 0 and the left arrow shows. An id of 64 or more cannot be
    // shifted, so every bit counts as lower; id 0 has nothing below it.
    return id > 0 && (set & (id >= FIELD_TABLE_SIZE ? ~0ull : field_bit(id) - 1)) != 0;
}

bool FieldEditor::higher_available() const {
    if (slot_tied()) return false;
    const std::uint64_t set = available_fields(src_, page(), fields_.edit().selected_slot);
    const int id = current_field();
    // Ends the search before id + 1 could reach 64, a shift too wide for the set. An id of 63 has
    // nothing above it.
    if (id < 0 || id >= kTopId) return false;
    return (set & ~(field_bit(id + 1) - 1)) != 0;
}

void FieldEditor::select_step(int delta) {
    FieldEditState& e = fields_.edit();
    e.touched = true;
    e.moved = true;
    const int p = page();
    if (p < 0) return;
    const int last = kFieldPages[p].slots - 1;
    const int slot = e.selected_slot + delta;
    // The selection stops at the ends and does not wrap: on the nine-slot attitude page a
    // clockwise step from slot 8 stays at 8.
    e.selected_slot = slot < 0 ? 0 : slot > last ? last : slot;
}

// The next field the slot offers in the knob's direction; without one the field stays. A field
// above the table (a damaged layout word) only goes down.
void FieldEditor::change_field(int direction) {
    FieldEditState& e = fields_.edit();
    e.touched = true;
    e.countdown = kEditCountdown;
    const int p = page();
    const int profile = fields_.shown_profile();
    const int id = current_field();
    if (p < 0 || id == Fields::kNoField || (direction > 0 && id >= kTopId)) return;
    const std::uint64_t set = available_fields(src_, p, e.selected_slot);
    // The walk skips every id outside the set and never wraps. In a generic slot with none of the
    // equipment in kRequirements, a step up from GLOAD (19) passes 20 to 36 and stores G MAX (37).
    // If the walk runs off either end, nothing is stored.
    int k = direction > 0 ? id + 1 : (id > kTopId ? kTopId : id - 1);
    for (; k >= 0 && k <= kTopId; k += direction) {
        if ((set & field_bit(k)) != 0) {
            fields_.store_field(p, profile, e.selected_slot, k);
            return;
        }
    }
}

void FieldEditor::step_page() {
    const int uf = src_.settings.unit_function();
    const PageRow* row = page_row(uf);
    if (row == nullptr) return;
    // Past the last page the transponder page, past that the first page again.
    int p = fields_.shown_profile() + 1;
    // This test has to come first. With two pages and a transponder_set of 3 the order is 0, 1, 3,
    // 0: after page 3, p is 4, which the page-count test would otherwise send back to 3 for good.
    if (p > row->transponder_set)
        p = 0;
    else if (p >= src_.settings.settings_get(row->page_count))
        p = row->transponder_set;
    fields_.set_profile(uf, p);
    dispatch_.exit_all_modes();
}

int FieldEditor::page_event(int e) {
    FieldEditState& state = fields_.edit();
    if (!state.active()) {
        // With the editor closed, other events are returned unchanged, so the caller can still act
        // on them.
        if (e != EV_RIGHT_UP) return e;
        step_page();
        return EV_NONE;
    }
    switch (e) {
        case EV_KNOB_CW:
        case EV_KNOB_CCW: {
            const int direction = e == EV_KNOB_CW ? 1 : -1;
            if (state.change_active)
                change_field(direction);
            else
                select_step(direction);
            break;
        }
        case EV_KNOB_UP:
            state.change_active = !state.change_active;
            // Leaving the change step brings back the opening prompt until the knob moves again.
            // select_active stays set through both steps, so the slot remains selected while its
            // field changes.
            if (!state.change_active) state.moved = false;
            break;
        default:
            break;
    }
    // An open editor consumes every event, even those it has no use for, so the right button
    // cannot change the page under it.
    return EV_NONE;
}

void FieldEditor::prompt() {
    FieldEditState& e = fields_.edit();
    if (!e.active()) return;
    if (e.countdown > 0) --e.countdown;
    PromptBox& box = prompt_;
    if (!e.change_active) {
        box.set_title(e.moved ? "PUSH TO" : "EDIT FIELDS", kStyle, kSelectColour);
        box.set_value(e.moved ? "CHANGE" : "SEL FIELD", kStyle, kSelectColour);
        // In the selection step both arrows are lit even at the first and last slot; only the
        // change step works out which directions lead anywhere.
        box.set_left_arrow(true);
        box.set_right_arrow(true);
        return;
    }
    box.set_title("DISPLAY", kStyle, kDisplayTitleColour);
    box.set_value(field_editor_name(current_field()), kStyle, kFieldNameColour);
    box.set_left_arrow(lower_available());
    box.set_right_arrow(higher_available());
}

}  // namespace orbis
