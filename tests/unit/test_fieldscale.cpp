// The playfield's scale follows what the machine can draw: a machine that
// keeps up draws at full resolution throughout; a slow one holds 30 frames a
// second at the largest scale that keeps them, judged by what its frames
// themselves cost, not by how many another program lets it show; a world that
// grows heavy and light again gets its size back within two seconds either
// way, and a smaller size that makes frames no cheaper is not kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/Random.h"
#include "game/FieldScale.h"

namespace {

constexpr double Ticks = 60;  // a second of the world

// A machine running the program's loop: each pass draws a frame at the
// scaler's size, then runs the ticks that real time owes (at most 8), and
// waits for the next tick when it has time left. Another program may take
// part of the machine: the frames' own cost stays, the time they take grows.
struct Machine {
    // The processor time a frame takes at a scale, at a moment.
    std::function<double(double scale, double now)> DrawCost;
    double TickCost = 0.001;
    // How much longer than its own cost a frame takes, at a moment.
    std::function<double(double now)> Load = [](double) { return 1.0; };
    // Magnifying a smaller field over the window: the same for every size.
    double Magnify = 0;
    // Showing a frame takes this long beyond its own cost (the display
    // copying it to the screen).
    double Unseen = 0;

    struct Result {
        std::vector<double> Scales;  // at every change, and the first
        std::vector<double> ChangedAt;
        std::vector<double> FrameAt;  // when each frame was shown
        double FramesInLastSecond = 0;
        // The scale at a moment of the run.
        double ScaleAt(double t) const {
            double s = Scales.front();
            for (size_t i = 0; i < ChangedAt.size() && ChangedAt[i] <= t; ++i) s = Scales[i + 1];
            return s;
        }
        int FramesBetween(double from, double until) const {
            return int(std::count_if(FrameAt.begin(), FrameAt.end(), [&](double t) { return t >= from && t < until; }));
        }
    };

    Result Run(TFieldScaler& scaler, double from, double until) const {
        Result r{{scaler.Scale()}, {}, {}, 0};
        double now = from, owed = 0, nextTick = from;
        while (now < until) {
            const double start = now;
            const bool scaled = scaler.Scale() < 1;
            const double draw = DrawCost(scaler.Scale(), now) + (scaled ? Magnify : 0);
            if (scaled) scaler.Magnified(Magnify);
            now += draw * Load(now) + Unseen;
            scaler.Frame(start, draw);
            r.FrameAt.push_back(now);
            if (scaler.Scale() != r.Scales.back()) {
                r.Scales.push_back(scaler.Scale());
                r.ChangedAt.push_back(start);
            }
            owed = std::min(owed + (now - nextTick) * Ticks, 8.0);
            nextTick = now;
            bool ticked = false;
            for (; owed >= 1; owed -= 1) {
                now += TickCost * Load(now);
                scaler.Tick(TickCost);
                ticked = true;
            }
            // No tick since the frame: nothing new to draw until the next.
            if (!ticked) {
                now += (1 - owed) / Ticks;
                owed = 1;
                nextTick = now;
                for (; owed >= 1; owed -= 1) {
                    now += TickCost * Load(now);
                    scaler.Tick(TickCost);
                }
                nextTick = now;
            }
        }
        r.FramesInLastSecond = r.FramesBetween(until - 1, until);
        return r;
    }

    // The largest scale whose frames, with the ticks they owe, keep 30 a
    // second on the machine alone: a frame and two ticks in a thirtieth.
    double LargestKeeping30(double now) const {
        for (const double s : TFieldScaler::Scales)
            if (DrawCost(s, now) + 2 * TickCost <= 1.0 / 30) return s;
        return TFieldScaler::Scales.back();
    }
};

// Drawing cost that grows with the pixels, plus a part that does not.
std::function<double(double, double)> Fill(double fullFill, double fixed) {
    return [=](double scale, double) { return fixed + fullFill * scale * scale; };
}

// The next size up is at most a quarter more pixels: "largest" is judged
// within two such steps.
void ExpectLargestKeeping30(double scale, double largest) {
    EXPECT_LE(scale, largest);
    EXPECT_GE(scale * scale * 1.25 * 1.25, largest * largest * 0.999) << scale << " below " << largest;
}

TEST(FieldScale, TheSizesGoFromFullToAQuarterAtMostAQuarterMorePixelsAStep) {
    EXPECT_EQ(TFieldScaler::Scales.front(), 1.0);
    EXPECT_EQ(TFieldScaler::Scales.back(), 0.25);
    for (size_t i = 1; i < TFieldScaler::Scales.size(); ++i) {
        const double grow = TFieldScaler::Scales[i - 1] / TFieldScaler::Scales[i];
        EXPECT_GT(grow, 1.0);
        EXPECT_LE(grow * grow, 1.25);
    }
}

TEST(FieldScale, AMachineThatKeepsUpDrawsAtFullResolution) {
    for (const double fill : {0.002, 0.010, 0.018}) {
        TFieldScaler scaler;
        const Machine m{Fill(fill, 0.001)};
        const Machine::Result r = m.Run(scaler, 0, 120);
        EXPECT_EQ(r.Scales.size(), 1u) << fill;
        EXPECT_EQ(scaler.Scale(), 1.0);
    }
}

TEST(FieldScale, ASlowMachineHoldsThirtyFramesAtTheLargestScaleThatKeepsThem) {
    struct Case {
        double Fill, Fixed;
    };
    // Full-resolution frames of 28 ms (35 a second: no need to scale), 45,
    // 80 and 300 ms, with a small and a large part that no scale changes.
    for (const Case c : {Case{0.027, 0.001}, Case{0.044, 0.001}, Case{0.072, 0.008}, Case{0.299, 0.001},
                         Case{0.292, 0.008}}) {
        SCOPED_TRACE(c.Fill);
        TFieldScaler scaler;
        const Machine m{Fill(c.Fill, c.Fixed)};
        const Machine::Result r = m.Run(scaler, 0, 60);
        ExpectLargestKeeping30(scaler.Scale(), m.LargestKeeping30(60));
        // Settled within two seconds and held there, every second at 30.
        for (size_t i = 0; i < r.ChangedAt.size(); ++i) EXPECT_LT(r.ChangedAt[i], 2) << r.Scales[i + 1];
        for (double t = 2; t < 60; ++t) EXPECT_GE(r.FramesBetween(t, t + 1), 30) << t;
    }
}

TEST(FieldScale, FramesThatCostMoreOrLessEachTimeDoNotSwingTheSize) {
    // 120 ms frames at full size, each a fifth dearer or cheaper at random.
    RandomSeed(34);
    TFieldScaler scaler;
    const Machine m{[](double scale, double) { return (0.002 + 0.12 * scale * scale) * (0.8 + 0.4 * Random()); }};
    const Machine::Result r = m.Run(scaler, 0, 60);
    const auto settled = std::count_if(r.ChangedAt.begin(), r.ChangedAt.end(), [](double t) { return t > 3; });
    EXPECT_LE(settled, 2);
    EXPECT_LE(scaler.Scale(), 0.6);
}

TEST(FieldScale, AFieldGrowingHeavierStepsDownAsItGrowsAndKeepsThirty) {
    // The child paints for 20 s: the field's pixels cost 5 ms a frame at
    // first and 300 ms at the end.
    TFieldScaler scaler;
    const Machine m{[](double scale, double now) {
        const double fill = 0.005 + 0.295 * std::min(now, 20.0) / 20;
        return 0.002 + fill * scale * scale;
    }};
    const Machine::Result r = m.Run(scaler, 0, 24);
    for (double t = 1; t < 24; ++t) {
        SCOPED_TRACE(t);
        EXPECT_GE(r.FramesBetween(t, t + 1), 29);
        ExpectLargestKeeping30(r.ScaleAt(t + 1), m.LargestKeeping30(t + 1));
    }
}

TEST(FieldScale, AWorldGrowingSlowlyStillShowsThirtyWhenTheDisplayTakesItsShare) {
    // The field's pixels cost a little more every second for a minute, and
    // each frame takes a millisecond and a half to show beyond its own cost:
    // the size steps down before the frames shown fall below 30.
    TFieldScaler scaler;
    Machine m{[](double scale, double now) { return 0.002 + (0.05 + 0.25 * now / 60) * scale * scale; }};
    m.Unseen = 0.0015;
    const Machine::Result r = m.Run(scaler, 0, 60);
    for (double t = 2; t < 60; ++t) EXPECT_GE(r.FramesBetween(t, t + 1), 30) << t;
    EXPECT_LT(scaler.Scale(), 0.5);
}

TEST(FieldScale, AWorldGrownLightGetsItsSizeBackWithinTwoSeconds) {
    struct Case {
        const char* What;
        double LightFill;
        double Load;
    };
    // 300 ms frames at full size for 10 s; then a clean slate, or fewer
    // things left (frames of 40 ms at full size: a scale near 0.85 keeps 30).
    // Other programs may then slow every frame down so much that fewer than
    // eight are shown a second, at half size too: their own cost still tells.
    for (const Case c : {Case{"clean slate", 0.002, 1}, Case{"fewer things", 0.039, 1},
                         Case{"fewer things, the machine shared", 0.039, 14}}) {
        SCOPED_TRACE(c.What);
        TFieldScaler scaler;
        Machine m{[&](double scale, double now) { return 0.001 + (now < 10 ? 0.3 : c.LightFill) * scale * scale; }};
        m.Load = [&](double now) { return now < 10 ? 1.0 : c.Load; };
        m.Run(scaler, 0, 10);
        ExpectLargestKeeping30(scaler.Scale(), m.LargestKeeping30(9));
        const Machine::Result r = m.Run(scaler, 10, 40);
        ExpectLargestKeeping30(r.ScaleAt(12), m.LargestKeeping30(12));
        // ...and there it stays.
        for (const double at : r.ChangedAt) EXPECT_LT(at, 12);
    }
}

TEST(FieldScale, FullSizeIsTakenBackWhereOnlyTheMagnifyingKeepsTheFramesDear) {
    // Magnifying a smaller field costs 16 ms a frame. After 5 s of 300 ms
    // frames the field is cleared: a frame at full size costs 12 ms, 27 ms
    // at the next size below, where its cost barely depends on the size.
    TFieldScaler scaler;
    Machine m{[](double scale, double now) { return 0.008 + (now < 5 ? 0.3 : 0.004) * scale * scale; }};
    m.Magnify = 0.016;
    m.Run(scaler, 0, 5);
    EXPECT_LT(scaler.Scale(), 0.5);
    const Machine::Result r = m.Run(scaler, 5, 15);
    EXPECT_EQ(r.ScaleAt(7), 1.0);
    EXPECT_EQ(scaler.Scale(), 1.0);
}

TEST(FieldScale, AShortSlowSpellStepsDownAndBackWithinTwoSecondsEveryTime) {
    // 20 ms frames at full size, and every 10 s a second of 150 ms ones (a
    // burst of particles): back at full size within 2 s of each, however
    // often it comes.
    TFieldScaler scaler;
    const Machine m{[](double scale, double now) {
        const bool spell = now > 5 && std::fmod(now, 10.0) < 1;
        return 0.001 + (spell ? 0.15 : 0.02) * scale * scale;
    }};
    const Machine::Result r = m.Run(scaler, 0, 95);
    for (double spell = 10; spell < 90; spell += 10) {
        SCOPED_TRACE(spell);
        EXPECT_LT(r.ScaleAt(spell + 1), 1.0) << "stepped down in the slow second";
        EXPECT_EQ(r.ScaleAt(spell + 3), 1.0);
        EXPECT_GE(r.FramesBetween(spell + 3, spell + 10), 7 * 30);
    }
}

TEST(FieldScale, AnotherProgramsLoadDoesNotShrinkTheField) {
    // Frames that cost 25 ms of their own at full size, and from 5 s on
    // another program takes so much of the machine that they take 45 ms:
    // fewer are shown, and no smaller field would change that.
    TFieldScaler scaler;
    Machine m{Fill(0.024, 0.001)};
    m.Load = [](double now) { return now < 5 ? 1.0 : 1.8; };
    const Machine::Result r = m.Run(scaler, 0, 60);
    EXPECT_LT(r.FramesInLastSecond, 30) << "the load is felt";
    EXPECT_EQ(r.Scales.size(), 1u);
    EXPECT_EQ(scaler.Scale(), 1.0);
}

TEST(FieldScale, ASmallerFieldThatDrawsNoFasterIsNotKept) {
    // 40 ms frames whatever the field's size (the cost is not in its
    // pixels): a smaller field only blurs. Tried at most once, for a moment.
    TFieldScaler scaler;
    const Machine m{[](double, double) { return 0.04; }};
    const Machine::Result r = m.Run(scaler, 0, 120);
    EXPECT_EQ(scaler.Scale(), 1.0);
    EXPECT_LE(r.ChangedAt.size(), 2u);
    for (const double at : r.ChangedAt) EXPECT_LT(at, 2);
}

TEST(FieldScale, AWorldGrownHeavyAfterTheScaleDidNotHelpStepsDownAtOnce) {
    // For 10 s the frames cost 40 ms whatever the size (a title over an
    // empty field); then the child paints and the field's pixels cost
    // 100 ms a frame.
    TFieldScaler scaler;
    const Machine m{[](double scale, double now) { return now < 10 ? 0.04 : 0.003 + 0.1 * scale * scale; }};
    Machine::Result r = m.Run(scaler, 0, 10);
    EXPECT_EQ(scaler.Scale(), 1.0);
    r = m.Run(scaler, 10, 20);
    ASSERT_FALSE(r.ChangedAt.empty());
    EXPECT_LT(r.ChangedAt.front(), 11);
    ExpectLargestKeeping30(scaler.Scale(), m.LargestKeeping30(20));
    for (double t = 12; t < 20; ++t) EXPECT_GE(r.FramesBetween(t, t + 1), 30) << t;
}

TEST(FieldScale, AStepDownWhileTheChildPaintsKeepsWhatItGained) {
    // The field's pixels cost more every second as the child paints: 25 ms
    // a frame at first, doubling every second for 3 s. A step down is
    // judged against the frames just before it, not against a world that
    // has since grown.
    TFieldScaler scaler;
    const Machine m{[](double scale, double now) {
        const double fill = 0.025 * std::pow(2.0, std::min(now, 3.0));
        return 0.002 + fill * scale * scale;
    }};
    const Machine::Result r = m.Run(scaler, 0, 16);
    // Only ever down while the world grows, and at the end the machine
    // keeps up at the largest size that lets it.
    for (size_t i = 1; i < r.Scales.size() && r.ChangedAt[i - 1] < 3; ++i) EXPECT_LT(r.Scales[i], r.Scales[i - 1]);
    ExpectLargestKeeping30(scaler.Scale(), m.LargestKeeping30(16));
    EXPECT_GE(r.FramesInLastSecond, 30);
}

TEST(FieldScale, APauseTellsNothing) {
    TFieldScaler scaler;
    // Fast frames, then the window is left for ten seconds, then fast again.
    for (int i = 0; i < 120; ++i) scaler.Frame(i / 60.0, 0.002);
    for (int i = 0; i < 120; ++i) scaler.Frame(12 + i / 60.0, 0.002);
    EXPECT_EQ(scaler.Scale(), 1.0);
    // Slow frames that follow each other are no pause: 0.6 s apart, each
    // drawing all that time.
    for (int i = 0; i < 3; ++i) scaler.Frame(20 + 0.6 * i, 0.6);
    EXPECT_LT(scaler.Scale(), 1.0);
}

}  // namespace
