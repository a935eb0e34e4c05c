/*
 * Tests for the snakes: a head (TWaz) that either follows the pointer or roams, trailed by a chain
 * of segments (TWazEl). Small cases build a snake or a lone segment, call Step once and compare
 * with a value worked out by hand, while larger ones run ProcessWaz, which adds snakes, steps them
 * and frees the dead. State passes through globals such as WazList, ButtonsList, ParticlesList,
 * EffectOn, EffectAmount and the pointer variables, so a test sets these before the step that
 * reads them. A snake that dies leaves one particle per segment, and particle counts serve as
 * proof of how many snakes fell apart. Random features are checked by ranges over many rounds, or
 * by reseeding to repeat a run exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "creatures/UnitWaz.h"
#include "graphics/Scene.h"
#include "objects/UnitButtons.h"
#include "objects/UnitParticles.h"
#include "panel/ControlPanel.h"
#include "game/Kinds.h"
#include "core/MathHelpers.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/Kinds.h"
#include "tests/support/WorldFixture.h"

namespace {

// Turns degrees into radians: segment angles are in degrees, while std::sin and std::cos take
// radians.
constexpr double Deg = std::numbers::pi / 180;

// The pointer globals are set by hand and the snakes stepped directly; the
// playfield is 800 x 450 and the pointer starts at (0, 0), buttons up.
class WazTest : public WorldTest {
protected:
    // A pointer-led snake in the list (its head does not move by itself) of
    // `count` square segments of half-size `size`, laid out to the right of
    // the head 2 x size apart, at rest, in known colours.
    static TWaz* SnakeAt(double x, double y, int32_t count, double size = 5) {
        TWaz* w = TWaz::Create(count, x, y, 0, 0, false);
        // The target equals the present colour, so the head's drift, (40 x colour + target) / 41,
        // leaves it unchanged unless a test sets another target.
        w->ColorR = w->TargetColorR = 0.2;
        w->ColorG = w->TargetColorG = 0.4;
        w->ColorB = w->TargetColorB = 0.6;
        for (size_t i = 0; i < w->Segments.size(); ++i) {
            TWazEl& e = w->Segments[i];
            // With x = 400 and size 5 the segments stand at 410, 420, 430, each exactly one
            // spacing from its predecessor.
            e.X = x + 2 * size * double(i + 1);
            e.Y = y;
            e.Shape = ShapeRectangle;
            e.Size = e.Size2 = size;
            e.ColorR = 0.2, e.ColorG = 0.4, e.ColorB = 0.6;
        }
        return w;
    }
    // Adds a square box to ButtonsList. `half` is half the side, so a box at 100 with half 10
    // covers 90 to 110 on both axes.
    static TButtonBox* BoxAt(double x, double y, double half, double r, double g, double b) {
        TButtonBox* box = TButtonBox::Create(0, x, y, 0, 0, 0);
        box->Shape = ShapeRectangle;
        box->Size = box->Size2 = half;
        box->ColorR = r, box->ColorG = g, box->ColorB = b;
        return box;
    }
    // Sets the position only. MouseDX, MouseDY and the buttons keep their values, so a test that
    // needs movement or a press sets those itself.
    static void PointAt(double x, double y) {
        MouseX = x;
        MouseY = y;
    }
    // Where the chain pass left a segment: a free segment's own step moved it
    // by its new velocity and then damped that by 0.94.
    static std::pair<double, double> ChainPlace(const TWazEl& e) {
        // For example, a chain place of 410 and a new velocity of 2 give X = 412 and VX = 1.88,
        // and 412 - 1.88 / 0.94 is 410 again. This holds only for a segment that crossed no edge
        // in the step, because the turn there also reverses and halves the velocity.
        return {e.X - e.VX / 0.94, e.Y - e.VY / 0.94};
    }
};

TEST_F(WazTest, CreateLaysEverySegmentOnTheHeadInOneLook) {
    // Gathers the looks seen over all rounds, so that the test can ask at the end whether every
    // shape and corner count turned up.
    std::set<int32_t> shapes, corners;
    for (int i = 0; i < 300; ++i) {
        TWaz w(25, 100, 200, 0.5, -0.25, true);
        EXPECT_EQ(w.X, 100);
        EXPECT_EQ(w.Y, 200);
        EXPECT_EQ(w.VX, 0.5);
        EXPECT_EQ(w.VY, -0.25);
        EXPECT_TRUE(w.Roaming);
        EXPECT_FALSE(w.Dead);
        EXPECT_EQ(w.TargetX, std::floor(w.TargetX));
        EXPECT_TRUE(w.TargetX >= 0 && w.TargetX < 800 && w.TargetY >= 0 && w.TargetY < 450);
        for (double c : {w.ColorR, w.ColorG, w.ColorB, w.TargetColorR, w.TargetColorG, w.TargetColorB})
            EXPECT_TRUE(c >= 0 && c < 1);
        ASSERT_EQ(w.Segments.size(), 25u);
        // Shape, sizes and corner count are drawn once per snake, so the first segment is the
        // reference for the others. Colour, angle and alpha vary by segment and are checked by
        // range.
        const TWazEl& first = w.Segments[0];
        EXPECT_TRUE(first.Size >= 3 && first.Size < 9) << first.Size;
        EXPECT_TRUE(first.Size2 >= first.Size && first.Size2 < first.Size + 6);
        for (const TWazEl& e : w.Segments) {
            EXPECT_EQ(&e.Owner, &w);
            EXPECT_EQ(e.X, 100);
            EXPECT_EQ(e.Y, 200);
            EXPECT_EQ(e.VX, 0);
            EXPECT_EQ(e.VY, 0);
            EXPECT_EQ(e.Shape, first.Shape);
            EXPECT_EQ(e.Size, first.Size);
            EXPECT_EQ(e.Size2, first.Size2);
            EXPECT_EQ(e.Corners, first.Corners);
            // The 1e-12 absorbs rounding when a segment's jitter is right at its limit of 0.05.
            EXPECT_NEAR(e.ColorR, w.ColorR, 0.05 + 1e-12);
            EXPECT_NEAR(e.ColorG, w.ColorG, 0.05 + 1e-12);
            EXPECT_NEAR(e.ColorB, w.ColorB, 0.05 + 1e-12);
            EXPECT_EQ(e.Angle, std::floor(e.Angle));
            EXPECT_TRUE(e.Angle >= 0 && e.Angle < 360);
            EXPECT_TRUE(e.Alpha > 0.9 && e.Alpha <= 1);
            EXPECT_FALSE(e.UnderCursor);
        }
        shapes.insert(first.Shape);
        corners.insert(first.Corners);
    }
    EXPECT_EQ(shapes, (std::set<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(corners, (std::set<int32_t>{3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(WazTest, SegmentColourIsJitteredAndKeptWithinZeroToOne) {
    // An owner without segments has nothing to burst into when it goes out of scope. It serves
    // only as the reference each segment needs.
    TWaz owner(0, 0, 0, 0, 0, true);
    // At 0 and 1 half of the jitter is cut off, leaving a span of 0.05, against 0.1 at 0.5. The
    // spread demanded below, 0.03, fits under both.
    for (double c : {0.0, 0.02, 0.5, 0.98, 1.0}) {
        // Both start outside the colour range on the wrong side, so the first sample replaces
        // them.
        double lo = 2, hi = -1;
        for (int i = 0; i < 500; ++i) {
            const TWazEl e(owner, 0, 0, 0, 0, c, c, c, 0, 5, 5, 3);
            for (double got : {e.ColorR, e.ColorG, e.ColorB}) {
                EXPECT_TRUE(got >= std::max(0.0, c - 0.05) && got <= std::min(1.0, c + 0.05)) << c << " " << got;
                lo = std::min(lo, got);
                hi = std::max(hi, got);
            }
        }
        // The jitter is real, and the limits are reached at the ends.
        EXPECT_GT(hi - lo, 0.03) << c;
        if (c == 0) {
            // Exact equality is right here: a value pushed below 0 is set to 0 itself, not to
            // something near it.
            EXPECT_EQ(lo, 0);
        }
        if (c == 1) {
            EXPECT_EQ(hi, 1);
        }
    }
}

TEST_F(WazTest, CreateRandomStartsInTheMiddleWithASlowDrift) {
    for (int i = 0; i < 100; ++i) {
        const TWaz* w = TWaz::CreateRandom(20, i % 2 == 0);
        // The middle of the 800 x 450 playfield.
        EXPECT_EQ(w->X, 400);
        EXPECT_EQ(w->Y, 225);
        EXPECT_TRUE(std::fabs(w->VX) <= 0.5 && std::fabs(w->VY) <= 0.5);
        EXPECT_EQ(w->Roaming, i % 2 == 0);
    }
    EXPECT_EQ(WazList.Count(), 100);
}

TEST_F(WazTest, TheFirstAmbientSnakeIsPointerLedAndLaterOnesRoam) {
    // Arrivals are random, so the loops below call ProcessWaz until enough snakes exist. They end
    // only because the effect is on and the starting amount, 100, allows 5 snakes.
    EffectOn[3] = true;
    std::set<size_t> led, roaming;
    for (int round = 0; round < 150; ++round) {
        WazList.Clear();
        while (WazList.Count() < 3) ProcessWaz();
        const TWaz* first = WazList.Item(0);
        EXPECT_FALSE(first->Roaming);
        led.insert(first->Segments.size());
        for (int i = 1; i < 3; ++i) {
            EXPECT_TRUE(WazList.Item(i)->Roaming);
            roaming.insert(WazList.Item(i)->Segments.size());
        }
    }
    EXPECT_GE(*led.begin(), 30u);
    EXPECT_LE(*led.rbegin(), 79u);
    EXPECT_GE(*roaming.begin(), 20u);
    EXPECT_LE(*roaming.rbegin(), 69u);
    // Both ranges are used to their ends, near enough.
    EXPECT_LE(*led.begin(), 32u);
    // The slack of two leaves three lengths at each end (77, 78 and 79 here) that satisfy the
    // check, so 150 rounds need not hit the very last one.
    EXPECT_GE(*led.rbegin(), 77u);
    EXPECT_LE(*roaming.begin(), 22u);
    EXPECT_GE(*roaming.rbegin(), 67u);

    // While the led snake lives the next ones roam; once the list is empty
    // the next one is led again.
    WazList.Clear();
    while (WazList.Count() < 2) ProcessWaz();
    // Kill only marks the snake. It stays in the list until the next ProcessWaz frees it.
    WazList.Item(0)->Kill();
    EffectOn[3] = false;  // no new one in the tick that frees it
    ProcessWaz();
    EffectOn[3] = true;
    ASSERT_EQ(WazList.Count(), 1);
    while (WazList.Count() < 2) ProcessWaz();
    EXPECT_TRUE(WazList.Item(1)->Roaming);
    // Now a roaming snake and its successor both go, which empties the list. That, and not the
    // death of the led snake alone, makes the next one led.
    WazList.Item(0)->Kill();
    WazList.Item(1)->Kill();
    EffectOn[3] = false;
    ProcessWaz();
    EffectOn[3] = true;
    while (WazList.Count() < 1) ProcessWaz();
    EXPECT_FALSE(WazList.Item(0)->Roaming);
}

TEST_F(WazTest, AmbientSnakesComeOnlyWhileOnAndUpToTheAllowedNumber) {
    // The pairs agree with amount / 20 rounded to the nearest whole number, halves going to the
    // even one: 10 gives 0.5 and so 0, 30 gives 1.5 and so 2, 50 gives 2.5 and so 2, 70 gives 3.5
    // and so 4.
    const std::pair<int32_t, int32_t> allowed[] = {{10, 0}, {30, 2}, {50, 2}, {70, 4}, {100, 5}};
    for (const auto& [amount, want] : allowed) {
        EffectAmount[4] = amount;
        EXPECT_EQ(AllowedWaz(), want) << amount;
    }
    struct Case {
        bool on;
        int32_t amount;
    };
    for (const Case& c : {Case{true, 10}, Case{true, 30}, Case{false, 100}, Case{true, 100}}) {
        WazList.Clear();
        EffectOn[3] = c.on;
        EffectAmount[4] = c.amount;
        // Long enough for the random arrivals to fill the list. The count must then stop at the
        // limit, not merely stay below it.
        for (int t = 0; t < 3000; ++t) ProcessWaz();
        EXPECT_EQ(WazList.Count(), c.on ? AllowedWaz() : 0) << c.amount;
    }
}

TEST_F(WazTest, TrimKillsTheSnakesBeyondTheAllowedNumberLedOrNot) {
    for (int32_t amount : {10, 30}) {
        WazList.Clear();
        std::vector<TWaz*> snakes;
        // The led snake comes first in the list. With amount 10 nothing may stay, so it has to go
        // too; with 30 it stays along with the first roaming one.
        snakes.push_back(TWaz::Create(20, 100, 100, 0, 0, false));
        for (int i = 0; i < 4; ++i) snakes.push_back(TWaz::Create(20, 200, 100, 0, 0, true));
        EffectAmount[4] = amount;
        TrimWaz();
        const size_t keep = size_t(AllowedWaz());
        // The pointers are still good here because TrimWaz only marks snakes. After the ProcessWaz
        // below, those of the dead ones must not be used.
        for (size_t i = 0; i < snakes.size(); ++i) EXPECT_EQ(snakes[i]->Dead, i >= keep) << amount << " " << i;
        // Throws away the 100 particles left by the first round, in which all five snakes fell
        // apart. The second round must count only its own 3 x 20 = 60.
        ParticlesList.Clear();
        ProcessWaz();
        ASSERT_EQ(WazList.Count(), int(keep));
        // Each one that went fell apart into its 20 segments.
        EXPECT_EQ(ParticlesList.Count(), int(20 * (snakes.size() - keep)));
    }
}

TEST_F(WazTest, ThePanelTrimsAndSwitchesSnakesOff) {
    for (int i = 0; i < 4; ++i) TWaz::Create(30, 100, 100, 0, 0, true);
    EffectAmount[4] = 50;  // 2 snakes; the minus option makes 40, still 2
    ApplyToKinds({TPanelAction::Trim, 4});
    int dead = 0;
    // Adds the flags, since trimmed snakes are still in the list and Count() would give 4.
    for (const TWaz* w : WazList) dead += w->Dead;
    EXPECT_EQ(dead, 2);

    // A right click on the snake icon, on and off again: the list is cleared
    // at once, every snake falling apart.
    EffectOn[3] = true;
    // Items are 66 wide, twice the half pitch of 33, so x = 297 is the middle of item 4. The item
    // and kind number is 4, while the on/off flag of the same effect is EffectOn[3].
    PointAt(4 * 66 + 33, 440);
    RightPressed = RightDown = true;
    UpdatePanel();
    ApplyToKinds(ApplyPanelActions());
    EXPECT_FALSE(EffectOn[3]);
    EXPECT_EQ(WazList.Count(), 0);
    // The two snakes trimmed above were marked but not yet freed, so all four burst now, giving
    // 120 particles.
    EXPECT_EQ(ParticlesList.Count(), 4 * 30);
}

TEST_F(WazTest, AFarSegmentIsPutBackAtExactlyItsSpacingANearOneOnlyPulled) {
    // The head moves fast, so the chain is at its stiffest: K = 1/3 + 1.7.
    struct Case {
        double dx, dy;  // segment 1 from segment 0
        bool far;
    };
    // The spacing is twice the Size, so 10. The distances are 25, 50 and 12 on the far side, and
    // 5, 9.9 and 0 on the near side; the last has both segments on one spot.
    const Case cases[] = {{25, 0, true}, {-30, 40, true}, {0, -12, true}, {3, 4, false}, {-9.9, 0, false}, {0, 0, false}};
    for (const Case& c : cases) {
        WazList.Clear();
        TWaz* w = SnakeAt(400, 200, 2, 5);
        // A speed of 50, well past the point where the chain gets no stiffer. The head is
        // pointer-led, so this velocity does not move it.
        w->VX = 30;
        w->VY = 40;
        TWazEl& p = w->Segments[0];
        TWazEl& e = w->Segments[1];
        // Segment 0 right by the head, so the chain pass leaves it alone.
        p.X = 400;
        p.Y = 200;
        e.X = 400 + c.dx;
        e.Y = 200 + c.dy;
        // A starting velocity other than zero shows that the old velocity goes into the pull and
        // is divided by K along with it.
        e.VX = 0.5;
        e.VY = -0.25;
        // An arbitrary mark: a near segment must keep it, and a far one must have it replaced.
        e.Angle = 33;
        const double k = 1.0 / 3 + 1.7;
        // The direction from segment 1 toward segment 0, in degrees, with (sin a, -cos a) as its
        // unit vector. For the first case that vector is (-1, 0), so pullX is (0.5 - 10) / 2.0333,
        // about -4.67.
        const double a = AngleOf(-c.dx, -c.dy);
        const double pullX = (0.5 + std::sin(a * Deg) * 10) / k;
        const double pullY = (-0.25 - std::cos(a * Deg) * 10) / k;
        w->Step();
        EXPECT_NEAR(e.VX, pullX * 0.94, 1e-12) << c.dx << "," << c.dy;
        EXPECT_NEAR(e.VY, pullY * 0.94, 1e-12) << c.dx << "," << c.dy;
        const auto [x, y] = ChainPlace(e);
        // Segment 0 took its own step as well, so its place in the chain pass has to be recovered
        // in the same way before the two are compared.
        const auto [px, py] = ChainPlace(p);
        if (c.far) {
            EXPECT_NEAR(std::hypot(x - px, y - py), 10, 1e-9) << c.dx << "," << c.dy;
            // On the line between them, pointing away from segment 0.
            EXPECT_NEAR(e.Angle, a, 1e-12);
            EXPECT_NEAR(x - px, -std::sin(a * Deg) * 10, 1e-9);
            EXPECT_NEAR(y - py, std::cos(a * Deg) * 10, 1e-9);
        } else {
            // A near segment is not moved by the chain pass: only its velocity changes, and its
            // own step then carries it along.
            EXPECT_EQ(e.Angle, 33) << c.dx << "," << c.dy;
            EXPECT_NEAR(x, 400 + c.dx, 1e-9);
            EXPECT_NEAR(y, 200 + c.dy, 1e-9);
        }
    }
}

TEST_F(WazTest, TheChainIsLooseBehindASlowHeadAndStiffBehindAFastOne) {
    struct Case {
        double vx, vy, k;
    };
    // The table fits K = (11 - speed) / 3 + 1.7 with the speed held between 1 and 10. Speed 5
    // gives 2 + 1.7; speeds 0 and 1 both give 10 / 3 + 1.7; speeds 10 and 300 both give 1 / 3 +
    // 1.7.
    const Case cases[] = {{0, 0, 10.0 / 3 + 1.7}, {0.6, 0.8, 10.0 / 3 + 1.7}, {3, 4, 2 + 1.7},
                          {-6, 8, 1.0 / 3 + 1.7}, {300, 0, 1.0 / 3 + 1.7}};
    for (const Case& c : cases) {
        WazList.Clear();
        TWaz* w = SnakeAt(400, 200, 2, 5);
        w->VX = c.vx;
        w->VY = c.vy;
        TWazEl& e = w->Segments[1];
        // Straight below segment 0 and near it: pulled up by L / K.
        e.X = w->Segments[0].X;
        e.Y = w->Segments[0].Y - 4;
        e.VY = 1;
        w->Step();
        // A larger K means a weaker pull: behind a resting head the result is 11 / 5.0333 x 0.94,
        // about 2.05, and behind a fast one 11 / 2.0333 x 0.94, about 5.09.
        EXPECT_NEAR(e.VY, (1 + 10) / c.k * 0.94, 1e-12) << c.vx << "," << c.vy;
        EXPECT_NEAR(e.VX, 0, 1e-12);
    }
}

TEST_F(WazTest, TheColourRunsDownTheChainAndDriftsAtTheHead) {
    TWaz* w = SnakeAt(400, 200, 3, 5);
    w->ColorR = 0.9;
    w->TargetColorR = 0.0;
    // Each segment keeps five parts of its own colour and takes one from its predecessor's new
    // colour, so a change reaches the whole chain in one step: 0.3167, 0.2194, 0.2032. Segment 0
    // reads the head's colour before the head drifts, hence 0.9 and not 0.878.
    const double s0 = (5 * 0.2 + 0.9) / 6;
    const double s1 = (5 * 0.2 + s0) / 6;
    const double s2 = (5 * 0.2 + s1) / 6;
    w->Step();
    EXPECT_NEAR(w->Segments[0].ColorR, s0, 1e-12);
    EXPECT_NEAR(w->Segments[1].ColorR, s1, 1e-12);
    EXPECT_NEAR(w->Segments[2].ColorR, s2, 1e-12);
    EXPECT_NEAR(w->Segments[2].ColorG, 0.4, 1e-12);
    EXPECT_NEAR(w->ColorR, 40 * 0.9 / 41, 1e-12);
}

TEST_F(WazTest, ASegmentOnBoxesTurnsANinthTowardEachInListOrder) {
    struct Case {
        double x, y;
        std::vector<int> boxes;  // indexes into the three boxes below, in list order
    };
    // Box 0 spans 90..110, box 1 100..140; a third one is freed before the step.
    const Case cases[] = {{50, 100, {}},        {95, 100, {0}},   {90, 110, {0}},  {120, 120, {1}},
                          {105, 105, {0, 1}},    {110, 100, {0, 1}}, {89.9, 100, {}}};
    // Red and blue belong to the live boxes. Green is the colour of the freed box only, so a wrong
    // tint from it would show in that channel.
    const double box[2][3] = {{1, 0, 0}, {0, 0, 1}};
    for (const Case& c : cases) {
        ButtonsList.Clear();
        // Covers 50 to 150 on both axes, and so every point in the table. If it still counted,
        // even the cases that expect no tint would change.
        BoxAt(100, 100, 50, 0, 1, 0)->Dead = true;
        BoxAt(100, 100, 10, 1, 0, 0);
        BoxAt(120, 120, 20, 0, 0, 1);
        // A box gone from the list tints no more.
        ButtonsList.UpdatePass([](TButtonBox&) {});
        ASSERT_EQ(ButtonsList.Count(), 2);
        // This snake is not in WazList, and only its segment is stepped. No chain pass mixes in
        // the head's colour, which leaves the boxes as the only influence.
        TWaz owner(1, c.x, c.y, 0, 0, true);
        TWazEl& e = owner.Segments[0];
        e.ColorR = e.ColorG = e.ColorB = 0.5;
        double want[3] = {0.5, 0.5, 0.5};
        // The order matters. At (105, 105) red goes from 0.5 to 0.5556 by box 0 and then to 0.4938
        // by box 1, while blue ends at 0.5062; the other order would swap the two results.
        for (int b : c.boxes)
            for (int i = 0; i < 3; ++i) want[i] = (8 * want[i] + box[b][i]) / 9;
        e.Step();
        EXPECT_NEAR(e.ColorR, want[0], 1e-15) << c.x << "," << c.y;
        EXPECT_NEAR(e.ColorG, want[1], 1e-15) << c.x << "," << c.y;
        EXPECT_NEAR(e.ColorB, want[2], 1e-15) << c.x << "," << c.y;
        owner.Segments.clear();  // no burst from this stand-alone snake
    }
}

// The update pass finds the boxes under a segment through a grid; stepping
// each snake by hand asks every box. Both must tint alike, on boxes of every
// size crowding the field and past its edges.
TEST_F(WazTest, TheUpdatePassTintsAsAskingEveryBoxWould) {
    // Resetting and reseeding makes both runs start with the same boxes, snakes and random
    // sequence, so any difference comes from the way they are stepped.
    auto build = [] {
        ResetWorld(1280, 720);
        RandomSeed(11);
        for (int i = 0; i < 60; ++i) {
            // Centres range from -50 to 850 across and from -50 to 500 up, so some boxes lie
            // partly or wholly outside the 800 x 450 field.
            TButtonBox::Create(0, Random() * 900 - 50, Random() * 550 - 50, 0, 0, i % 2);
        }
        for (int i = 0; i < 12; ++i) TWaz::Create(40, Random() * 800, Random() * 450, 2, 1, true);
    };
    auto colours = [] {
        std::vector<double> c;
        for (const TWaz* w : WazList)
            for (const TWazEl& e : w->Segments) c.insert(c.end(), {e.ColorR, e.ColorG, e.ColorB});
        return c;
    };
    build();
    const std::vector<double> start = colours();
    for (int t = 0; t < 80; ++t) ProcessWaz();
    const std::vector<double> passed = colours();
    build();
    for (int t = 0; t < 80; ++t)
        for (TWaz* w : WazList) w->Step();
    // The comparison is exact, without tolerance. It therefore also requires the grid to apply
    // overlapping boxes in the same order as the plain search, because the order changes the
    // result.
    EXPECT_EQ(passed, colours());
    // Guards against an empty success in which neither run changed a colour.
    EXPECT_NE(passed, start);
}

TEST_F(WazTest, TheRightButtonWithinSizeOfASegmentKillsItsSnake) {
    struct Case {
        double dx, dy;
        bool right, under, kills;
    };
    // Pointer offsets from the centre of a still segment of Size 5.
    const Case cases[] = {{0, 0, true, true, true},      {5, 5, true, true, true},
                          {-5, -5, true, true, true},    {5.01, 0, true, false, false},
                          {0, -5.01, true, false, false}, {0, 0, false, true, false}};
    for (const Case& c : cases) {
        TWaz owner(1, 0, 0, 0, 0, true);
        TWazEl& e = owner.Segments[0];
        e.X = 300;
        e.Y = 200;
        // The two sizes differ so that the test tells which one sets the reach: 5.01 must miss
        // although Size2 is 9. An offset of exactly 5 still hits.
        e.Size = 5;
        e.Size2 = 9;  // the hit box is square whatever the shape
        PointAt(300 + c.dx, 200 + c.dy);
        RightDown = c.right;
        e.Step();
        EXPECT_EQ(e.UnderCursor, c.under) << c.dx << "," << c.dy;
        // The segment marks its snake through its Owner reference. Without the button it only
        // notes that the pointer is over it.
        EXPECT_EQ(owner.Dead, c.kills) << c.dx << "," << c.dy;
        owner.Segments.clear();  // no burst from this stand-alone snake
    }
}

TEST_F(WazTest, ASnakeKilledByTheRightButtonFallsApartInThatTick) {
    TWaz* w = SnakeAt(100, 300, 8, 5);
    TWaz* other = SnakeAt(100, 100, 6, 5);
    // Near enough to segment 4 wherever this tick's pull takes it.
    PointAt(w->Segments[4].X, w->Segments[4].Y);
    RightDown = true;
    // A single call has to step the snake, notice the hit and free it, so the particles exist as
    // soon as it returns.
    ProcessWaz();
    ASSERT_EQ(WazList.Count(), 1);
    EXPECT_EQ(WazList.Item(0), other);
    ASSERT_EQ(ParticlesList.Count(), 8);
    for (const TParticle* p : ParticlesList) {
        // Shape and size are those given by SnakeAt, which ties the particles to the segments.
        EXPECT_EQ(p->Shape, ShapeRectangle);
        EXPECT_EQ(p->Size, 5);
    }
}

TEST_F(WazTest, FallingApartThrowsOneParticlePerSegmentInItsShapeColourAndSize) {
    TWaz* w = TWaz::Create(40, 300, 200, 1, 1, true);
    // A new snake has all its segments on one spot. Some steps spread them out, so that a particle
    // thrown from the wrong segment shows in its position.
    for (int t = 0; t < 30; ++t) w->Step();
    struct Seg {
        int32_t shape;
        double x, y, r, g, b, size;
    };
    // The values are copied because the segments are gone once the snakes are switched off.
    std::vector<Seg> segs;
    for (const TWazEl& e : w->Segments) segs.push_back({e.Shape, e.X, e.Y, e.ColorR, e.ColorG, e.ColorB, e.Size});
    ApplyToKinds({TPanelAction::SwitchOff, 4});
    EXPECT_EQ(WazList.Count(), 0);
    ASSERT_EQ(ParticlesList.Count(), 40);
    for (int i = 0; i < 40; ++i) {
        const TParticle* p = ParticlesList.Item(i);
        // Particles must come in segment order, since they are compared index by index.
        const Seg& s = segs[size_t(i)];
        EXPECT_EQ(p->Shape, s.shape);
        EXPECT_EQ(p->X, s.x);
        EXPECT_EQ(p->Y, s.y);
        EXPECT_EQ(p->ColorR, s.r);
        EXPECT_EQ(p->ColorG, s.g);
        EXPECT_EQ(p->ColorB, s.b);
        EXPECT_EQ(p->Size, s.size);
        EXPECT_EQ(p->Texture, -1);
        EXPECT_EQ(p->Cell, -1);
        EXPECT_FALSE(p->LeavesField);
        EXPECT_EQ(p->Gravity, 1);
        EXPECT_TRUE(std::fabs(p->VX) <= 5 && std::fabs(p->VY) <= 5);
        EXPECT_TRUE(p->Alpha > 0.9 && p->Alpha <= 1);
    }
}

TEST_F(WazTest, ARoamingHeadLeavingTheFieldTurnsBackButIsNotClamped) {
    struct Case {
        double x, y, vx, vy;
        int axis;  // 0 x, 1 y
        bool inward_positive;
    };
    const Case cases[] = {{1, 200, -2.5, 0, 0, true},  {799, 200, 2.5, 0, 0, false},
                          {400, 1, 0, -2.5, 1, true},  {400, 449, 0, 2.5, 1, false}};
    for (const Case& c : cases) {
        WazList.Clear();
        TWaz* w = TWaz::Create(10, c.x, c.y, c.vx, c.vy, true);
        // The target lies beyond the edge, so only the edge turns it back.
        w->TargetX = c.axis == 0 ? (c.inward_positive ? -100 : 900) : 400;
        w->TargetY = c.axis == 1 ? (c.inward_positive ? -100 : 550) : 200;
        w->Step();
        // From x = 1 with velocity -2.5 the head ends at -1.5: it moves first, and only its
        // velocity is turned, not its position.
        EXPECT_EQ(w->X, c.x + c.vx);
        EXPECT_EQ(w->Y, c.y + c.vy);
        const double v = c.axis == 0 ? w->VX : w->VY;
        EXPECT_EQ(v > 0, c.inward_positive) << c.x << "," << c.y << " " << v;
        // The 0.1 leaves room for the steering toward the target, which may take a little off the
        // turned speed.
        EXPECT_GE(std::fabs(v), 2.5 - 0.1);
    }
    // Far out and fast, it still comes back in.
    WazList.Clear();
    // A turn that merely flipped the sign on every tick outside would swing between -59 and -50
    // for ever. The velocity has to keep pointing inward until the head is back.
    TWaz* w = TWaz::Create(30, -50, 200, -9, 0, true);
    w->TargetX = 400;
    for (int t = 0; t < 60; ++t) w->Step();
    EXPECT_GT(w->X, 0);
}

TEST_F(WazTest, ASegmentPastAnEdgeTurnsBackAtHalfSpeedAndStaysWhereItIs) {
    struct Case {
        double x, y, vx, vy, wantVX, wantVY;
    };
    // The segment is damped and then, past an edge, reversed and halved on that axis alone: -4
    // becomes 4 x 0.94 / 2 = 1.88, while in the second case VY is just damped to 1.88. The last
    // case stays inside and is only damped.
    const Case cases[] = {{1, 200, -4, 0, 4 * 0.94 / 2, 0},   {799, 200, 4, 2, -4 * 0.94 / 2, 2 * 0.94},
                          {400, 1, 0, -4, 0, 4 * 0.94 / 2},  {400, 449, 0, 4, 0, -4 * 0.94 / 2},
                          {400, 200, -4, 4, -4 * 0.94, 4 * 0.94}};
    TWaz owner(0, 0, 0, 0, 0, true);
    for (const Case& c : cases) {
        TWazEl e(owner, c.x, c.y, c.vx, c.vy, 0, 0, 0, 0, 5, 5, 3);
        e.Step();
        EXPECT_EQ(e.X, c.x + c.vx);
        EXPECT_EQ(e.Y, c.y + c.vy);
        EXPECT_NEAR(e.VX, c.wantVX, 1e-12) << c.x << "," << c.y;
        EXPECT_NEAR(e.VY, c.wantVY, 1e-12) << c.x << "," << c.y;
    }
}

TEST_F(WazTest, ThePointerLeadsTheHeadAndItsMovementAddsUpInTheVelocity) {
    TWaz* led = TWaz::Create(30, 400, 225, 0.25, -0.25, false);
    TWaz* roaming = TWaz::Create(30, 400, 225, 0.25, -0.25, true);
    // Each row holds the pointer's x and y, then MouseDX and MouseDY. The third row is a pointer
    // at rest, which must leave the velocity as it was.
    const double moves[][4] = {{410, 215, 10, 10}, {420, 225, 10, -10}, {420, 225, 0, 0}, {300, 100, -120, 125}};
    double vx = 0.25, vy = -0.25;
    for (const auto& m : moves) {
        PointAt(m[0], m[1]);
        MouseDX = m[2];
        MouseDY = m[3];
        ProcessWaz();
        vx += m[2];
        vy -= m[3];  // MouseDY counts downward
        // The head sits exactly on the pointer although its velocity has grown to about -100 by
        // the last row. For a led snake the velocity is a running sum of pointer movement and does
        // not carry the head.
        EXPECT_EQ(led->X, m[0]);
        EXPECT_EQ(led->Y, m[1]);
        EXPECT_DOUBLE_EQ(led->VX, vx);
        EXPECT_DOUBLE_EQ(led->VY, vy);
    }
    // Nothing of the pointer's reaches a roaming snake.
    EXPECT_LT(std::fabs(roaming->VX), 2);
}

TEST_F(WazTest, PaintingThrowsRoamingSnakesAlongThePointer) {
    LeftDown = true;
    CurrentTool = 4;
    PointAt(400, 200);
    MouseDX = 20;  // right and down
    MouseDY = 10;
    int made = 0;
    std::set<size_t> counts;
    for (int t = 0; t < 4000; ++t) {
        ProcessWaz();
        if (WazList.Count() == 0) continue;
        ++made;
        const TWaz* w = WazList.Item(0);
        EXPECT_TRUE(w->Roaming);
        EXPECT_TRUE(std::fabs(w->X - 400) <= 10 && std::fabs(w->Y - 200) <= 10);
        // The range is a fifth of MouseDX, here 4, give or take 0.5. VY is likewise around -2,
        // negative because MouseDY counts downward.
        EXPECT_TRUE(w->VX >= 3.5 && w->VX < 4.5) << w->VX;
        EXPECT_TRUE(w->VY >= -2.5 && w->VY < -1.5) << w->VY;
        counts.insert(w->Segments.size());
        // Emptying the list makes Item(0) on a later tick the newly painted snake and keeps `made`
        // a count of separate throws.
        WazList.Clear();
    }
    EXPECT_GE(*counts.begin(), 20u);
    EXPECT_LE(*counts.rbegin(), 69u);
    // Binomial(4000, 1/8): mean 500, sd about 21; six sd either way.
    EXPECT_GT(made, 374);
    EXPECT_LT(made, 626);

    // No painting, and no draw at all, when the rule says no.
    struct Case {
        bool left, dragged, overPanel;
        int32_t tool;
    };
    // Each case breaks one condition of the painting rule: button up, a box being dragged, the
    // pointer over the panel, another tool chosen.
    for (const Case& c : {Case{false, false, false, 4}, Case{true, true, false, 4}, Case{true, false, true, 4},
                          Case{true, false, false, 2}}) {
        LeftDown = c.left;
        BoxDragged = c.dragged;
        PointerOverPanel = c.overPanel;
        CurrentTool = c.tool;
        RandomSeed(77);
        for (int t = 0; t < 100; ++t) ProcessWaz();
        EXPECT_EQ(WazList.Count(), 0);
        // If the 100 ticks drew nothing, this is still the first number after the seed, and
        // reseeding must give it again.
        const double next = Random();
        RandomSeed(77);
        EXPECT_EQ(next, Random()) << "a draw was made";
    }
}

TEST_F(WazTest, ThousandsOfTicksKeepEverySnakeFiniteAndNearTheField) {
    EffectOn[3] = true;
    EffectAmount[4] = 200;  // 10 snakes, the first led by the pointer
    BoxAt(300, 200, 60, 1, 1, 0);
    for (int t = 0; t < 5000; ++t) {
        // The pointer sweeps 150 to the right in 50 ticks and back in the next 50, so the led
        // snake is reversed again and again.
        MouseDX = (t / 50) % 2 == 0 ? 3 : -3;
        MouseX = std::clamp(MouseX + MouseDX, 0.0, 800.0);
        MouseY = 200;
        ProcessWaz();
    }
    ASSERT_EQ(WazList.Count(), 10);
    for (const TWaz* w : WazList)
        for (const TWazEl& e : w->Segments) {
            ASSERT_TRUE(std::isfinite(e.X) && std::isfinite(e.Y) && std::isfinite(e.ColorR));
            // The margin of 200 allows for segments outside the field, as they are turned back at
            // an edge but not clamped to it.
            EXPECT_TRUE(e.X > -200 && e.X < 1000 && e.Y > -200 && e.Y < 650) << e.X << "," << e.Y;
            EXPECT_TRUE(e.ColorR >= 0 && e.ColorR <= 1);
        }
}

}  // namespace
