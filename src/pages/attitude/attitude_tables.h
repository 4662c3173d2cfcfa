#pragma once

#include "gfx/surface.h"

namespace orbis {

// Points of the attitude picture: pixels about the horizon centre, y down, 2 pixels a degree.
struct PicturePoint {
    float x;
    float y;
};

struct AttitudeColours {
    Pixel line;
    Pixel sky;
    Pixel ground;
};

// By UI STYLE: LEGACY, EFIS, VINTAGE.
inline constexpr AttitudeColours kAttitudeColours[] = {
    {0xFFFFFFFF, 0xFF3878A8, 0xFF603C04},
    {0xFFB0B0B0, 0xFF0000FF, 0xFF925B06},
    {0xFFB0B0B0, 0xFF505060, 0xFF000000},
};

// Ladder rungs: picture row and half-length.
struct Rung {
    float y;
    float half;
};
inline constexpr Rung kRungs[] = {
    {-10, 5},  {-20, 20}, {-30, 10}, {-40, 25},  {-50, 10}, {-60, 25},
    {-70, 10}, {-80, 25}, {-90, 10}, {-100, 25}, {10, 5},   {20, 10},
    {30, 10},  {40, 25},  {50, 10},  {60, 25},   {80, 25},  {100, 25},
};

// The two perspective lines from the horizon centre, left out with VINTAGE.
inline constexpr PicturePoint kPerspectiveEnds[] = {{-60, 40}, {60, 40}};

// Ladder numbers: the right end's point; the left end mirrors it.
struct LadderLabel {
    int number;
    PicturePoint right;
};
inline constexpr LadderLabel kLadderLabels[] = {
    {10, {30, -20}}, {20, {35, -40}}, {30, {35, -60}}, {40, {35, -80}}, {50, {35, -100}},
    {10, {18, 20}},  {20, {35, 40}},  {30, {35, 60}},  {40, {35, 80}},  {50, {35, 100}},
};

struct RollTick {
    PicturePoint inner;
    PicturePoint outer;
};
inline constexpr RollTick kRollTicks[] = {
    {{-95, -56}, {-128, -75}},  {{96, -55}, {129, -74}},    {{-52, -91.8f}, {-74, -130}},
    {{53, -91.8f}, {75, -130}}, {{-20, -112}, {-23, -127}}, {{20, -112}, {23, -127}},
    {{-40, -108}, {-46, -124}}, {{40, -108}, {46, -124}},
};

struct RollTriangle {
    PicturePoint anchor;
    float angle;  // degrees
    float inv_scale;
};
inline constexpr RollTriangle kRollTriangles[] = {
    {{2, -120}, 0.0f, 1.2f},
    {{-82, -86}, -45.0f, 1.4f},
    {{84, -81}, 45.0f, 1.4f},
};

// The turn-rate band: radii outermost first.
inline constexpr float kTurnArcRadii[] = {109.5f, 109.0f, 108.5f, 108.0f, 107.5f,
                                          107.0f, 106.5f, 106.0f, 105.5f};

}  // namespace orbis
