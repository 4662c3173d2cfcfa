/*
 * Holds one flat table of field ids for every page, profile and slot, and draws the page shown by
 * running the renderer registered for each slot's id. wire fills the renderer table and
 * fields_load copies the stored layout words into the id table, so both belong before the first
 * pass. render_fields then refills one shared context; each slot writes its colour, font and
 * position there before its renderer runs, and presence flags left there can be read after the
 * pass. Edits through set_field or store_field change memory alone until fields_save writes them
 * out.
 */
#include "pages/fields/fields.h"

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "pages/fields/field_layouts.h"
#include "pages/fields/small_fields.h"
#include "settings/settings.h"
#include "ui/deviation_indicator.h"
#include "ui/page_ids.h"
#include "ui/prompt_box.h"
#include "ui/smoothing.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr int kLcdFont = 1;
constexpr int kAttitudeValueSize = 20;
constexpr int kPageValueSize = 14;
constexpr int kLcdNameSize = 10;
constexpr std::uint16_t kFieldMask = 0xFFFF;

struct FieldColours {
    Pixel value;
    Pixel tape;
    Pixel label;
};

// By UI STYLE: LEGACY, EFIS, VINTAGE.
constexpr FieldColours kFieldColours[] = {
    {0xFF00FF00, 0xFFD0B04E, 0xFFFFFFFF},
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFB0B0B0},
    {0xFFD0B04E, 0xFFFFFFFF, 0xFFC0A03E},
};

// The largest page counts the profile tables can hold.
struct PageLimit {
    SettingId setting;
    int most;
};
constexpr PageLimit kPageLimits[] = {
    {CFG_AI_PAGES, 3}, {CFG_DG_PAGES, 3}, {CFG_MFD_PAGES, 1}, {CFG_CDI_PAGES, 2}};

constexpr int kClimbGradientDivisor = 200;

// Selection frames with a fixed place; the others are placed about the slot.
struct FixedFrame {
    int slot;
    int image;
    int x;
    int y;
};
// Matched on the attitude page only. Each x must be 0 or more, because draw_selection_frame takes
// a negative x to mean "not placed yet" and centres the frame itself.
constexpr FixedFrame kFixedFrames[] = {
    {kLeftMeterSlot, IMG_ARC_PANEL_LEFT, 53, 75},
    {kRightMeterSlot, IMG_ARC_PANEL_RIGHT, 196, 75},
};
// Frame top relative to the slot's y: a slot at y 100 gets its frame at y 88.
constexpr int kFrameRise = 12;
constexpr int kTapeFrameShift = -5;
constexpr int kAltitudeFrameShift = 2;

}  // namespace

// Every group binds its renderers to the same src_, this object's own copy of the sources. If two
// groups registered one id, the later call would win.
void Fields::wire(Dispatcher& d) {
    register_small_fields(*this, src_);
    register_split_fields(*this, src_);
    register_nav_fields(*this, src_);
    register_wind_fields(*this, src_);
    editor_.wire(d);
}

void Fields::register_renderer(FieldId id, FieldRenderer r) {
    if (id >= 0 && id < FIELD_TABLE_SIZE) renderers_[id] = r;
}

// Out-of-range ids, kNoField among them, give an empty renderer, which draw_slot tests before
// calling.
FieldRenderer Fields::renderer(int id) const {
    return id >= 0 && id < FIELD_TABLE_SIZE ? renderers_[id] : FieldRenderer{};
}

// Flat index: the page's first word, then whole profiles, then the slot. With nine slots, profile
// 2 slot 7 is first_word + 2 * 9 + 7, or first_word + 25. Nothing is checked here, so callers must
// have validated all three numbers.
int Fields::word_of(int page, int profile, int slot) const {
    const FieldPageLayout& p = kFieldPages[page];
    return p.first_word + profile * p.slots + slot;
}

// The bounds check for the whole table: store_field and tie_baro_slot rely on its kNoField answer
// before they compute an index with word_of.
int Fields::field_at(int page, int profile, int slot) const {
    if (page < 0 || page >= FIELD_PAGE_COUNT) return kNoField;
    const FieldPageLayout& p = kFieldPages[page];
    if (profile < 0 || profile >= p.profiles || slot < 0 || slot >= p.slots) return kNoField;
    return tables_[word_of(page, profile, slot)];
}

// Each slot carries a bit mask with one bit per field id. The id range is tested first so that
// field_bit is not asked for a bit outside the table.
bool Fields::allowed(int page, int slot, int id) {
    if (page < 0 || page >= FIELD_PAGE_COUNT || id < 0 || id >= FIELD_TABLE_SIZE) return false;
    const FieldPageLayout& p = kFieldPages[page];
    if (slot < 0 || slot >= p.slots) return false;
    return (p.allowed[slot] & field_bit(id)) != 0;
}

// The setter's range stops short of the transponder profile.
constexpr int kSettableProfiles = 3;

int Fields::get_field(int profile, int slot) const {
    if (profile < 0 || profile >= kSettableProfiles) return kNoField;
    return field_at(FIELD_PAGE_ATTITUDE, profile, slot);
}

// The baro tie runs after the store, so it sees the new altitude field. It also means that another
// id put in kBaroSlot while the altitude slot holds FIELD_BARO_ALT is replaced by FIELD_BARO at
// once, though the call returns true.
bool Fields::set_field(int profile, int slot, int id) {
    if (profile < 0 || profile >= kSettableProfiles) return false;
    if (!allowed(FIELD_PAGE_ATTITUDE, slot, id)) return false;
    tables_[word_of(FIELD_PAGE_ATTITUDE, profile, slot)] = static_cast<std::uint16_t>(id);
    tie_baro_slot(profile);
    return true;
}

// Checks the position but, unlike set_field, not the slot's mask: the caller has to pass an id
// that the slot allows.
void Fields::store_field(int page, int profile, int slot, int id) {
    if (field_at(page, profile, slot) == kNoField) return;
    tables_[word_of(page, profile, slot)] = static_cast<std::uint16_t>(id);
    if (page == FIELD_PAGE_ATTITUDE) tie_baro_slot(profile);
}

// The tie works one way. When the altitude slot changes to another field, FIELD_BARO stays in
// kBaroSlot until something replaces it. A bad profile reads as kNoField and returns before any
// write.
void Fields::tie_baro_slot(int profile) {
    if (field_at(FIELD_PAGE_ATTITUDE, profile, kAltitudeSlot) != FIELD_BARO_ALT) return;
    tables_[word_of(FIELD_PAGE_ATTITUDE, profile, kBaroSlot)] = FIELD_BARO;
}

void Fields::fields_load() {
    const int uf = src_.settings.unit_function();
    profiles_[uf] = static_cast<std::uint8_t>(src_.settings.settings_get_byte(CFG_FIELD_SET));
    for (int w = 0; w < kLayoutWords; ++w)
        tables_[w] = static_cast<std::uint16_t>(src_.settings.layout_get(w) & kFieldMask);
    // Page counts above the limit are written back at the limit, so a CFG_AI_PAGES of 5 becomes 3;
    // lower counts stay as they are.
    for (const PageLimit& l : kPageLimits) {
        if (src_.settings.settings_get(l.setting) > l.most)
            src_.settings.settings_set(l.setting, l.most);
    }
    src_.smooth.smooth_setup(SMOOTH_DATA_FIELD, kClimbGradientDivisor);
}

// The defaults go into memory first, then every word is copied to the settings whether it changed
// or not.
void Fields::fields_reset() {
    for (int page = 0; page < FIELD_PAGE_COUNT; ++page) {
        const FieldPageLayout& p = kFieldPages[page];
        for (int profile = 0; profile < p.profiles; ++profile) {
            for (int slot = 0; slot < p.slots; ++slot)
                tables_[word_of(page, profile, slot)] = p.defaults[profile][slot];
        }
    }
    for (int w = 0; w < kLayoutWords; ++w)
        src_.settings.layout_set(w, tables_[w]);
}

void Fields::fields_save() {
    for (int w = 0; w < kLayoutWords; ++w) {
        if (src_.settings.layout_get(w) != tables_[w]) src_.settings.layout_set(w, tables_[w]);
    }
    src_.settings.settings_persist();
}

int Fields::profile(int unit_function) const {
    if (unit_function < 0 || unit_function >= kUnitFunctions) return 0;
    return profiles_[unit_function];
}

// The choice is remembered for any unit function, but CFG_FIELD_SET, which the render pass reads,
// follows only when the unit function is the current one. p is not checked against the page's
// profile count; render_fields draws no slots for one that is too high.
void Fields::set_profile(int unit_function, int p) {
    if (unit_function < 0 || unit_function >= kUnitFunctions) return;
    profiles_[unit_function] = static_cast<std::uint8_t>(p);
    if (unit_function == src_.settings.unit_function())
        src_.settings.settings_set(CFG_FIELD_SET, p);
    src_.settings.settings_persist();
}

int Fields::shown_profile() const {
    return src_.settings.settings_get_byte(CFG_FIELD_SET);
}

// ---- Render pass --------------------------------------------------------------------------

// A style outside the table keeps the colours of the previous pass.
void Fields::fill_context(int unit_function) {
    ctx_.front = layers_.front();
    ctx_.back = layers_.back();
    const int style = src_.settings.settings_get_byte(CFG_UI_STYLE);
    if (style >= 0 && style < static_cast<int>(std::size(kFieldColours))) {
        ctx_.value_colour = kFieldColours[style].value;
        ctx_.tape_colour = kFieldColours[style].tape;
        ctx_.label_colour = kFieldColours[style].label;
    }
    // Cleared before the slots draw, so the flags describe this pass and not the last one. The
    // heading display starts as present, and draw_slot can withdraw it when the heading tape slot
    // is empty.
    ctx_.altitude_readout_present = false;
    ctx_.heading_display_present = true;
    ctx_.heading_bug_shown = false;
    ctx_.selected_altitude_present = false;
    ctx_.squawk_present = false;
    ctx_.baro_present = false;
    ctx_.layout = unit_function;
    ctx_.field_select_active = edit_.select_active;
    ctx_.field_change_active = edit_.change_active;
    ctx_.selected_slot = edit_.selected_slot;
}

// The vertical deviation indicator of the last frame takes the last attitude slot's corner.
int Fields::slot_count(int page) const {
    // The count shortens the walk over order[] in render_fields, so the slot left out is the one
    // listed last there, whatever its number.
    const int slots = kFieldPages[page].slots;
    return page == FIELD_PAGE_ATTITUDE && vdi_.vdev_shown_get() ? slots - 1 : slots;
}

// The field in kArcStyleSlot also sets the heading page's geometry: with either arc field there,
// slots 2 and 4 move and the others keep their table positions.
SlotPosition Fields::slot_position(int page, int profile, int slot) const {
    if (page == FIELD_PAGE_HEADING) {
        const int style = field_at(page, profile, kArcStyleSlot);
        if (style == FIELD_HDG_ARC || style == FIELD_GPS_ARC) {
            if (slot == 2) return kArcSlot2;
            if (slot == 4) return kArcSlot4;
        }
    }
    return kFieldPages[page].position[slot];
}

void Fields::slot_style(int page, int slot, int id) {
    const bool attitude = page == FIELD_PAGE_ATTITUDE;
    // Order matters: the edit colour must win over the tape colour while the selected slot is
    // being changed.
    if (ctx_.field_change_active && slot == ctx_.selected_slot)
        ctx_.slot_colour = ctx_.edit_colour;
    else if (attitude && (id == FIELD_IAS || id == FIELD_BARO_ALT))
        ctx_.slot_colour = ctx_.tape_colour;
    else
        ctx_.slot_colour = ctx_.value_colour;
    const Fonts& f = src_.fonts;
    ctx_.font = f.font_for_size(attitude ? kAttitudeValueSize : kPageValueSize);
    // These fields show names or words, so they get a size of their own: 10 with the LCD font,
    // otherwise 14, even on the attitude page where other values use 20.
    if (id == FIELD_GPS_WPT || (attitude && id == FIELD_NAV_MODE)) {
        const bool lcd = src_.settings.settings_get(CFG_UI_FONT) == kLcdFont;
        ctx_.font = f.font_for_size(lcd ? kLcdNameSize : kPageValueSize);
    }
}

void Fields::draw_selection_frame(int page, int slot) {
    int image = IMG_FIELD_PANEL_CORNERS;
    int x = -1;
    int y = ctx_.y - kFrameRise;
    const bool attitude = page == FIELD_PAGE_ATTITUDE;
    for (const FixedFrame& f : kFixedFrames) {
        if (attitude && f.slot == slot) {
            image = f.image;
            x = f.x;
            y = f.y;
        }
    }
    const Sprite& s = src_.sprites.sprite(
        attitude && (slot == kTapeSlot || slot == kAltitudeSlot) ? IMG_FIELD_PANEL_CYAN : image);
    if (s.pixels == nullptr) return;
    if (x < 0) {
        // Centred on the slot: x 100 with a sprite 40 wide gives 80, and the tape slot's shift
        // makes it 75.
        x = ctx_.x - s.width / 2;
        if (attitude && slot == kTapeSlot) x += kTapeFrameShift;
        if (attitude && slot == kAltitudeSlot) x += kAltitudeFrameShift;
    }
    gfx_composite(ctx_.back, s.pixels, ctx_.back, kW, kH, x, y, s.width, s.height);
}

// The editor's arrows: whether the slot offers a lower or a higher field than the one it holds.
void Fields::update_edit_arrows() {
    prompt_.set_left_arrow(editor_.lower_available());
    prompt_.set_right_arrow(editor_.higher_available());
}

void Fields::draw_slot(int page, int profile, int slot) {
    const int id = field_at(page, profile, slot);
    // Style and position must be in the context before the renderer is called, since it takes them
    // from there.
    slot_style(page, slot, id);
    const SlotPosition pos = slot_position(page, profile, slot);
    ctx_.slot = slot;
    ctx_.x = pos.x;
    ctx_.y = pos.y;
    const bool selected = slot == ctx_.selected_slot;
    if (ctx_.field_select_active && selected) draw_selection_frame(page, slot);
    if (page == FIELD_PAGE_CDI && id == FIELD_SET_ALT) ctx_.selected_altitude_present = true;
    // With the heading tape slot empty, an engaged autopilot still has a heading to show.
    if (page == FIELD_PAGE_ATTITUDE && slot == kHeadingTapeSlot && id == FIELD_NONE)
        ctx_.heading_display_present = field_sources::autopilot_engaged(src_);
    const FieldRenderer r = renderer(id);
    if (r) r(ctx_);
    if (ctx_.field_change_active && selected) update_edit_arrows();
}

void Fields::render_fields() {
    const int uf = src_.settings.unit_function();
    // Done before the page test, so a unit function without a field page still gets its flags
    // reset.
    fill_context(uf);
    const int page = field_page_of(uf);
    if (page < 0) return;
    const int profile = shown_profile();
    if (profile >= kFieldPages[page].profiles) return;
    // Repeated on every pass because fields_load copies stored words without applying the tie.
    if (page == FIELD_PAGE_ATTITUDE) tie_baro_slot(profile);
    const int count = slot_count(page);
    for (int k = 0; k < count; ++k)
        draw_slot(page, profile, kFieldPages[page].order[k]);
}

}  // namespace orbis
