/*
 * Reduces angles with fmod or %, whose result keeps the sign of the dividend, so the wrap
 * functions then add or subtract one turn to reach their range.
 */
#include "common/angles.h"

#include <cmath>

namespace orbis {

float wrap360(float x, int n) {
    const float fn = static_cast<float>(n);
    if (x == fn) return x;
    float r = std::fmod(x, fn);
    if (r < 0.0f) r += fn;
    return r;
}

int wrap360_int(int a) {
    if (a == 360) return a;
    int r = a % 360;
    if (r < 0) r += 360;
    return r;
}

float angle_diff(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d < -180.0f) d += 360.0f;
    if (d >= 180.0f) d -= 360.0f;
    return d;
}

float wrap180(float x) {
    float r = std::fmod(x, 360.0f);
    if (r < -180.0f) r += 360.0f;
    if (r > 180.0f) r -= 360.0f;
    return r;
}

int wrap180_int(int a) {
    int r = a % 360;
    if (r < -180) r += 360;
    if (r > 180) r -= 360;
    return r;
}

// Wrapping the difference crosses north the short way: state 350, value 10 and k 0.25 give a
// difference of 20, and both become 355.
void heading_lowpass(float* value, float* state, float k) {
    const float d = wrap180(*value - *state);
    const float next = wrap360(*state + d * k);
    *state = next;
    *value = next;
}

}  // namespace orbis
