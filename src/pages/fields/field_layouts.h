#pragma once

#include <cstdint>

#include "pages/fields/field_ids.h"
#include "ui/page_ids.h"

namespace orbis {

inline constexpr int kMaxSlots = 9;
inline constexpr int kMaxProfiles = 4;

struct SlotPosition {
    int x;
    int y;
};

// One page's geometry, its profile table's place in the field-layout settings and its defaults.
struct FieldPageLayout {
    int slots;
    int profiles;
    int first_word;  // field-layout settings word of profile 0, slot 0
    SlotPosition position[kMaxSlots];
    int order[kMaxSlots];
    std::uint16_t defaults[kMaxProfiles][kMaxSlots];
    std::uint64_t allowed[kMaxSlots];
};

constexpr std::uint64_t field_bit(int id) {
    return std::uint64_t{1} << id;
}
constexpr std::uint64_t field_range(int first, int last) {
    std::uint64_t set = 0;
    for (int id = first; id <= last; ++id)
        set |= field_bit(id);
    return set;
}

// The label-and-value fields every generic slot accepts.
inline constexpr std::uint64_t kGeneric = field_bit(FIELD_NONE) |
                                          field_range(FIELD_HDG, FIELD_GLOAD) |
                                          field_range(FIELD_OAT, FIELD_WIND_VECT);

inline constexpr FieldPageLayout kFieldPages[FIELD_PAGE_COUNT] = {
    {9,
     4,
     0,
     {{90, 190},
      {35, 180},
      {30, 119},
      {40, 70},
      {157, 46},
      {280, 70},
      {288, 118},
      {280, 180},
      {230, 190}},
     {4, 1, 0, 2, 3, 5, 6, 7, 8},
     {{0, 16, 9, 0, 2, 0, 10, 63, 0},
      {11, 16, 9, 0, 1, 0, 10, 63, 12},
      {11, 24, 9, 25, 1, 17, 10, 63, 12},
      {0, 0, 0, 0, 0, 0, 0, 0, 0}},
     {field_bit(FIELD_NONE) | field_bit(FIELD_AOA) | field_bit(FIELD_G_LOAD_LEFT), kGeneric,
      field_bit(FIELD_NONE) | field_bit(FIELD_IAS), kGeneric,
      field_bit(FIELD_NONE) | field_bit(FIELD_GPS_TRK_TAPE) | field_bit(FIELD_DG_HDG_TAPE),
      kGeneric, field_bit(FIELD_NONE) | field_bit(FIELD_BARO_ALT), kGeneric | field_bit(FIELD_BARO),
      field_bit(FIELD_NONE) | field_bit(FIELD_V_TREND) | field_bit(FIELD_G_LOAD_RIGHT)}},
    {7,
     4,
     36,
     {{35, 180}, {25, 140}, {115, 70}, {158, 30}, {210, 70}, {290, 140}, {280, 180}},
     {3, 0, 1, 2, 4, 5, 6},
     {{16, 0, 15, 3, 0, 0, 19},
      {26, 27, 24, 6, 25, 30, 28},
      {26, 27, 24, 8, 25, 30, 28},
      {0, 0, 0, 0, 0, 0, 0}},
     {kGeneric, kGeneric, kGeneric, field_range(FIELD_HDG_ROSE, FIELD_GPS_ARC), kGeneric,
      kGeneric | field_bit(FIELD_BARO_ALT), kGeneric | field_bit(FIELD_BARO)}},
    {6,
     3,
     64,
     {{35, 180}, {25, 140}, {115, 70}, {210, 70}, {290, 140}, {280, 180}},
     {3, 0, 1, 2, 4, 5},
     {{26, 25, 24, 18, 30, 28}, {26, 25, 24, 18, 30, 28}, {0, 0, 0, 0, 0, 0}},
     {kGeneric, kGeneric, kGeneric, kGeneric, kGeneric, kGeneric}},
};

// The heading page's arc styles move slots 2 and 4 down and outward.
inline constexpr int kArcStyleSlot = 3;
inline constexpr SlotPosition kArcSlot2{75, 100};
inline constexpr SlotPosition kArcSlot4{250, 100};

// Attitude slot 7 follows slot 6: the altitude readout brings "BARO" under it.
inline constexpr int kAltitudeSlot = 6;
inline constexpr int kBaroSlot = 7;
// The attitude slots with their own places and selection frames.
inline constexpr int kHeadingTapeSlot = 4;
inline constexpr int kTapeSlot = 2;
inline constexpr int kLeftMeterSlot = 0;
inline constexpr int kRightMeterSlot = 8;

}  // namespace orbis
