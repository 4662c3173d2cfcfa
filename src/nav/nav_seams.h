#pragma once

namespace orbis {

// Items of the cross-unit state synchronisation that these controls change: their bits in the
// change mask.
inline constexpr int kSyncItemObs = 0x002;
inline constexpr int kSyncItemAutopilot = 0x010;
inline constexpr int kSyncItemSource = 0x020;

// Where the controls mark a pilot's change for the partner unit. Without a marker nothing is
// marked.
struct SyncMarker {
    void* self = nullptr;
    void (*mark)(void*, int item) = nullptr;

    void operator()(int item) const {
        if (mark != nullptr) mark(self, item);
    }
};

}  // namespace orbis
