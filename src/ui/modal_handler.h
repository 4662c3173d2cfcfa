#pragma once

namespace orbis {

// What the dispatcher needs of a mode that can be open: whether it is, its event handler (the
// event passed on, 0 when used; called with 0 as well) and its end (ignored when not open). It is
// bound to an object with those three member functions, so that a mode's header needs nothing of
// the dispatcher's.
struct ModalHandler {
    void* self = nullptr;
    bool (*active)(const void*) = nullptr;
    int (*event)(void*, int) = nullptr;
    void (*end)(void*) = nullptr;

    bool bound() const { return self != nullptr; }
    bool mode_active() const { return active(self); }
    int mode_event(int e) const { return event(self, e); }
    void mode_end() const { end(self); }

    template <class T>
    static ModalHandler bind(T& obj) {
        return {&obj, [](const void* p) { return static_cast<const T*>(p)->mode_active(); },
                [](void* p, int e) { return static_cast<T*>(p)->mode_event(e); },
                [](void* p) { static_cast<T*>(p)->mode_end(); }};
    }
};

}  // namespace orbis
