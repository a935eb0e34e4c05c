// The playfield's scale follows what the machine can draw: a machine that
// keeps up draws at full resolution throughout; a slow one steps down until
// it keeps 40 frames a second, and back up when the world gets lighter,
// without swinging between sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "game/FieldScale.h"

namespace {

// A machine running the program's loop: each pass draws a frame at the
// scaler's size, then runs the ticks that real time owes (at most 8), and
// waits for the next tick when it has time left.
struct Machine {
    // Seconds a frame takes at a scale, at a moment.
    std::function<double(double scale, double now)> DrawCost;
    double TickCost = 0.001;

    struct Result {
        std::vector<double> Scales;  // at every change, and the first
        std::vector<double> ChangedAt;
        double FramesInLastSecond = 0;
    };

    Result Run(TFieldScaler& scaler, double from, double until) const {
        Result r{{scaler.Scale()}, {}, 0};
        double now = from, owed = 0, nextTick = from;
        std::vector<double> frames;
        while (now < until) {
            const double start = now;
            const double draw = DrawCost(scaler.Scale(), now);
            now += draw;
            scaler.Frame(start, draw);
            frames.push_back(start);
            if (scaler.Scale() != r.Scales.back()) {
                r.Scales.push_back(scaler.Scale());
                r.ChangedAt.push_back(start);
            }
            owed = std::min(owed + (now - nextTick) * 60, 8.0);
            nextTick = now;
            bool ticked = false;
            for (; owed >= 1; owed -= 1) {
                now += TickCost;
                scaler.Tick(TickCost);
                ticked = true;
            }
            // No tick since the frame: nothing new to draw until the next.
            if (!ticked) {
                now += (1 - owed) / 60;
                owed = 1;
                nextTick = now;
                for (; owed >= 1; owed -= 1) {
                    now += TickCost;
                    scaler.Tick(TickCost);
                }
                nextTick = now;
            }
        }
        r.FramesInLastSecond = double(std::count_if(frames.begin(), frames.end(), [&](double t) { return t > until - 1; }));
        return r;
    }
};

// Drawing cost that grows with the pixels, plus a part that does not.
std::function<double(double, double)> Fill(double fullFill, double fixed) {
    return [=](double scale, double) { return fixed + fullFill * scale * scale; };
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

TEST(FieldScale, ASlowMachineStepsDownUntilItKeepsFortyFramesAndStaysThere) {
    struct Case {
        double Fill, Fixed, Expected;
    };
    // Full-resolution frames of 40 ms, 80 ms and 300 ms.
    for (const Case c : {Case{0.039, 0.001, 0.75}, Case{0.079, 0.001, 0.5}, Case{0.299, 0.001, 0.25}}) {
        SCOPED_TRACE(c.Fill);
        TFieldScaler scaler;
        const Machine m{Fill(c.Fill, c.Fixed)};
        const Machine::Result r = m.Run(scaler, 0, 120);
        EXPECT_EQ(scaler.Scale(), c.Expected);
        // Only ever down, a step a second at most.
        for (size_t i = 1; i < r.Scales.size(); ++i) EXPECT_LT(r.Scales[i], r.Scales[i - 1]);
        for (size_t i = 1; i < r.ChangedAt.size(); ++i) EXPECT_GE(r.ChangedAt[i] - r.ChangedAt[i - 1], 1.0);
        EXPECT_GE(r.FramesInLastSecond, TFieldScaler::LeastFrames);
    }
}

TEST(FieldScale, ALighterWorldStepsBackUpAndAHeavierOneDownWithoutSwinging) {
    // 100 ms frames for 20 s, then 5 ms ones, then 30 ms ones: the size a
    // step above 30 ms frames would take is too close to the limit to try.
    TFieldScaler scaler;
    const Machine m{[](double scale, double now) {
        const double fill = now < 20 ? 0.1 : now < 60 ? 0.005 : 0.03;
        return 0.001 + fill * scale * scale;
    }};
    Machine::Result r = m.Run(scaler, 0, 20);
    EXPECT_LE(scaler.Scale(), 0.5);
    r = m.Run(scaler, 20, 60);
    EXPECT_EQ(scaler.Scale(), 1.0);
    for (size_t i = 1; i < r.Scales.size(); ++i) EXPECT_GT(r.Scales[i], r.Scales[i - 1]);
    r = m.Run(scaler, 60, 180);
    // 30 ms frames keep 33 a second: one step down, and there it stays.
    EXPECT_EQ(r.Scales.size(), 2u);
    EXPECT_EQ(scaler.Scale(), 0.75);
}

TEST(FieldScale, AStepDownThatGainsNothingIsTakenBackAndTriedEverMoreRarely) {
    // 30 ms frames whatever the playfield's size, and the scaling up costs
    // a little more: only full resolution is worth drawing.
    TFieldScaler scaler;
    const Machine m{[](double scale, double) { return scale < 1 ? 0.035 : 0.03; }};
    const Machine::Result r = m.Run(scaler, 0, 300);
    EXPECT_EQ(scaler.Scale(), 1.0);
    // Tried at the start, after 30 s, after 60 s more, after 120 s more.
    EXPECT_LE(r.ChangedAt.size(), 8u);
    double scaledFor = 0;
    for (size_t i = 0; i + 1 < r.ChangedAt.size(); i += 2) scaledFor += r.ChangedAt[i + 1] - r.ChangedAt[i];
    EXPECT_LT(scaledFor, 10);
}

TEST(FieldScale, AWorldGrownHeavyAfterAStepWasTakenBackStepsDownAtOnce) {
    // For 10 s the frames cost 26 ms whatever the size (a title over an
    // empty field): the step down gains nothing and is taken back. Then the
    // child paints and the field's pixels cost 100 ms a frame.
    TFieldScaler scaler;
    const Machine m{[](double scale, double now) { return now < 10 ? 0.026 : 0.003 + 0.1 * scale * scale; }};
    Machine::Result r = m.Run(scaler, 0, 10);
    EXPECT_EQ(scaler.Scale(), 1.0);
    EXPECT_GE(r.ChangedAt.size(), 2u) << "a step down was tried and taken back";
    r = m.Run(scaler, 10, 20);
    ASSERT_FALSE(r.ChangedAt.empty());
    EXPECT_LT(r.ChangedAt.front(), 13);
    EXPECT_LE(scaler.Scale(), 0.5);
    EXPECT_GE(r.FramesInLastSecond, TFieldScaler::LeastFrames);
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
    // Only ever down, and at the end the machine keeps up.
    for (size_t i = 1; i < r.Scales.size(); ++i) EXPECT_LT(r.Scales[i], r.Scales[i - 1]);
    EXPECT_LE(scaler.Scale(), 0.375);
    EXPECT_GE(r.FramesInLastSecond, TFieldScaler::LeastFrames);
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
