#pragma once

namespace orbis {

// Angles are degrees, 0 = north or straight up, clockwise positive.

// x reduced into [0, n) by the floating remainder; x equal to n is returned unchanged.
float wrap360(float x, int n = 360);
// 360 stays 360; otherwise a mod 360, plus 360 when negative.
int wrap360_int(int a);
// a - b reduced into [-180, 180).
float angle_diff(float a, float b);
// x mod 360 into [-180, 180].
float wrap180(float x);
int wrap180_int(int a);
// Moves state toward value by k of the shorter-way difference; both receive the new state.
void heading_lowpass(float* value, float* state, float k);

}  // namespace orbis
