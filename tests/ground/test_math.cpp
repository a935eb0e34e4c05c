#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/MathHelpers.h"
#include "core/Numeric.h"

namespace {

struct AngleOfCase { double dx, dy, want; };
TEST(MathHelpers, AngleOfFollowsTheHeadingConvention) {
    const AngleOfCase cases[] = {
        {0, -5, 0}, {5, 0, 90}, {0, 5, 180}, {-5, 0, 270}, {1, 1, 135}, {-1, -1, 315}, {0, 0, 0},
        // AngleOf(x - tx, y - ty) is the heading from (x, y) toward (tx, ty):
        // a target straight up is heading 0, to the left 90.
        {0 - 0, 0 - 10, 0}, {0 - (-10), 0 - 0, 90},
    };
    for (const auto& c : cases) EXPECT_NEAR(AngleOf(c.dx, c.dy), c.want, 1e-9) << c.dx << "," << c.dy;
}

struct DiffCase { double from, to, want; };
TEST(MathHelpers, AngleDiffIsTheSignedShortTurn) {
    const DiffCase cases[] = {{10, 30, 20}, {30, 10, -20}, {350, 10, 20}, {0, 180, -180}, {10, 350, -20}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(AngleDiff(c.from, c.to), c.want) << c.from << "->" << c.to;
}

struct TurnCase { double angle, target, step, want; };
TEST(MathHelpers, TurnTowardTurnsByTwiceItsStepWithoutOvershooting) {
    const TurnCase cases[] = {
        {10, 30, 5, 20},    // twice the step
        {20, 30, 5, 30},
        {10, 15, 5, 15},    // would pass the target: lands on it
        {5, 355, 5, 355},   // clockwise through 0, wrapped
        {100, 100, 5, 100}, // only the wrap runs
        {355, 5, 5, 5},     // counter-clockwise through 360, wrapped
        {370, 370, 1, 10},  // equal angles still wrap once
        {-10, -10, 1, 350},
    };
    for (const auto& c : cases) {
        double a = c.angle;
        TurnToward(a, c.target, c.step);
        EXPECT_DOUBLE_EQ(a, c.want) << c.angle << " toward " << c.target;
    }
}

TEST(MathHelpers, TurnTowardRoundsTheGapHalfToEven) {
    // angle - target = 180.5 rounds to 180 (even), so the target counts as
    // clockwise and the angle falls; 181.5 would round to 182.
    double a = 180.5;
    TurnToward(a, 0, 1);
    EXPECT_DOUBLE_EQ(a, 178.5);
    a = 181.5;
    TurnToward(a, 0, 1);
    EXPECT_DOUBLE_EQ(a, 183.5);
}

TEST(MathHelpers, ScalarHelpers) {
    EXPECT_DOUBLE_EQ(Approach(0, 10, 4), 2);
    EXPECT_DOUBLE_EQ(FMod(370, 360), 10);
    EXPECT_DOUBLE_EQ(FMod(-10, 360), -10);
    EXPECT_DOUBLE_EQ(FMod(720, 360), 0);
    EXPECT_DOUBLE_EQ(Distance(1, 2, 4, 6), 5);
    EXPECT_EQ(SafeSqrt(0), 0);
    EXPECT_EQ(Sign(-0.0), 1);
    EXPECT_EQ(Sign(0), 1);
    EXPECT_EQ(Sign(-1e-300), -1);
    EXPECT_EQ(Sign(3), 1);
}

TEST(MathHelpers, ClampLengthShortensOnlyLongVectors) {
    double a = 30, b = 40;
    ClampLength(a, b, 15);
    EXPECT_DOUBLE_EQ(a, 9);
    EXPECT_DOUBLE_EQ(b, 12);
    a = 3, b = 4;
    ClampLength(a, b, 15);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
}

TEST(MathHelpers, Normalize3) {
    float zero[3] = {0, 0, 0};
    Normalize3(zero);
    EXPECT_EQ(zero[0], 0);
    EXPECT_EQ(zero[1], 0);
    EXPECT_EQ(zero[2], 0);
    float v[3] = {0, 3, 4};
    Normalize3(v);
    EXPECT_FLOAT_EQ(v[0], 0);
    EXPECT_FLOAT_EQ(v[1], 0.6f);
    EXPECT_FLOAT_EQ(v[2], 0.8f);
}

TEST(Numeric, ConversionsAreDefinedForEveryDouble) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(TruncInt(nan), 0);
    EXPECT_EQ(TruncInt(inf), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TruncInt(-inf), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TruncInt(1e12), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TruncInt(-2.7), -2);
    EXPECT_EQ(TruncInt(2.7), 2);
    // Halves go to the even neighbour.
    EXPECT_EQ(RoundInt(0.5), 0);
    EXPECT_EQ(RoundInt(1.5), 2);
    EXPECT_EQ(RoundInt(2.5), 2);
    EXPECT_EQ(RoundInt(-2.5), -2);
    EXPECT_EQ(RoundInt(791.5), 792);
    EXPECT_EQ(RoundInt(4.5), 4);
    EXPECT_EQ(RoundInt(nan), 0);
}

}  // namespace
