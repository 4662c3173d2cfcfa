#pragma once

#include <functional>

#include "gfx/surface.h"

namespace orbis {

// The record handed to every field renderer, filled at the start of each render pass; the
// presence flags are read by other subsystems after the pass.
struct FieldContext {
    Pixel* front = nullptr;
    Pixel* back = nullptr;
    Pixel value_colour = 0;
    Pixel edit_colour = 0xFFFF00FF;
    Pixel tape_colour = 0;
    Pixel label_colour = 0;
    Pixel slot_colour = 0;
    int slot = -1;  // the slot being drawn, in the page's slot numbering
    int x = 0;
    int y = 0;
    int font = 0;
    bool altitude_readout_present = false;
    bool heading_display_present = true;
    bool heading_bug_shown = false;
    bool selected_altitude_present = false;
    bool squawk_present = false;
    bool baro_present = false;
    int layout = 0;  // unit function being drawn
    bool field_select_active = false;
    bool field_change_active = false;
    int selected_slot = 0;
};

// The editor has this slot selected: labels that lean aside for their neighbours stay put.
inline bool slot_selected(const FieldContext& ctx) {
    return ctx.field_select_active && ctx.selected_slot == ctx.slot;
}

// One field renderer: draws its field at the context's slot and sets its presence flags. It is
// bound to the object it draws from; an empty one draws nothing.
struct FieldRenderer {
    void* self = nullptr;
    void (*call)(void*, FieldContext&) = nullptr;

    explicit operator bool() const { return call != nullptr; }
    void operator()(FieldContext& ctx) const { call(self, ctx); }
    bool operator==(const FieldRenderer&) const = default;

    // A function or member function called with obj and the context.
    template <auto Function, class T>
    static FieldRenderer bind(T& obj) {
        return {&obj, [](void* p, FieldContext& ctx) {
                    std::invoke(Function, *static_cast<T*>(p), ctx);
                }};
    }
    // A function of the context alone.
    template <auto Function>
    static FieldRenderer of() {
        return {nullptr, [](void*, FieldContext& ctx) { Function(ctx); }};
    }
};

}  // namespace orbis
