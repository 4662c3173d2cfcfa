/*
 * Pins the angle helpers to worked values, above all at the edges of their ranges. The 360 wraps
 * can return both 0 and 360, the 180 wraps both -180 and 180, while the difference can return -180
 * but not 180. The low-pass filter writes its result through both pointers.
 */
#include "common/angles.h"

#include <gtest/gtest.h>

namespace orbis {
namespace {

TEST(Angles, Wrap360ReducesIntoRangeButKeepsTheModulusItself) {
    struct Case {
        float in, out;
    };
    // Exactly 360 stays, but 720 reduces to 0 and -370 gains two turns to reach 350.
    const Case cases[] = {{360.0f, 360.0f}, {-10.0f, 350.0f}, {725.0f, 5.0f},    {0.0f, 0.0f},
                          {359.5f, 359.5f}, {720.0f, 0.0f},   {-370.0f, 350.0f}, {-0.5f, 359.5f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(wrap360(c.in), c.out) << c.in;
}

TEST(Angles, Wrap360IntStepsThroughThe360Boundary) {
    EXPECT_EQ(wrap360_int(359 + 1), 360);
    EXPECT_EQ(wrap360_int(361), 1);
    EXPECT_EQ(wrap360_int(0 - 1), 359);
    EXPECT_EQ(wrap360_int(0), 0);
    EXPECT_EQ(wrap360_int(720), 0);
    EXPECT_EQ(wrap360_int(-360), 0);
    EXPECT_EQ(wrap360_int(-725), 355);
}

TEST(Angles, AngleDiffIsHalfOpenAtPlus180) {
    struct Case {
        float a, b, out;
    };
    // 190 - 10 and 10 - 190 both give -180, so a half turn has one sign whichever operand is
    // larger.
    const Case cases[] = {{10, 350, 20}, {350, 10, -20}, {190, 10, -180},     {10, 190, -180},
                          {0, 0, 0},     {179, 0, 179},  {0, 181, 179},       {720, 0, 0},
                          {-350, 10, 0}, {45, -315, 0},  {0, 179.5f, -179.5f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(angle_diff(c.a, c.b), c.out) << c.a << " " << c.b;
}

TEST(Angles, Wrap180KeepsBothEnds) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{180, 180},   {-180, -180}, {181, -179}, {-181, 179}, {540, 180},
                          {-540, -180}, {359, -1},    {-359, 1},   {0, 0},      {725, 5}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(wrap180(c.in), c.out) << c.in;
}

TEST(Angles, Wrap180IntKeepsBothEnds) {
    struct Case {
        int in, out;
    };
    const Case cases[] = {{180, 180}, {-180, -180}, {181, -179}, {-181, 179},
                          {540, 180}, {-540, -180}, {360, 0},    {-725, -5}};
    for (const Case& c : cases)
        EXPECT_EQ(wrap180_int(c.in), c.out) << c.in;
}

TEST(Angles, HeadingLowpassTakesTheShortWayAcrossNorth) {
    // The step is the gain times the short difference: 350 + 0.1 * 20 = 352. The raw difference of
    // -340 would give 316.
    float value = 10.0f, state = 350.0f;
    heading_lowpass(&value, &state, 0.1f);
    EXPECT_FLOAT_EQ(state, 352.0f);
    EXPECT_FLOAT_EQ(value, 352.0f);

    value = 350.0f;
    state = 10.0f;
    heading_lowpass(&value, &state, 0.1f);
    EXPECT_FLOAT_EQ(state, 8.0f);
    EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST(Angles, HeadingLowpassLandingExactlyOn360StaysThere) {
    float value = 1.0f, state = 359.0f;
    heading_lowpass(&value, &state, 0.5f);
    // 359 + 0.5 * 2 is exact in float, so plain equality can tell 360 from 0.
    EXPECT_EQ(state, 360.0f);
    EXPECT_EQ(value, 360.0f);
}

TEST(Angles, HeadingLowpassWithFullGainJumpsToTheTarget) {
    float value = 200.0f, state = 20.0f;
    heading_lowpass(&value, &state, 1.0f);
    EXPECT_FLOAT_EQ(state, 200.0f);
}

}  // namespace
}  // namespace orbis
