#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "creatures/UnitRobaki.h"
#include "creatures/UnitRybki.h"
#include "objects/UnitButtons.h"
#include "objects/UnitParticles.h"
#include "objects/UnitPestki.h"
#include "panel/ControlPanel.h"
#include "core/MathHelpers.h"
#include "core/Numeric.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/Kinds.h"
#include "tests/support/PaintRuleCheck.h"
#include "tests/support/WorldFixture.h"

namespace {

constexpr double Deg = std::numbers::pi / 180;

int BoxesFreed = 0;
const TClaims<TButtonBox>::Clearer CountFreedBoxes([](const TButtonBox*, TLeaving why) {
    BoxesFreed += why == TLeaving::Freed;
});

// The pointer globals are set by hand and the worms stepped directly; the
// playfield is 800 x 450 and the pointer starts at (0, 0), buttons up.
class RobakiTest : public WorldTest {
protected:
    // A worm in the list at (x, y), standing still and heading up, aiming at
    // its own place, of a known size and colour.
    static TRobak* WormAt(double x, double y, double size = 10) {
        TRobak* w = TRobak::Create(size, x, y);
        w->TargetX = x;
        w->TargetY = y;
        w->ColorR = 0.25, w->ColorG = 0.5, w->ColorB = 0.75;
        return w;
    }
    // A box at rest of half-size `size` around (x, y).
    static TButtonBox* BoxAt(double x, double y, double size = 30) {
        TButtonBox* b = TButtonBox::Create(1, x, y, 0, 0, 1);
        b->VX = b->VY = 0;
        b->Size = b->Size2 = size;
        return b;
    }
    static TPestka* SeedAt(double x, double y) {
        return TPestka::Create(0, x, y, 0, 0, 1, 1, 1, 2);
    }
    static void PointAt(double x, double y) {
        MouseX = x;
        MouseY = y;
    }
};

TEST_F(RobakiTest, CreateCopiesAKindAndStartsEveryFieldInItsRange) {
    std::set<int32_t> cells;
    for (int i = 0; i < 300; ++i) {
        TRobak w(7, 10, 20);
        EXPECT_EQ(w.Size, 7);
        EXPECT_EQ(w.X, 10);
        EXPECT_EQ(w.Y, 20);
        EXPECT_EQ(w.Speed, 0);
        EXPECT_EQ(w.Mode, 0);
        EXPECT_EQ(w.TargetObject, nullptr);
        EXPECT_EQ(w.Heading, 0);
        EXPECT_EQ(w.TargetX, std::floor(w.TargetX));
        EXPECT_EQ(w.TargetY, std::floor(w.TargetY));
        EXPECT_TRUE(w.TargetX >= 0 && w.TargetX < 800 && w.TargetY >= 0 && w.TargetY < 450);
        EXPECT_TRUE(w.Phase >= 0 && w.Phase < 1000);
        EXPECT_TRUE(w.Flutter >= 0 && w.Flutter < 1000);
        for (double c : {w.ColorR, w.ColorG, w.ColorB}) EXPECT_TRUE(c > 0.9 && c <= 1) << c;
        EXPECT_FALSE(w.Dead || w.UnderCursor);
        const auto kind = std::find_if(WormKinds.begin(), WormKinds.end(),
                                       [&](const TWormKind& k) { return k.Cell == w.Cell; });
        ASSERT_NE(kind, WormKinds.end()) << w.Cell;
        EXPECT_EQ(w.HasFeelers, kind->HasFeelers);
        EXPECT_EQ(w.BigHindLegs, kind->BigHindLegs);
        EXPECT_EQ(w.Pace, kind->Pace);
        EXPECT_EQ(w.BodyScale, kind->BodyScale);
        cells.insert(w.Cell);
    }
    EXPECT_EQ(cells, (std::set<int32_t>{246, 247, 248}));
    EXPECT_EQ(ParticlesList.Count(), 0) << "made or freed, a worm bursts only when told";
}

TEST_F(RobakiTest, CreateRandomMakesAWholeSizeFourToThirteenOnAWholePoint) {
    std::set<double> sizes;
    for (int i = 0; i < 400; ++i) {
        const TRobak* w = TRobak::CreateRandom();
        sizes.insert(w->Size);
        EXPECT_EQ(w->X, std::floor(w->X));
        EXPECT_EQ(w->Y, std::floor(w->Y));
        EXPECT_TRUE(w->X >= 0 && w->X < 800 && w->Y >= 0 && w->Y < 450);
    }
    EXPECT_EQ(sizes, (std::set<double>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(RobakiList.Count(), 400);
}

TEST_F(RobakiTest, AWormOutsideTheFieldTurnsBackInAndNothingClampsIt) {
    struct Case {
        double x, y, heading, back;
    };
    // Each starts crawling outward at speed 2 (turn rate 7.4), its target
    // farther out. Past a corner the last test that holds wins.
    const Case cases[] = {
        {-5, 200, 90, 270}, {805, 200, 270, 90}, {400, -5, 180, 0}, {400, 455, 0, 180},
        {-5, -5, 135, 0},   {805, 455, 315, 180},
    };
    for (const Case& c : cases) {
        RobakiList.Clear();
        TRobak* w = WormAt(c.x, c.y);
        w->Heading = c.heading;
        w->Speed = 2;
        w->TargetX = c.x - std::sin(c.heading * Deg) * 300;
        w->TargetY = c.y + std::cos(c.heading * Deg) * 300;
        PointAt(400, 225);
        w->Step();
        double want = c.heading;
        TurnToward(want, c.back, 7.4);
        EXPECT_NEAR(w->Heading, want, 1e-9) << c.x << "," << c.y;
        // Still outside and farther out: not put back on the edge.
        EXPECT_GT(std::fabs(w->X - 400) + std::fabs(w->Y - 225),
                  std::fabs(c.x - 400) + std::fabs(c.y - 225));
        // Past one edge only, every step outside turns it further toward the
        // way back, until it is back in.
        const bool oneEdge = (c.x >= 0 && c.x <= 800) || (c.y >= 0 && c.y <= 450);
        int t = 0;
        while ((w->X < 0 || w->X > 800 || w->Y < 0 || w->Y > 450) && t < 100) {
            const double off = std::fabs(AngleDiff(w->Heading, c.back));
            w->Step();
            if (oneEdge && off > 0) {
                EXPECT_LT(std::fabs(AngleDiff(w->Heading, c.back)), off);
            }
            ++t;
        }
        EXPECT_LT(t, 100) << c.x << "," << c.y;
    }
}

TEST_F(RobakiTest, ThePointerWithinSeventyFrightensAllButAWormOnItsBox) {
    struct Case {
        double distance;
        uint8_t mode;
        bool onBox, flees;
    };
    // The worm stands at (400, 200) aiming at its own place, so it only
    // turns when it flees. Its box, when it has one, is at (400, 200) or far.
    const Case cases[] = {
        {69.9, 0, false, true}, {70, 0, false, false}, {30, 2, false, true},
        {30, 1, true, false},   {30, 1, false, true},  {0, 1, true, false},
    };
    for (const Case& c : cases) {
        RobakiList.Clear();
        ButtonsList.Clear();
        PestkiList.Clear();
        TRobak* w = WormAt(400, 200);
        if (c.mode == 1) {
            w->Mode = 1;
            w->TargetObject = c.onBox ? BoxAt(400, 200) : BoxAt(700, 100);
        }
        if (c.mode == 2) {
            w->Mode = 2;
            w->TargetObject = SeedAt(400, 200);
        }
        PointAt(400 + c.distance, 200);
        w->Step();
        EXPECT_EQ(w->Heading != 0, c.flees) << c.distance << " mode " << int(c.mode);
        // A frightened worm speeds up toward its run; a calm one stays.
        EXPECT_EQ(w->Speed > 0, c.flees) << c.distance << " mode " << int(c.mode);
    }
}

TEST_F(RobakiTest, AFleeingWormTurnsStraightAwayAndRunsAtThreeOrSo) {
    for (double size : {4.0, 13.0}) {
        RobakiList.Clear();
        TRobak* w = WormAt(200, 200, size);
        w->Pace = 8;
        double least = 99, most = 0;
        for (int t = 0; t < 150; ++t) {
            // The pointer follows 30 units to the worm's right.
            PointAt(w->X + 30, w->Y);
            w->Step();
            if (t >= 60) {
                EXPECT_EQ(w->Heading, 90) << t;
                least = std::min(least, w->Speed);
                most = std::max(most, w->Speed);
            }
        }
        EXPECT_GE(least, 2.5) << size;
        EXPECT_LE(most, 3.5) << size;
        EXPECT_LT(w->X, 200 - 60 * 2.5);
    }
}

TEST_F(RobakiTest, AFrightenedWormSometimesRunsOffToABox) {
    const TButtonBox* box = BoxAt(700, 400);
    SeedAt(100, 400);
    int toBox = 0;
    for (int i = 0; i < 1000; ++i) {
        RobakiList.Clear();
        TRobak* w = WormAt(200, 200);
        w->Mode = 2;
        PointAt(220, 200);
        w->Step();
        if (w->Mode == 1) {
            ++toBox;
            // Its old seed dropped, it chose the box in the same step.
            EXPECT_EQ(w->TargetObject, box);
        } else {
            EXPECT_EQ(w->Mode, 2);
        }
    }
    // One step in 20: 50 expected, sd about 7.
    EXPECT_GT(toBox, 25);
    EXPECT_LT(toBox, 80);
}

TEST_F(RobakiTest, NearItsTargetAWormKeepsItsHeadingAndBrakesToAStop) {
    struct Case {
        uint8_t mode;
        double d, speed, want;
    };
    // Near is 20 outside mode 2 and 2 in it; from there to 30 the speed goes
    // to 0.5, beyond 30 up toward at least 2.5.
    const Case cases[] = {
        {0, 0.5, 0.45, 0.35}, {0, 20, 0.45, 0.35},  {0, 20.5, 0.45, 0.5}, {0, 30, 0.45, 0.5},
        {0, 30.5, 0.45, 0.55}, {2, 2, 0.45, 0.35},  {2, 2.5, 0.45, 0.5},  {2, 25, 0.7, 0.6},
        {0, 10, 0.05, 0},     {0, 0.5, 0, 0},
    };
    for (const Case& c : cases) {
        RobakiList.Clear();
        PestkiList.Clear();
        TRobak* w = WormAt(400, 200);
        w->Heading = 30;
        w->Speed = c.speed;
        w->Mode = c.mode;
        // Straight ahead, so that only the speed changes.
        w->TargetX = 400 - std::sin(30 * Deg) * c.d;
        w->TargetY = 200 + std::cos(30 * Deg) * c.d;
        if (c.mode == 2) w->TargetObject = SeedAt(w->TargetX, w->TargetY);
        w->Step();
        EXPECT_NEAR(w->Speed, c.want, 1e-12) << int(c.mode) << " " << c.d << " " << c.speed;
    }

    // Less than 1 away the heading stays, whichever way the target lies.
    TRobak* w = WormAt(400, 200);
    w->Heading = 30;
    w->Speed = 1;
    w->TargetX = 400.5;
    w->TargetY = 199.5;
    const double phase = w->Phase;
    w->Step();
    EXPECT_EQ(w->Heading, 30);
    EXPECT_NEAR(w->Speed, 0.9, 1e-12);
    // The legs swing with the way crawled: 90 x Speed / Size.
    EXPECT_NEAR(w->Phase - phase, 90 * 0.9 / 10, 1e-9);
}

TEST_F(RobakiTest, TurningTwiceTheRateAndBrakingOnlyInSharpLeftTurns) {
    struct Case {
        double target, speed, heading, crawl;
    };
    // From heading 0 at speed 4 the turn rate is 10 - 5.2 = 4.8: 9.6 degrees
    // a tick. A far target at heading 150 lies more than 80 degrees to the
    // left even after the turn, and the worm brakes by 0.06 before it
    // crawls; at heading 210 it lies to the right, and it does not.
    const Case cases[] = {
        {150, 4, 9.6, 3.94},
        {210, 4, 350.4, 4},
        {60, 4, 9.6, 4},         // turned, but within 80 afterwards
        {150, 2.5, 13.5, 2.5},   // too slow to brake; rate 6.75
        {150, 20, 0.6, 19.94},   // the least rate, 0.3
        {150, 0, 20, 0},         // on the spot: the legs swing with the bend
        {210, 0, 340, 0},        // but not in a right turn
    };
    for (const Case& c : cases) {
        RobakiList.Clear();
        TRobak* w = WormAt(400, 200);
        w->Speed = c.speed;
        w->Pace = 8;  // cruising at 6.67 +- 0.5 for size 10
        w->TargetX = 400 - std::sin(c.target * Deg) * 1000;
        w->TargetY = 200 + std::cos(c.target * Deg) * 1000;
        const double phase = w->Phase;
        w->Step();
        EXPECT_NEAR(w->Heading, c.heading, 1e-9) << c.target << " " << c.speed;
        EXPECT_NEAR(std::hypot(w->X - 400, w->Y - 200), c.crawl, 1e-9);
        // Far away, the worm then moves by 0.1 toward its cruise.
        EXPECT_NEAR(w->Speed, c.crawl + (c.crawl < 6 ? 0.1 : -0.1), 1e-9);
        // A sharp left turn swings the legs by the bend when that is more.
        const double bend = AngleDiff(0, c.target) / 80;
        const double crawl = 90 * w->Speed / 10;
        EXPECT_NEAR(w->Phase - phase, std::max(bend, crawl), 1e-9);
    }
}

TEST_F(RobakiTest, AWormOnItsBoxPushesItByATenthOfItsStep) {
    TButtonBox* box = BoxAt(400, 200, 40);
    TRobak* w = WormAt(400, 200);
    w->Mode = 1;
    w->TargetObject = box;
    w->Heading = 300;
    w->Speed = 2;
    w->TargetX = 420;
    w->TargetY = 210;
    for (int t = 0; t < 10; ++t) {
        const double wx = w->X, wy = w->Y, bx = box->X, by = box->Y;
        w->Step();
        ASSERT_EQ(w->TargetObject, box);
        EXPECT_NEAR(box->X - bx, 0.1 * (w->X - wx), 1e-12) << t;
        EXPECT_NEAR(box->Y - by, 0.1 * (w->Y - wy), 1e-12) << t;
        // Its target stays where it was while it is on the box.
        EXPECT_EQ(w->TargetX, 420);
        EXPECT_EQ(w->TargetY, 210);
    }
    EXPECT_GT(box->X, 400.5);

    // Off the box: it aims near the box's centre and leaves the box alone.
    TButtonBox* other = BoxAt(700, 100, 40);
    w->TargetObject = other;
    w->TargetX = w->X;
    w->TargetY = w->Y;
    for (int t = 0; t < 50; ++t) {
        const double bx = other->X, by = other->Y;
        w->Step();
        if (w->TargetObject != other) break;  // it may choose again, or leave
        EXPECT_EQ(other->X, bx);
        EXPECT_EQ(other->Y, by);
        EXPECT_LE(std::fabs(w->TargetX - 700), 20);
        EXPECT_LE(std::fabs(w->TargetY - 100), 20);
    }
}

TEST_F(RobakiTest, AWormWithoutABoxChoosesOneOfTheListAtRandom) {
    std::vector<TButtonBox*> boxes;
    for (int i = 0; i < 4; ++i) boxes.push_back(BoxAt(100 + 150 * i, 300));
    std::set<TObject*> chosen;
    for (int i = 0; i < 200; ++i) {
        RobakiList.Clear();
        TRobak* w = WormAt(400, 50);
        w->Mode = 1;
        w->Step();
        if (w->Mode != 1) continue;
        ASSERT_NE(w->TargetBox(), nullptr);
        chosen.insert(w->TargetObject);
        const TButtonBox* b = w->TargetBox();
        EXPECT_LE(std::fabs(w->TargetX - b->X), 15);
        EXPECT_LE(std::fabs(w->TargetY - b->Y), 15);
    }
    EXPECT_EQ(chosen.size(), 4u);
}

TEST_F(RobakiTest, ABurstBoxIsDroppedAtOnceAndAFreedOneByEveryWorm) {
    TButtonBox* box = BoxAt(400, 200);
    TRobak* seeking = WormAt(100, 100);
    seeking->Mode = 1;
    seeking->TargetObject = box;
    // Not by its own choice, but a worm in another mode may be left holding
    // a box: only the freeing drops that.
    TRobak* wandering = WormAt(200, 100);
    wandering->TargetObject = box;
    box->Burst();
    EXPECT_EQ(seeking->TargetObject, nullptr);
    EXPECT_EQ(wandering->TargetObject, box);
    box->Leave();
    ButtonsList.Clear();
    EXPECT_EQ(wandering->TargetObject, nullptr);

    // Freed by the pass after its shrink, while the worm had chosen it again.
    TButtonBox* again = BoxAt(400, 200);
    again->Burst();
    seeking->TargetObject = again;
    for (int t = 0; t < 40 && ButtonsList.Count() > 0; ++t) ProcessButtons();
    EXPECT_EQ(ButtonsList.Count(), 0);
    EXPECT_EQ(seeking->TargetObject, nullptr);
}

TEST_F(RobakiTest, EmptyListsSendBoxGoersAndSeedSeekersBackToWandering) {
    for (uint8_t mode : {uint8_t(1), uint8_t(2)}) {
        RobakiList.Clear();
        TRobak* w = WormAt(400, 200);
        w->Mode = mode;
        RandomSeed(3);
        w->Step();
        EXPECT_EQ(w->Mode, 0) << int(mode);
        EXPECT_EQ(w->TargetObject, nullptr);
        EXPECT_EQ(w->TargetX, std::floor(w->TargetX));
        EXPECT_TRUE(w->TargetX != 400 || w->TargetY != 200) << "no new target";
    }
}

TEST_F(RobakiTest, AWanderingWormTakesToBoxesOrSeedsOneTickInTwoHundred) {
    int toBox = 0, toSeed = 0;
    for (int i = 0; i < 4000; ++i) {
        RobakiList.Clear();
        TRobak* w = WormAt(400, 200);
        w->Step();
        toBox += w->Mode == 1;
        toSeed += w->Mode == 2;
        EXPECT_EQ(w->TargetObject, nullptr);
    }
    // 10 each expected; sd about 3.2.
    EXPECT_GE(toBox, 1);
    EXPECT_LE(toBox, 25);
    EXPECT_GE(toSeed, 1);
    EXPECT_LE(toSeed, 25);
}

TEST_F(RobakiTest, ASeedSeekerFindsASeedCrawlsToItAndEatsIt) {
    TPestka* nearer = SeedAt(300, 200);
    TPestka* farther = SeedAt(700, 400);
    TRobak* w = WormAt(200, 200);
    w->Mode = 2;
    TRobak* rival = WormAt(600, 100);
    rival->Mode = 2;
    rival->TargetObject = nearer;
    TRybka* fish = TRybka::Create(500, 300, 0, 0);
    fish->Mode = 2;
    fish->TargetSeed = nearer;
    // Several steps may go to choosing: one in ten picks the farther seed.
    RandomSeed(1);
    w->Step();
    ASSERT_TRUE(w->TargetObject == nearer || w->TargetObject == farther);
    w->TargetObject = nearer;
    int t = 0;
    while (!nearer->Dead && t < 1000) {
        w->Step();
        ++t;
        if (!nearer->Dead) {
            ASSERT_EQ(w->TargetObject, nearer);
            if (!nearer->Contains(w->X, w->Y)) {
                EXPECT_EQ(w->TargetX, 300);
                EXPECT_EQ(w->TargetY, 200);
            }
        }
    }
    ASSERT_TRUE(nearer->Dead) << "never eaten";
    EXPECT_TRUE(nearer->Contains(w->X, w->Y));
    // Eat dropped every seeker's claim, fish too; the eater keeps seeking.
    EXPECT_EQ(w->TargetObject, nullptr);
    EXPECT_EQ(rival->TargetObject, nullptr);
    EXPECT_EQ(fish->TargetSeed, nullptr);
    EXPECT_EQ(w->Mode, 2);
    EXPECT_FALSE(farther->Dead);
}

TEST_F(RobakiTest, TheRightClickHitBoxIsOneAndAHalfSizesEdgesIncluded) {
    struct Case {
        double px, py;
        bool pressed, held, under;
    };
    // Size 10 at (400, 200): 15 each way.
    const Case cases[] = {
        {400, 200, true, true, true},     {385, 185, true, true, true},
        {415, 215, true, true, true},     {384.9, 200, true, true, false},
        {400, 215.1, true, true, false},  {400, 200, false, true, true},
        {400, 200, false, false, true},
    };
    for (const Case& c : cases) {
        RobakiList.Clear();
        ParticlesList.Clear();
        TRobak* w = WormAt(400, 200);
        PointAt(c.px, c.py);
        RightPressed = c.pressed;
        RightDown = c.held;
        ProcessRobaki();
        const bool burst = c.pressed && c.under;
        ASSERT_EQ(RobakiList.Count(), burst ? 0 : 1) << c.px << "," << c.py;
        if (burst) {
            EXPECT_EQ(ParticlesList.Count(), 11);
        } else {
            EXPECT_EQ(ParticlesList.Count(), 0);
            EXPECT_EQ(w->UnderCursor, c.under) << c.px << "," << c.py;
        }
    }
}

TEST_F(RobakiTest, TheBurstThrowsSizePlusOneParticlesInTheWormsColour) {
    for (double size = 4; size <= 13; ++size) {
        ParticlesList.Clear();
        TRobak w(size, 123, 45);
        w.ColorR = 0.91, w.ColorG = 0.92, w.ColorB = 0.93;
        w.Burst();
        ASSERT_EQ(ParticlesList.Count(), int(size) + 1);
        std::set<int32_t> shapes;
        for (const TParticle* p : ParticlesList) {
            EXPECT_EQ(p->X, 123);
            EXPECT_EQ(p->Y, 45);
            EXPECT_EQ(p->ColorR, 0.91);
            EXPECT_EQ(p->ColorG, 0.92);
            EXPECT_EQ(p->ColorB, 0.93);
            EXPECT_TRUE(p->Alpha > 0.9 && p->Alpha <= 1);
            EXPECT_TRUE(p->Size >= 0.1 && p->Size < size * 0.4 + 0.1);
            EXPECT_TRUE(std::fabs(p->VX) <= 5 && std::fabs(p->VY) <= 5);
            EXPECT_FALSE(p->LeavesField);
            EXPECT_EQ(p->Gravity, 1);
            EXPECT_EQ(p->Cell, -1);
            EXPECT_EQ(p->Texture, -1);
        }
    }
}

TEST_F(RobakiTest, AHeldRightButtonBurstsOnlyTheWormUnderThePress) {
    WormAt(200, 200);
    TRobak* second = WormAt(260, 200);
    Input.Move(100, -100);  // (200, 200)
    Tick();
    Input.Button(1, true);
    Tick(2);
    EXPECT_EQ(RobakiList.Count(), 1);
    EXPECT_EQ(RobakiList.Item(0), second);
    bool wasUnder = false;
    // Faster than a frightened worm can crawl.
    for (int t = 0; t < 40; ++t) {
        Input.Move(std::clamp(RoundInt((second->X - MouseX) / 2), -10, 10),
                   std::clamp(RoundInt((MouseY - second->Y) / 2), -10, 10));
        Tick();
        ASSERT_EQ(RobakiList.Count(), 1) << t;
        wasUnder = wasUnder || second->UnderCursor;
    }
    EXPECT_TRUE(wasUnder);
    EXPECT_TRUE(RightDown);
}

TEST_F(RobakiTest, AllowedNumberIsAFifthOfTheAmount) {
    const std::pair<int32_t, int32_t> cases[] = {{10, 2}, {50, 10}, {90, 18}, {100, 20}, {2000, 400}};
    for (const auto& [amount, want] : cases) {
        EffectAmount[6] = amount;
        EXPECT_EQ(AllowedRobaki(), want) << amount;
    }
}

TEST_F(RobakiTest, AmbientWormsAppearOnlyWhileOnAndUpToTheAllowedNumber) {
    struct Case {
        bool on;
        int32_t amount, want;
    };
    const Case cases[] = {{false, 100, 0}, {true, 10, 2}, {true, 50, 10}};
    for (const Case& c : cases) {
        RobakiList.Clear();
        EffectOn[5] = c.on;
        EffectAmount[6] = c.amount;
        int most = 0;
        // The pointer far from every worm, in a corner they may still reach.
        for (int t = 0; t < 1500; ++t) {
            ProcessRobaki();
            most = std::max(most, RobakiList.Count());
        }
        EXPECT_EQ(most, c.want) << c.on << " " << c.amount;
        EXPECT_EQ(RobakiList.Count(), c.want) << c.on << " " << c.amount;
    }
}

TEST_F(RobakiTest, TrimKillsAllButTheFirstOfTheListAndTheyBurst) {
    std::vector<TRobak*> worms;
    for (int i = 0; i < 5; ++i) worms.push_back(WormAt(100 + 100 * i, 200));
    EffectAmount[6] = 10;
    TrimRobaki();
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(worms[i]->Dead, i >= 2) << i;
    ProcessRobaki();
    ASSERT_EQ(RobakiList.Count(), 2);
    EXPECT_EQ(RobakiList.Item(0), worms[0]);
    EXPECT_EQ(RobakiList.Item(1), worms[1]);
    EXPECT_EQ(ParticlesList.Count(), 3 * 11);
}

TEST_F(RobakiTest, ThePanelsMinusOptionTrimsTheWorms) {
    for (int i = 0; i < 12; ++i) WormAt(100 + 50 * i, 200);
    EffectAmount[6] = 60;  // 12 worms; one minus makes 50, 10 worms
    // Left click on the worm icon (item 6), then on the minus option.
    for (const auto& [x, y] : {std::pair{429.0, 426.0}, std::pair{33.0, 381.0}}) {
        PointAt(x, y);
        LeftPressed = LeftDown = true;
        UpdatePanel();
        ApplyToKinds(ApplyPanelActions());
        LeftPressed = LeftDown = false;
    }
    ASSERT_EQ(EffectAmount[6], 50);
    int dead = 0;
    for (const TRobak* w : RobakiList) dead += w->Dead;
    EXPECT_EQ(dead, 2);
}

TEST_F(RobakiTest, SwitchingWormsOffBurstsEveryWormPaintedOrNot) {
    EffectOn[5] = true;
    WormAt(100, 100, 4);
    WormAt(200, 100, 13);
    TRobak::Create(7, 300, 100);
    PointAt(429, 426);  // the worm icon
    RightPressed = RightDown = true;
    UpdatePanel();
    ApplyToKinds(ApplyPanelActions());
    EXPECT_FALSE(EffectOn[5]);
    EXPECT_EQ(RobakiList.Count(), 0);
    EXPECT_EQ(ParticlesList.Count(), 5 + 14 + 8);
}

TEST_F(RobakiTest, PaintingMakesNoDrawAtAllWhenTheRuleSaysNo) {
    ExpectNoPaintingWhenTheRuleSaysNo(6, 5, ProcessRobaki, [] { return RobakiList.Count(); });
}

TEST_F(RobakiTest, TheWormToolPaintsAboutOneTickInEightNearThePointer) {
    LeftDown = true;
    CurrentTool = 6;
    // Switched off and at its least amount: painting ignores both.
    EffectAmount[6] = 10;
    PointAt(400, 200);
    int made = 0;
    std::set<double> sizes;
    for (int t = 0; t < 4000; ++t) {
        ProcessRobaki();
        if (RobakiList.Count() == 0) continue;
        ++made;
        const TRobak* w = RobakiList.Item(0);
        EXPECT_TRUE(std::fabs(w->X - 400) <= 10 && std::fabs(w->Y - 200) <= 10);
        sizes.insert(w->Size);
        RobakiList.Clear();
    }
    EXPECT_EQ(sizes, (std::set<double>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    // 500 expected, sd about 21.
    EXPECT_GT(made, 400);
    EXPECT_LT(made, 600);
}

// A long world of everything worms meet: seeds scattered and eaten, boxes
// coming, pushed, burst and cleared, worms painted, trimmed, clicked and
// switched off. After every tick no worm may hold anything that has left
// its list; the check is by address, so a stale target fails here rather
// than being read.
TEST_F(RobakiTest, NoWormEverHoldsABoxOrSeedThatIsGone) {
    EffectOn[0] = EffectOn[1] = EffectOn[5] = true;
    EffectAmount[2] = EffectAmount[7] = 300;
    EffectAmount[6] = 300;
    int eaten = 0, bursts = 0, pushed = 0, onBox = 0, onSeed = 0;
    BoxesFreed = 0;
    for (int t = 0; t < 12000; ++t) {
        const int phase = t % 3000;
        // The seed tool scatters along a roaming pointer for a while, then the
        // worm tool paints; in between the pointer roams with no tool.
        PointAt(400 + 380 * std::sin(t / 97.0), 225 + 200 * std::cos(t / 61.0));
        LeftDown = phase < 1200 || (phase >= 1800 && phase < 1900);
        CurrentTool = phase < 1200 ? 8 : 6;
        // The right button sweeps boxes for a while, and clicks now and then.
        RightDown = phase >= 1500 && phase < 1700;
        RightPressed = t % 50 == 0;
        if (phase == 2000) {
            // As the panel does: both box kinds off (burst, then the list
            // cleared), and on again.
            EffectOn[0] = false;
            SwitchOffButtons(2);
            EffectOn[1] = false;
            SwitchOffButtons(7);
            EffectOn[0] = EffectOn[1] = true;
        }
        if (phase == 2500) RobakiList.Clear();  // the worm switch off
        if (phase == 2700) {
            EffectAmount[6] = 100;
            TrimRobaki();
            EffectAmount[6] = 300;
        }

        ProcessButtons();
        // A burst box is stepped once with its timer at 2.
        for (const TButtonBox* b : ButtonsList) bursts += b->BurstTimer == 2;
        // Where each box is after its own step, before the worms push.
        std::vector<std::pair<const TButtonBox*, std::pair<double, double>>> stepped;
        for (const TButtonBox* b : ButtonsList) stepped.push_back({b, {b->X, b->Y}});
        ProcessRobaki();
        for (const auto& [b, place] : stepped) pushed += b->X != place.first || b->Y != place.second;
        for (const TPestka* s : PestkiList) eaten += s->Dead;
        ProcessPestki();

        std::set<const TObject*> boxes, seeds;
        for (const TButtonBox* b : ButtonsList) boxes.insert(b);
        for (const TPestka* s : PestkiList) seeds.insert(s);
        for (const TRobak* w : RobakiList) {
            if (!w->TargetObject) continue;
            const bool isBox = boxes.count(w->TargetObject) > 0;
            const bool isSeed = seeds.count(w->TargetObject) > 0;
            ASSERT_TRUE(isBox || isSeed) << "tick " << t;
            if (isSeed) {
                ASSERT_EQ(w->Mode, 2) << "tick " << t;
                ASSERT_FALSE(w->TargetSeed()->Dead) << "tick " << t;
                ++onSeed;
            } else {
                ASSERT_EQ(w->Mode, 1) << "tick " << t;
                ++onBox;
            }
        }
    }
    // The world went through all of it, many times over.
    EXPECT_GT(eaten, 500);
    EXPECT_GT(bursts, 20);
    EXPECT_GT(BoxesFreed, 50);
    EXPECT_GT(pushed, 1000);
    EXPECT_GT(onBox, 10000);
    EXPECT_GT(onSeed, 10000);
}

}  // namespace
