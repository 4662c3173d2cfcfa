#pragma once

#include <array>
#include <cstdint>

#include "pages/fields/field_context.h"
#include "pages/fields/field_editor.h"
#include "pages/fields/field_ids.h"
#include "pages/fields/field_sources.h"

namespace orbis {

class Dispatcher;
class UiStatus;
struct Layers;
struct SlotPosition;
class PromptBox;
class DeviationIndicator;

// What the field editor tells the render pass and the soft keys; the editor owns the changes.
struct FieldEditState {
    bool select_active = false;  // the editor runs (either step)
    bool change_active = false;  // the change step
    int selected_slot = 0;
    bool moved = false;    // the selection was moved since the editor opened or changed a field
    bool touched = false;  // the knob was turned since the editor opened
    int countdown = 0;     // restarted by every change

    bool active() const { return select_active || change_active; }
};

// The data fields: the profile tables with their persistence, the renderer table and the
// render pass that draws the slots of the page shown.
class Fields {
  public:
    static constexpr std::uint16_t kNoField = 0xFFFF;
    static constexpr int kUnitFunctions = 6;

    Fields(const FieldSources& sources, Layers& layers, DeviationIndicator& vdi, PromptBox& prompt,
           UiStatus& dispatch)
        : src_(sources),
          layers_(layers),
          vdi_(vdi),
          prompt_(prompt),
          editor_(src_, *this, prompt, dispatch) {}

    // Wiring: the label-and-value renderers into the table, and the editor's mode, hooks and
    // page handler with the dispatcher.
    void wire(Dispatcher& d);

    // Renderers are looked up by field id; an id without one draws nothing. Registering again
    // replaces the earlier renderer; ids of 64 and above are ignored.
    void register_renderer(FieldId id, FieldRenderer renderer);
    FieldRenderer renderer(int id) const;

    // The render pass of the page shown, into layer_front and layer_back.
    void render_fields();

    // Start-up: the shown profile, the tables from the field-layout settings, the page counts
    // limited, the climb-gradient channel set up.
    void fields_load();
    // Defaults restored and written to the settings.
    void fields_reset();
    // Writes the table words that differ from the settings.
    void fields_save();

    // A field of the attitude table (profiles 0 to 2, slots 0 to 8); kNoField outside.
    int get_field(int profile, int slot) const;
    // Refused (false) outside that range, for ids of 64 and above, or ids the slot does not allow.
    bool set_field(int profile, int slot, int id);
    // Any page's table; kNoField outside it.
    int field_at(int page, int profile, int slot) const;
    // The editor's store into any page's table, the attitude slot 7 rule applied; ignored
    // outside the table.
    void store_field(int page, int profile, int slot, int id);
    static bool allowed(int page, int slot, int id);

    // The profile chosen per unit function; the shown one is kept in CFG_FIELD_SET.
    int profile(int unit_function) const;
    void set_profile(int unit_function, int profile);
    void reset_profile(int unit_function) { set_profile(unit_function, 0); }
    // The profile of the page shown now.
    int shown_profile() const;

    // What the renderers and the editor read.
    const FieldSources& sources() const { return src_; }
    const FieldContext& context() const { return ctx_; }
    bool altitude_readout_present() const { return ctx_.altitude_readout_present; }
    bool heading_display_present() const { return ctx_.heading_display_present; }
    bool heading_bug_shown() const { return ctx_.heading_bug_shown; }
    bool selected_altitude_present() const { return ctx_.selected_altitude_present; }
    bool squawk_present() const { return ctx_.squawk_present; }
    bool baro_present() const { return ctx_.baro_present; }
    // For the pages that set presence flags outside the pass (the traffic page marks the
    // heading display).
    FieldContext& context_mut() { return ctx_; }

    FieldEditState& edit() { return edit_; }
    const FieldEditState& edit() const { return edit_; }
    FieldEditor& editor() { return editor_; }
    const FieldEditor& editor() const { return editor_; }

  private:
    void fill_context(int unit_function);
    void tie_baro_slot(int profile);
    int slot_count(int page) const;
    SlotPosition slot_position(int page, int profile, int slot) const;
    void draw_slot(int page, int profile, int slot);
    void slot_style(int page, int slot, int id);
    void draw_selection_frame(int page, int slot);
    void update_edit_arrows();
    int word_of(int page, int profile, int slot) const;

    FieldSources src_;
    Layers& layers_;
    DeviationIndicator& vdi_;
    PromptBox& prompt_;
    FieldContext ctx_{};
    FieldEditState edit_{};
    FieldEditor editor_;
    std::array<FieldRenderer, FIELD_TABLE_SIZE> renderers_{};
    std::array<std::uint16_t, kLayoutWords> tables_{};
    std::array<std::uint8_t, kUnitFunctions> profiles_{};
};

}  // namespace orbis
