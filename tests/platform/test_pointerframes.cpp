// A Wayland pointer's frames told apart: a mouse's counts, a pointing
// device's place, on the compositors that send each.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/posix/PointerFrames.h"

namespace {
// Feeds PointerFrames one frame of events at a time and checks whether End reports counts, a
// position or nothing. The table's cases run through one parameterized test, each on a fresh
// object that is told its compositor and entered at 100,100. The order of frames matters, since
// fractions and the verdict of mouse or pointing device carry over from one to the next. Separate
// tests cover a second entry and steps at the ends of int32_t. Input is in 256ths of a unit,
// output in units: 640 * F + F / 2 comes back as 640.5.
constexpr int32_t F = 256;  // one unit in the protocol's fixed point
using M = PointerFrames::TMotion;

// X and Y are passed on only when Moved is set, and the four steps only when Relative is;
// otherwise they are fillers.
struct TFrame {
    bool Moved;
    int32_t X, Y;  // the pointer's place, when it moved
    bool Relative;
    int32_t Dx, Dy, DxUnaccelerated, DyUnaccelerated;
};
struct TCase {
    const char* Name;
    bool RelativePointer, Wlroots;
    std::vector<TFrame> Frames;
    // Must be as long as Frames, which the test asserts before it indexes both.
    std::vector<M> Expected;  // one a frame
};

// gtest finds this through the argument's type, so it has to stay in the same namespace as TCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const TCase& c, std::ostream* os) { *os << c.Name; }

class Frames : public testing::TestWithParam<TCase> {};

TEST_P(Frames, GiveTheMotionExpected) {
    const TCase& c = GetParam();
    PointerFrames frames;
    frames.SetCompositor(c.RelativePointer, c.Wlroots);
    // The place the first way is measured from. In the last case 103.5 is 3.5 further on, giving 3
    // counts and keeping 0.5; the next half unit, to 104, then completes 1.
    frames.Enter(100 * F, 100 * F);
    ASSERT_EQ(c.Frames.size(), c.Expected.size());
    for (size_t i = 0; i < c.Frames.size(); ++i) {
        const TFrame& f = c.Frames[i];
        if (f.Relative) frames.Relative(f.Dx, f.Dy, f.DxUnaccelerated, f.DyUnaccelerated);
        if (f.Moved) frames.Motion(f.X, f.Y);
        // Called once a frame, after all its events, as the verdict needs the step and the place
        // together.
        const M got = frames.End();
        const M& want = c.Expected[i];
        EXPECT_EQ(got.What, want.What) << "frame " << i;
        // A None has no place or counts worth comparing, and a wrong kind has been reported
        // already.
        if (got.What == want.What && want.What != M::None) {
            EXPECT_DOUBLE_EQ(got.X, want.X) << "frame " << i;
            EXPECT_DOUBLE_EQ(got.Y, want.Y) << "frame " << i;
        }
    }
}

// A mouse the compositor accelerates: counts from the unaccelerated motion.
const TFrame AcceleratedStep = {true, 112 * F, 94 * F, true, 12 * F, -6 * F, 5 * F, -3 * F};
// A pointing device on a wlroots compositor: a far unaccelerated step that
// the pointer followed exactly.
const TFrame FarJump = {true, 400 * F, 300 * F, true, 300 * F, 200 * F, 300 * F, 200 * F};

INSTANTIATE_TEST_SUITE_P(
    Compositors, Frames,
    testing::Values(
        TCase{"a mouse's steps are counts, fractions carried over",
              true, false,
              {{true, 101 * F, 100 * F, true, F + F / 2, 0, F + F / 2, 0},
               {true, 103 * F, 100 * F, true, F + F / 2, -F / 4, F + F / 2, -F / 4},
               {true, 103 * F, 100 * F, true, 0, -F / 2, 0, -F / 2}},
              {{M::Counts, 1, 0}, {M::Counts, 2, 0}, {M::None, 0, 0}}},
        TCase{"the unaccelerated counts are taken, whatever the pointer did",
              true, false, {AcceleratedStep}, {{M::Counts, 5, -3}}},
        TCase{"negative steps are cut toward zero and carried",
              true, false,
              {{true, 99 * F, 100 * F, true, -F * 3 / 2, 0, -F * 3 / 2, 0},
               {true, 98 * F, 100 * F, true, -F / 2, 0, -F / 2, 0}},
              {{M::Counts, -1, 0}, {M::Counts, -1, 0}}},
        TCase{"a mouse pushing at the window's edge still counts",
              true, false, {{false, 0, 0, true, 7 * F, 0, 7 * F, 0}}, {{M::Counts, 7, 0}}},
        TCase{"pointer motion alone is a place (KWin, GNOME)",
              true, false,
              {{true, 640 * F + F / 2, 360 * F, false, 0, 0, 0, 0}, FarJump},
              {{M::Position, 640.5, 360}, {M::Counts, 300, 200}}},
        TCase{"a far unaccelerated step on wlroots is a place, and so what follows",
              true, true,
              {FarJump, {true, 402 * F, 301 * F, true, 2 * F, F, 2 * F, F}},
              {{M::Position, 400, 300}, {M::Position, 402, 301}}},
        TCase{"on wlroots a mouse's small steps stay counts",
              true, true,
              {{true, 120 * F, 90 * F, true, 20 * F, -10 * F, 20 * F, -10 * F}},
              {{M::Counts, 20, -10}}},
        TCase{"on wlroots an accelerated step gives the mouse back",
              true, true,
              {FarJump, AcceleratedStep, {true, 114 * F, 94 * F, true, 2 * F, 0, 2 * F, 0}},
              {{M::Position, 400, 300}, {M::Counts, 5, -3}, {M::Counts, 2, 0}}},
        TCase{"on wlroots a place sent again unmoved tells a pointing device",
              true, true,
              {{false, 0, 0, true, 0, 0, 0, 0}, {true, 105 * F, 100 * F, true, 5 * F, 0, 5 * F, 0}},
              {{M::None, 0, 0}, {M::Position, 105, 100}}},
        TCase{"on wlroots a far step the pointer did not follow is a mouse's",
              true, true,
              {{true, 110 * F, 100 * F, true, 300 * F, 0, 300 * F, 0}},
              {{M::Counts, 300, 0}}},
        TCase{"on wlroots a mouse taken for a pointing device is given back at the edge",
              true, true,
              {FarJump, {false, 0, 0, true, 6 * F, 0, 6 * F, 0}, {true, 398 * F, 300 * F, true, -2 * F, 0, -2 * F, 0}},
              {{M::Position, 400, 300}, {M::Counts, 6, 0}, {M::Counts, -2, 0}}},
        TCase{"without the relative pointer the pointer's way is counted",
              false, false,
              {{true, 103 * F + F / 2, 98 * F, false, 0, 0, 0, 0},
               {true, 104 * F, 98 * F, false, 0, 0, 0, 0}},
              {{M::Counts, 3, -2}, {M::Counts, 1, 0}}}));

// With no relative pointer the counts are differences of places, so the second Enter must move the
// origin: 504 - 500 gives 4, where the first entry's 10 would give 494.
TEST(PointerFramesEnter, CountsTheWayFromWhereThePointerCameIn) {
    PointerFrames frames;
    frames.SetCompositor(false, false);
    frames.Enter(10 * F, 10 * F);
    frames.End();
    frames.Leave();
    frames.Enter(500 * F, 300 * F);
    frames.Motion(504 * F, 301 * F);
    const M m = frames.End();
    EXPECT_EQ(m.What, M::Counts);
    EXPECT_DOUBLE_EQ(m.X, 4);
    EXPECT_DOUBLE_EQ(m.Y, 1);
}

// Steps near the fixed point's limits, two in a frame, and a pointer's way
// from one end of its range to the other: whole counts, not wrapped round.
TEST(PointerFramesLimits, StepsNearTheLimitsAddUpWhole) {
    // As fixed point these are just under 8388608 units and exactly -8388608.
    constexpr int32_t Most = std::numeric_limits<int32_t>::max(), Least = std::numeric_limits<int32_t>::min();
    for (const bool wlroots : {false, true}) {
        SCOPED_TRACE(wlroots);
        PointerFrames frames;
        frames.SetCompositor(true, wlroots);
        frames.Enter(100 * F, 100 * F);
        // Two steps before one End must add up, and their sum, 4294967294, is already beyond
        // int32_t.
        frames.Relative(Most, Least, Most, Least);
        frames.Relative(Most, Least, Most, Least);
        // The pointer stopped at the window's edges.
        frames.Motion(1279 * F, 0);
        // Counts with wlroots set too: the step is far, but the pointer went only to 1279,0 and so
        // did not follow it.
        const M m = frames.End();
        EXPECT_EQ(m.What, M::Counts);
        // 4294967294 / 256 is a little under 16777216 and is cut to 16777215, while twice Least
        // divides evenly to -16777216.
        EXPECT_DOUBLE_EQ(m.X, std::floor(2.0 * Most / F));
        EXPECT_DOUBLE_EQ(m.Y, 2.0 * Least / F);
    }
    PointerFrames frames;
    frames.SetCompositor(false, false);
    frames.Enter(Least, Most);
    frames.Motion(Most, Least);
    const M m = frames.End();
    EXPECT_EQ(m.What, M::Counts);
    // The way is 4294967295, too wide for int32_t, so it is worked out in double. Cutting toward
    // zero is floor for the positive X and ceil for the negative Y: 16777215 and -16777215.
    EXPECT_DOUBLE_EQ(m.X, std::floor((double(Most) - Least) / F));
    EXPECT_DOUBLE_EQ(m.Y, std::ceil((double(Least) - Most) / F));
}
}  // namespace
