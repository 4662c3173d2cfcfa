#pragma once

#include <type_traits>

namespace orbis {

// A registered editor hook: a member function of the object that registered it. Hooks without
// a result report false.
struct Hook {
    void* self = nullptr;
    bool (*call)(void*) = nullptr;

    bool present() const { return call != nullptr; }
    bool operator()() const { return call(self); }

    template <auto Method, class T>
    static Hook bind(T& obj) {
        return {&obj, [](void* p) -> bool {
                    T& o = *static_cast<T*>(p);
                    if constexpr (std::is_void_v<decltype((o.*Method)())>) {
                        (o.*Method)();
                        return false;
                    } else {
                        return (o.*Method)();
                    }
                }};
    }
};

// A registered page handler: takes an event, returns what it leaves of it (0 when used).
struct PageHandler {
    void* self = nullptr;
    int (*call)(void*, int) = nullptr;

    template <auto Method, class T>
    static PageHandler bind(T& obj) {
        return {&obj, [](void* p, int e) { return (static_cast<T*>(p)->*Method)(e); }};
    }
};

}  // namespace orbis
