/*
 * Resets, ages and derives the navigation radio's values. A tick changes the countdowns only, so
 * an expired value stays readable and its validity has to be asked for separately.
 */
#include "nav/vloc_record.h"

#include "common/angles.h"

namespace orbis {
namespace {

constexpr float kResetValues[] = {
#define ORBIS_VLOC_RESET(index, name, reset) reset,
    ORBIS_VLOC_VALUES(ORBIS_VLOC_RESET)
#undef ORBIS_VLOC_RESET
};

}  // namespace

void VlocRecord::clear_all() {
    for (int v = 0; v < VLOC_VALUE_COUNT; ++v)
        clear(static_cast<VlocValue>(v));
}

void VlocRecord::clear(VlocValue v) {
    value_[v] = kResetValues[v];
    countdown_[v] = 0;
}

void VlocRecord::vloc_tick() {
    for (int& c : countdown_) {
        if (c > 0) --c;
    }
}

// Works on the stored bearing whether or not it is still valid.
float VlocRecord::vloc_vor_reciprocal() const {
    return wrap360(vloc_vor_bearing() + 180.0f);
}

}  // namespace orbis
