#pragma once

#include <array>

namespace orbis {

// Values of the VHF navigation receiver, one row each: X(index, name, reset value). Each has its
// own countdown: its setter makes it 4, its invalidator 0 and the reset value.
#define ORBIS_VLOC_VALUES(X)       \
    X(0, VLOC_LATERAL_DEV, 100.0f) \
    X(1, VLOC_GS_DEV, 100.0f)      \
    X(2, VLOC_LOC, 0.0f)           \
    X(3, VLOC_FROM, 0.0f)          \
    X(4, VLOC_TO, 0.0f)            \
    X(5, VLOC_VOR_BEARING, 0.0f)

enum VlocValue : int {
#define ORBIS_VLOC_ENUM(index, name, reset) name = index,
    ORBIS_VLOC_VALUES(ORBIS_VLOC_ENUM)
#undef ORBIS_VLOC_ENUM
        VLOC_VALUE_COUNT
};

// The VLOC record: localizer, glideslope and VOR from the navigation radio, each value valid
// for 4 s after its last update. Deviations are in units of full-scale deflection.
class VlocRecord {
  public:
    static constexpr int kValidSeconds = 4;

    VlocRecord() { clear_all(); }

    // Every value to its reset value, every countdown to 0.
    void clear_all();
    // Once a second: every non-zero countdown decreases by one.
    void vloc_tick();

    void vloc_set_lateral_dev(float v) { set(VLOC_LATERAL_DEV, v); }
    void vloc_clear_lateral_dev() { clear(VLOC_LATERAL_DEV); }
    void vloc_set_gs_dev(float v) { set(VLOC_GS_DEV, v); }
    void vloc_clear_gs_dev() { clear(VLOC_GS_DEV); }
    void vloc_set_loc(int v) { set(VLOC_LOC, static_cast<float>(v)); }
    void vloc_clear_loc() { clear(VLOC_LOC); }
    void vloc_set_from(int v) { set(VLOC_FROM, static_cast<float>(v)); }
    void vloc_clear_from() { clear(VLOC_FROM); }
    void vloc_set_to(int v) { set(VLOC_TO, static_cast<float>(v)); }
    void vloc_clear_to() { clear(VLOC_TO); }
    void vloc_set_vor_bearing(float v) { set(VLOC_VOR_BEARING, v); }
    void vloc_clear_vor_bearing() { clear(VLOC_VOR_BEARING); }

    float vloc_lateral_dev() const { return value_[VLOC_LATERAL_DEV]; }
    bool vloc_lateral_dev_valid() const { return valid(VLOC_LATERAL_DEV); }
    float vloc_gs_dev() const { return value_[VLOC_GS_DEV]; }
    bool vloc_gs_dev_valid() const { return valid(VLOC_GS_DEV); }
    int vloc_loc() const { return static_cast<int>(value_[VLOC_LOC]); }
    bool vloc_loc_valid() const { return valid(VLOC_LOC); }
    int vloc_from() const { return static_cast<int>(value_[VLOC_FROM]); }
    bool vloc_from_valid() const { return valid(VLOC_FROM); }
    int vloc_to() const { return static_cast<int>(value_[VLOC_TO]); }
    bool vloc_to_valid() const { return valid(VLOC_TO); }
    float vloc_vor_bearing() const { return value_[VLOC_VOR_BEARING]; }
    bool vloc_vor_bearing_valid() const { return valid(VLOC_VOR_BEARING); }
    // The bearing turned round, [0, 360].
    float vloc_vor_reciprocal() const;

    int countdown(VlocValue v) const { return countdown_[v]; }

  private:
    void set(VlocValue v, float value) {
        value_[v] = value;
        countdown_[v] = kValidSeconds;
    }
    void clear(VlocValue v);
    bool valid(VlocValue v) const { return countdown_[v] > 0; }

    std::array<float, VLOC_VALUE_COUNT> value_{};
    std::array<int, VLOC_VALUE_COUNT> countdown_{};
};

}  // namespace orbis
