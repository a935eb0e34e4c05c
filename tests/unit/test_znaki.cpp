/*
 * Checks the letters of the playfield through their whole life: they grow, drift and rock, burst
 * into particles and shrink away. A test sets up letters with known fields, sets the shared
 * pointer, button and effect variables, then runs one letter's step, a pass over the letters or a
 * full tick, and reads the outcome from the fields, ZnakiList and ParticlesList. Two counters link
 * the tests: GrowTimer runs down from 50 and keeps a letter from bursting while above 0, and
 * BurstTimer runs up from 1 once it has burst.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "objects/UnitParticles.h"
#include "objects/UnitZnaki.h"
#include "panel/ControlPanel.h"
#include "core/KeyTable.h"
#include "core/Pointer.h"
#include "core/World.h"
#include "game/Kinds.h"
#include "tests/support/WorldFixture.h"

namespace {

constexpr int KeyA = 0x1E, Key1 = 0x02, Keypad1 = 0x4F;

// The playfield is 800 x 450; the pointer starts at (0, 0), buttons up.
class ZnakiTest : public WorldTest {
protected:
    // A still, grown letter in the list with a known size, colour and no spin.
    static TZnak* LetterAt(double x, double y, char c, bool grown = true) {
        TZnak* z = TZnak::Create(x, y, 0, 0);
        z->Character = c;
        z->Size = 50;
        z->Spin = 0;
        z->ColorR = 0.25, z->ColorG = 0.5, z->ColorB = 0.75;
        // Burst does nothing while GrowTimer is above 0, so a letter meant to react to key, button
        // or trim needs it at 0; otherwise it stays at the starting 50.
        if (grown) z->GrowTimer = 0;
        return z;
    }
    // Presses and releases a key within one tick, and runs that tick.
    void Tap(int code) {
        // The key is up again before the tick looks, so Input has to remember the press; the key's
        // present state would show nothing.
        Input.Key(code, true);
        Input.Key(code, false);
        Tick();
    }
    static int Bursting() {
        int n = 0;
        for (const TZnak* z : ZnakiList) n += z->BurstTimer > 0;
        return n;
    }
};

// If a digit comes half the time, a given capital has one chance in 52: about 38 are expected in
// 2000 draws, and missing one by chance is next to impossible.
TEST_F(ZnakiTest, CreateStartsEveryFieldInItsRange) {
    std::set<char> characters;
    for (int i = 0; i < 2000; ++i) {
        TZnak z(1, 2, 0, 0);
        EXPECT_EQ(z.X, 1);
        EXPECT_EQ(z.Y, 2);
        EXPECT_TRUE(z.Size >= 40 && z.Size < 90) << z.Size;
        EXPECT_EQ(z.Angle, 0);
        EXPECT_TRUE(z.Spin >= -0.5 && z.Spin < 0.5);
        EXPECT_TRUE(z.ColorR >= 0 && z.ColorR < 1 && z.ColorG >= 0 && z.ColorG < 1 && z.ColorB >= 0 &&
                    z.ColorB < 1);
        EXPECT_TRUE(z.Alpha > 0.9 && z.Alpha <= 1);
        EXPECT_FALSE(z.Dead);
        EXPECT_FALSE(z.UnderCursor);
        EXPECT_EQ(z.BurstTimer, 0);
        EXPECT_EQ(z.GrowTimer, 50);
        characters.insert(z.Character);
    }
    // Every digit and capital, and nothing else: a digit half the time.
    EXPECT_EQ(characters.size(), 36u);
    for (char c : characters) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << c;
}

// A velocity longer than 4 is scaled down and keeps its direction: (30, -40) has length 50, so
// both parts are multiplied by 4 / 50 = 0.08, giving (2.4, -3.2). Zero must come back as zero,
// with no division by its length.
TEST_F(ZnakiTest, CreateShortensTheVelocityToFour) {
    struct Case {
        double vx, vy, wantVX, wantVY;
    };
    const Case cases[] = {{0.3, -0.4, 0.3, -0.4}, {0, 0, 0, 0}, {2.4, 3.2, 2.4, 3.2}, {30, -40, 2.4, -3.2},
                          {-100, 0, -4, 0}};
    for (const Case& c : cases) {
        TZnak z(100, 200, c.vx, c.vy);
        EXPECT_NEAR(z.VX, c.wantVX, 1e-12) << c.vx << "," << c.vy;
        EXPECT_NEAR(z.VY, c.wantVY, 1e-12) << c.vx << "," << c.vy;
    }
}

TEST_F(ZnakiTest, CreateRandomPlacesALetterInTheFieldWithASlowDrift) {
    for (int i = 0; i < 200; ++i) {
        TZnak* z = TZnak::CreateRandom();
        EXPECT_EQ(z->X, std::floor(z->X));
        EXPECT_EQ(z->Y, std::floor(z->Y));
        EXPECT_TRUE(z->X >= 0 && z->X < 800 && z->Y >= 0 && z->Y < 450);
        EXPECT_TRUE(std::fabs(z->VX) <= 0.5 && std::fabs(z->VY) <= 0.5);
    }
    EXPECT_EQ(ZnakiList.Count(), 200);
}

TEST_F(ZnakiTest, BurstThrowsItsColoursOnceAndNeverWhileGrowing) {
    TZnak* growing = LetterAt(100, 100, 'A', false);
    growing->GrowTimer = 1;
    growing->Burst();
    EXPECT_EQ(growing->BurstTimer, 0);
    EXPECT_EQ(ParticlesList.Count(), 0);

    std::set<int> counts;
    // Both ends, 5 and 24, must turn up. If the 20 counts are equally likely, 300 bursts miss a
    // given one about twice in ten million runs.
    for (int i = 0; i < 300; ++i) {
        ParticlesList.Clear();
        TZnak* z = LetterAt(300, 200, 'B');
        z->Burst();
        EXPECT_EQ(z->BurstTimer, 1);
        const int n = ParticlesList.Count();
        counts.insert(n);
        // A second Burst that restarted the timer would set it back to 1 and show.
        z->BurstTimer = 7;
        z->Burst();  // once only
        EXPECT_EQ(z->BurstTimer, 7);
        EXPECT_EQ(ParticlesList.Count(), n);
        for (const TParticle* p : ParticlesList) {
            EXPECT_EQ(p->X, 300);
            EXPECT_EQ(p->Y, 200);
            EXPECT_EQ(p->ColorR, 0.25);
            EXPECT_EQ(p->ColorB, 0.75);
            EXPECT_TRUE(std::fabs(p->VX) <= 5 && std::fabs(p->VY) <= 5);
            EXPECT_TRUE(p->Size >= 3 && p->Size < 17);
            EXPECT_FALSE(p->LeavesField);
            EXPECT_EQ(p->Gravity, 1);
        }
    }
    EXPECT_EQ(*counts.begin(), 5);
    EXPECT_EQ(*counts.rbegin(), 24);
}

TEST_F(ZnakiTest, AKeyBurstsEveryGrownLetterOfItsCharacterAndOnlyThose) {
    TZnak* a1 = LetterAt(100, 100, 'A');
    TZnak* a2 = LetterAt(500, 300, 'A');
    TZnak* young = LetterAt(300, 300, 'A', false);
    TZnak* b = LetterAt(300, 100, 'B');
    TZnak* one = LetterAt(600, 100, '1');
    Tap(KeyA);
    EXPECT_GT(a1->BurstTimer, 0);
    EXPECT_GT(a2->BurstTimer, 0);
    EXPECT_EQ(young->BurstTimer, 0);
    EXPECT_EQ(b->BurstTimer, 0);
    EXPECT_EQ(one->BurstTimer, 0);

    // The keypad's 1 is no key of the table; the main row's is.
    Tap(Keypad1);
    EXPECT_EQ(one->BurstTimer, 0);
    Tap(Key1);
    EXPECT_GT(one->BurstTimer, 0);
    EXPECT_EQ(b->BurstTimer, 0);
}

TEST_F(ZnakiTest, AHeldKeyBurstsOnceAndATapBetweenTicksCounts) {
    TZnak* first = LetterAt(100, 100, 'A');
    Input.Key(KeyA, true);
    Tick();
    EXPECT_GT(first->BurstTimer, 0);
    // A letter grown while the key is still held stays.
    TZnak* second = LetterAt(500, 100, 'A');
    Tick(5);
    EXPECT_EQ(second->BurstTimer, 0);
    Input.Key(KeyA, false);
    Tick();
    EXPECT_EQ(second->BurstTimer, 0);
    Tap(KeyA);  // down and up between two ticks
    EXPECT_GT(second->BurstTimer, 0);
}

// Button, key and an allowed number of 0 all try to burst a growing letter. The 49 steps take
// GrowTimer from 50 to 1, and the tap's tick takes it to 0. With no velocity, the letter stays
// under the pointer.
TEST_F(ZnakiTest, AGrowingLetterSurvivesTheRightButtonItsKeyAndTheTrim) {
    TZnak* z = LetterAt(400, 200, 'K', false);
    MouseX = 400, MouseY = 200;
    RightDown = true;
    EffectAmount[3] = 10;  // allows none
    for (int t = 0; t < 49; ++t) {
        z->Step();
        EXPECT_TRUE(z->UnderCursor);
        TrimZnaki();
        EXPECT_EQ(z->BurstTimer, 0) << t;
    }
    Tap(0x25);  // K, in the last growing tick
    ASSERT_FALSE(z->Dead);
    EXPECT_EQ(z->GrowTimer, 0);
    EXPECT_EQ(z->BurstTimer, 0);
    EXPECT_EQ(ParticlesList.Count(), 0);
    // Grown now: the held button bursts it (the pointer step of the last
    // tick lowered the button; hold it again).
    RightDown = true;
    MouseX = z->X, MouseY = z->Y;
    z->Step();
    // Burst sets the timer to 1 and the same step counts it on to 2.
    EXPECT_EQ(z->BurstTimer, 2);
    EXPECT_GE(ParticlesList.Count(), 5);
}

// The area is a square that includes its edge: with Size 50 the offset (50, 50) still counts,
// though it is about 70.7 away, while 50.5 along one axis does not.
TEST_F(ZnakiTest, TheRightButtonBurstsOnlyLettersUnderThePointerByTheirFullSize) {
    struct Case {
        double dx, dy;
        bool under;
    };
    const Case cases[] = {{0, 0, true}, {50, 50, true}, {-50, -50, true}, {50.5, 0, false}, {0, -51, false}};
    for (const Case& c : cases) {
        ZnakiList.Clear();
        TZnak* z = LetterAt(400, 200, 'Q');
        MouseX = 400 + c.dx, MouseY = 200 + c.dy;
        RightDown = false;
        z->Step();
        EXPECT_EQ(z->UnderCursor, c.under) << c.dx << "," << c.dy;
        EXPECT_EQ(z->BurstTimer, 0);
        RightDown = true;
        z->Step();
        EXPECT_EQ(z->BurstTimer > 0, c.under) << c.dx << "," << c.dy;
    }
    // While it shrinks, a letter still lights up under the pointer.
    ZnakiList.Clear();
    TZnak* z = LetterAt(400, 200, 'Q');
    MouseX = 445, MouseY = 245;
    z->Burst();
    // The timer goes from 1 to 31, where the letter is drawn at 50 / 16, about 3.1. The pointer is
    // 45 off on both axes, so it is the full Size of 50 that still finds it.
    for (int i = 0; i < 30; ++i) z->Step();
    EXPECT_TRUE(z->UnderCursor);
}

TEST_F(ZnakiTest, ABurstLetterShrinksAwayInFortyTicks) {
    TZnak* z = LetterAt(400, 200, 'Z');
    Tap(0x2C);
    EXPECT_EQ(z->BurstTimer, 2);
    // The tap has run the first tick and left the timer at 2. Each further tick adds 1, so the
    // fortieth would bring 41, and there the letter leaves the list.
    int ticks = 1;
    while (ZnakiList.Count() > 0 && ticks < 100) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 40);
}

// Growing divides the size by 1 + (grow - 1) / 10, with a floor of 10: 60 at 41 is 60 / 5 = 12,
// and 40 at 50 would be about 6.8 and becomes 10. Shrinking divides by 1 + (burst - 1) / 2 with no
// floor: 90 at 3 is 45, and 40 at 40 is about 1.95.
TEST_F(ZnakiTest, GrowAndShrinkSizes) {
    struct Case {
        double size;
        int32_t grow, burst;
        double want;
    };
    const Case cases[] = {
        {60, 50, 0, 60 / 5.9}, {60, 41, 0, 12}, {60, 1, 0, 60},   {60, 0, 0, 60},
        {40, 50, 0, 10},       {40, 31, 0, 10}, {40, 21, 0, 40 / 3.0}, {90, 0, 1, 90},
        {90, 0, 3, 45},        {90, 0, 41, 90 / 21.0}, {40, 0, 40, 40 / 20.5},
    };
    for (const Case& c : cases) {
        TZnak z(0, 0, 0, 0);
        z.Size = c.size;
        z.GrowTimer = c.grow;
        z.BurstTimer = c.burst;
        EXPECT_NEAR(z.DrawnHalfSize(), c.want, 1e-12) << c.size << " " << c.grow << " " << c.burst;
    }
    // Never below 10 while growing, and growing only toward the full size.
    for (double size : {40.0, 55.5, 89.9}) {
        TZnak z(0, 0, 0, 0);
        z.Size = size;
        double last = 0;
        for (int32_t g = 50; g >= 0; --g) {
            z.GrowTimer = g;
            EXPECT_GE(z.DrawnHalfSize(), 10);
            EXPECT_GE(z.DrawnHalfSize(), last);
            EXPECT_LE(z.DrawnHalfSize(), size);
            last = z.DrawnHalfSize();
        }
        EXPECT_EQ(last, size);
    }
}

// The tilt is not clamped; passing 45 changes the spin's sign alone. 44.8 + 0.3 = 45.1 makes the
// spin -0.3, and the next step is back at 44.8.
TEST_F(ZnakiTest, RockingTurnsBackOnTheFirstTickPastFortyFive) {
    TZnak* z = LetterAt(400, 200, 'R');
    z->Angle = 44.8;
    z->Spin = 0.3;
    z->Step();
    EXPECT_NEAR(z->Angle, 45.1, 1e-12);
    EXPECT_EQ(z->Spin, -0.3);
    z->Step();
    EXPECT_NEAR(z->Angle, 44.8, 1e-12);
    z->Angle = -44.9;
    z->Step();  // -45.2
    EXPECT_EQ(z->Spin, 0.3);
    // Over a long drift the tilt stays within half a degree of the bounds.
    for (int i = 0; i < 50; ++i) TZnak::CreateRandom()->GrowTimer = 0;
    // A spin is at most 0.5 a tick, so a letter can pass 45 by no more than that before it turns.
    double lo = 0, hi = 0;
    for (int t = 0; t < 2000; ++t) {
        Tick();
        for (const TZnak* l : ZnakiList) lo = std::fmin(lo, l->Angle), hi = std::fmax(hi, l->Angle);
    }
    EXPECT_GT(hi, 44);
    EXPECT_LT(hi, 45.5);
    EXPECT_LT(lo, -44);
    EXPECT_GT(lo, -45.5);
}

// The overstep stays and the velocity is pointed back into the field: from x = 1 at -3 the letter
// stands at -2 with +3. The sign is set, not flipped: the last case moves from -10 to -9, still
// outside, and a flip there would send it out again.
TEST_F(ZnakiTest, EdgesTurnTheLetterBackAtFullSpeedWithoutMovingIt) {
    struct Case {
        double x, y, vx, vy;
        double wantVX, wantVY;
    };
    const Case cases[] = {
        {1, 200, -3, 0.5, 3, 0.5},      // steps to -2: turned right
        {799, 200, 2, -1, -2, -1},      // to 801: turned left
        {400, 1, 0.25, -2, 0.25, 2},    // below: turned up
        {400, 449, -1, 3, -1, -3},      // above: turned down
        {0.5, 449.5, -1, 1, 1, -1},     // a corner: both
        {800, 450, 0, 0, 0, 0},         // on the edge itself: nothing
        {-10, 200, 1, 0, 1, 0},         // outside but already heading in
    };
    for (const Case& c : cases) {
        ZnakiList.Clear();
        TZnak* z = LetterAt(c.x, c.y, 'E');
        z->VX = c.vx, z->VY = c.vy;
        z->Step();
        EXPECT_EQ(z->X, c.x + c.vx);
        EXPECT_EQ(z->Y, c.y + c.vy);
        EXPECT_EQ(z->VX, c.wantVX) << c.x << "," << c.y;
        EXPECT_EQ(z->VY, c.wantVY) << c.x << "," << c.y;
    }
}

// The cases fit one letter for each full 20 of the amount: 50 gives 2, 90 gives 4, 10 gives none.
// Comparing the highest count shows the limit both reached and kept.
TEST_F(ZnakiTest, AmbientLettersComeUpToTheAllowedNumberBurstOnesIncluded) {
    struct Case {
        int32_t amount, want;
    };
    const Case cases[] = {{10, 0}, {50, 2}, {100, 5}, {90, 4}};
    for (const Case& c : cases) {
        ZnakiList.Clear();
        // The letters are index 2 in EffectOn but index 3 in EffectAmount; mixing the two up would
        // set another effect.
        EffectOn[2] = true;
        EffectAmount[3] = c.amount;
        EXPECT_EQ(AllowedZnaki(), c.want);
        int most = 0;
        for (int t = 0; t < 3000; ++t) {
            ProcessZnaki();
            most = std::max(most, ZnakiList.Count());
        }
        EXPECT_EQ(most, c.want) << c.amount;
    }
    // Two grown letters, both bursting: no new one until one has gone.
    ZnakiList.Clear();
    ParticlesList.Clear();
    EffectAmount[3] = 50;
    LetterAt(100, 100, 'C')->Burst();
    LetterAt(200, 100, 'D')->Burst();
    int t = 0;
    // A letter added early would make the count 3 and end the loop before 40, so t proves that the
    // shrinking pair held both places.
    while (ZnakiList.Count() == 2 && Bursting() == 2 && t < 100) {
        ProcessZnaki();
        ++t;
    }
    EXPECT_EQ(t, 40);  // the bursting pair went in their fortieth step
    EXPECT_EQ(ZnakiList.Count(), 0);
}

TEST_F(ZnakiTest, TrimBurstsOnlyGrownLettersBeyondTheAllowedNumber) {
    std::vector<TZnak*> letters;
    // Letter 3 keeps GrowTimer 50. The first two in the list stay, and 2, 4 and 5 burst, each with
    // 5 to 24 particles.
    for (int i = 0; i < 6; ++i) letters.push_back(LetterAt(100 + 100 * i, 200, 'T', i != 3));
    EffectAmount[3] = 50;  // 2 letters
    TrimZnaki();
    const bool want[] = {false, false, true, false, true, true};  // 3 is growing
    for (size_t i = 0; i < letters.size(); ++i) EXPECT_EQ(letters[i]->BurstTimer > 0, want[i]) << i;
    EXPECT_GE(ParticlesList.Count(), 3 * 5);
    EXPECT_LE(ParticlesList.Count(), 3 * 24);
}

TEST_F(ZnakiTest, SwitchingLettersOffBurstsTheGrownAndDropsTheGrowingWithoutParticles) {
    EffectOn[2] = true;
    LetterAt(100, 100, 'A');
    LetterAt(200, 100, 'B');
    LetterAt(300, 100, 'C', false);
    LetterAt(400, 100, 'D')->Burst();  // already bursting: no second burst
    // Taken after D's burst, so the difference below is what A and B throw, 10 to 48.
    const int before = ParticlesList.Count();
    MouseX = 231, MouseY = 426;  // the letter icon, item 3
    RightPressed = RightDown = true;
    UpdatePanel();
    ApplyToKinds(ApplyPanelActions());
    EXPECT_FALSE(EffectOn[2]);
    EXPECT_EQ(ZnakiList.Count(), 0);
    const int thrown = ParticlesList.Count() - before;
    EXPECT_GE(thrown, 2 * 5);
    EXPECT_LE(thrown, 2 * 24);

    // Only growing letters: they vanish without a particle.
    ParticlesList.Clear();
    EffectOn[2] = true;
    for (int i = 0; i < 5; ++i) TZnak::CreateRandom();
    SwitchOffZnaki();
    EXPECT_EQ(ZnakiList.Count(), 0);
    EXPECT_EQ(ParticlesList.Count(), 0);
}

TEST_F(ZnakiTest, TheMinusOptionTrimsTheLetters) {
    for (int i = 0; i < 8; ++i) LetterAt(100 + 50 * i, 200, 'M');
    EffectAmount[3] = 60;  // 3 letters; one minus makes 50, 2 letters
    // The first click picks the letter icon, the second hits the minus. The flags are lowered in
    // between so that the second counts as a new press. Of 8 letters 2 may stay, so 6 burst.
    for (const auto& [x, y] : {std::pair{231.0, 426.0}, std::pair{33.0, 381.0}}) {
        MouseX = x, MouseY = y;
        LeftPressed = LeftDown = true;
        UpdatePanel();
        ApplyToKinds(ApplyPanelActions());
        LeftPressed = LeftDown = false;
    }
    ASSERT_EQ(EffectAmount[3], 50);
    EXPECT_EQ(Bursting(), 6);
}

// A fifth of (10, -5) with y turned round gives (2, 1): the pointer's movement counts downward, a
// letter's y upward. Each part may stray by 0.5.
TEST_F(ZnakiTest, TheLetterToolPaintsAtThePointerWithAFifthOfItsMovement) {
    CurrentTool = 3;
    MouseX = 400, MouseY = 200;
    MouseDX = 10, MouseDY = -5;  // right and up
    LeftDown = true;
    int painted = 0;
    double sumVX = 0, sumVY = 0;
    for (int t = 0; t < 800; ++t) {
        ProcessZnaki();
        if (ZnakiList.Count() == 0) continue;
        // Made after the update pass: not stepped yet.
        const TZnak* z = ZnakiList.Item(0);
        EXPECT_LE(std::fabs(z->X - 400), 10);
        EXPECT_LE(std::fabs(z->Y - 200), 10);
        EXPECT_LE(std::fabs(z->VX - 2), 0.5);
        EXPECT_LE(std::fabs(z->VY - 1), 0.5);
        EXPECT_EQ(z->GrowTimer, 50);
        sumVX += z->VX;
        sumVY += z->VY;
        ++painted;
        // Emptied each time, so that Item(0) is the letter just painted.
        ZnakiList.Clear();
    }
    // The standard deviation is about 9.4, so both bounds lie more than four of them from 100.
    EXPECT_GT(painted, 60);  // one tick in eight: about 100
    EXPECT_LT(painted, 140);
    EXPECT_NEAR(sumVX / painted, 2, 0.1);
    EXPECT_NEAR(sumVY / painted, 1, 0.1);

    // Not with another tool, over the panel or while a box is dragged.
    for (int c = 0; c < 3; ++c) {
        ZnakiList.Clear();
        // Each round breaks one condition and restores the other two, with the button held
        // throughout. At one letter in eight passes, 200 would otherwise paint about 25.
        CurrentTool = c == 0 ? 4 : 3;
        PointerOverPanel = c == 1;
        BoxDragged = c == 2;
        for (int t = 0; t < 200; ++t) ProcessZnaki();
        EXPECT_EQ(ZnakiList.Count(), 0) << c;
    }
}

}  // namespace
