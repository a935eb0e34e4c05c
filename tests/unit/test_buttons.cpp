#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "creatures/UnitRybki.h"
#include "graphics/Scene.h"
#include "graphics/UnitTex.h"
#include "objects/UnitButtons.h"
#include "objects/UnitParticles.h"
#include "objects/UnitPestki.h"
#include "panel/ControlPanel.h"
#include "core/Host.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/Kinds.h"
#include "tests/support/WorldFixture.h"

namespace {

// Every claim-clearer call, as a kind that holds boxes would get it.
struct ClaimCall {
    const TButtonBox* box;
    TLeaving why;
    bool operator==(const ClaimCall&) const = default;
};
std::vector<ClaimCall> ClaimCalls;
const TClaims<TButtonBox>::Clearer RecordClaims(
    [](const TButtonBox* box, TLeaving why) { ClaimCalls.push_back({box, why}); });

// The pointer globals are set by hand and the boxes stepped directly; the
// playfield is 800 x 450 and the pointer starts at (0, 0), buttons up.
class ButtonsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ClaimCalls.clear();
    }

    // A box in the list at (x, y), at rest, of a known shape and colour.
    static TButtonBox* BoxAt(int32_t kind, double x, double y, double size = 20) {
        TButtonBox* b = TButtonBox::Create(kind, x, y, 0, 0, kind);
        b->VX = b->VY = 0;
        b->Shape = ShapeRectangle;
        b->Size = b->Size2 = size;
        b->ColorR = 0.25, b->ColorG = 0.5, b->ColorB = 0.75;
        return b;
    }
    static void PointAt(double x, double y) {
        MouseX = x;
        MouseY = y;
    }
    static int CountKind(int32_t kind) {
        int n = 0;
        for (const TButtonBox* b : ButtonsList) n += b->Kind == kind;
        return n;
    }
};

TEST_F(ButtonsTest, CreateGivesEachLookItsFields) {
    std::set<int32_t> shapes, corners, textures;
    for (int i = 0; i < 400; ++i) {
        TButtonBox b(0, 10, 20, 0.3, 0.4, 0);
        EXPECT_EQ(b.X, 10);
        EXPECT_EQ(b.Y, 20);
        EXPECT_EQ(b.VX, 0.3);
        EXPECT_EQ(b.VY, 0.4);
        EXPECT_TRUE(b.Size >= 20 && b.Size < 70) << b.Size;
        EXPECT_TRUE(b.Size2 >= b.Size && b.Size2 < b.Size + 40);
        EXPECT_TRUE(b.Angle >= 0 && b.Angle < 360);
        EXPECT_TRUE(b.ColorR >= 0 && b.ColorR < 1 && b.ColorG < 1 && b.ColorB < 1);
        EXPECT_TRUE(b.Alpha > 0.9 && b.Alpha <= 1);
        EXPECT_EQ(b.Texture, -1);
        EXPECT_FALSE(b.Dead || b.Dragged || b.UnderCursor);
        EXPECT_EQ(b.BurstTimer, 0);
        shapes.insert(b.Shape);
        corners.insert(b.Corners);
    }
    EXPECT_EQ(shapes, (std::set<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(corners.size(), 15u);
    EXPECT_EQ(*corners.begin(), 3);
    EXPECT_EQ(*corners.rbegin(), 17);

    for (int i = 0; i < 400; ++i) {
        // Kind 1 drifts off on its own small velocity, whatever it is given.
        TButtonBox b(1, 10, 20, 3, 4, 1);
        EXPECT_EQ(b.Shape, ShapeRectangle);
        EXPECT_EQ(b.Corners, 0);
        EXPECT_TRUE(b.Size >= 20 && b.Size < 80) << b.Size;
        EXPECT_TRUE(b.Size2 >= b.Size && b.Size2 < b.Size + 20);
        EXPECT_EQ(b.ColorB, 0);
        EXPECT_EQ(b.Alpha, 1);
        EXPECT_TRUE(std::fabs(b.VX) <= 0.5 && std::fabs(b.VY) <= 0.5);
        textures.insert(b.Texture);
    }
    EXPECT_EQ(textures, (std::set<int32_t>{SlotLeaf1, SlotLeaf2, SlotLeaf3, SlotLeaf4}));
}

TEST_F(ButtonsTest, CreateShortensTheThrowToFour) {
    const std::pair<double, double> cases[][2] = {
        {{0.3, 0.4}, {0.3, 0.4}}, {{3, 4}, {2.4, 3.2}}, {{30, -40}, {2.4, -3.2}}, {{0, -9}, {0, -4}}, {{0, 0}, {0, 0}}};
    for (const auto& [in, want] : cases) {
        TButtonBox b(0, 0, 0, in.first, in.second, 0);
        EXPECT_NEAR(b.VX, want.first, 1e-12) << in.first << "," << in.second;
        EXPECT_NEAR(b.VY, want.second, 1e-12) << in.first << "," << in.second;
    }
}

TEST_F(ButtonsTest, CreateRandomPlacesTheBoxOnAWholePointOfTheField) {
    for (int i = 0; i < 200; ++i) {
        const TButtonBox* b = TButtonBox::CreateRandom(0, 0);
        EXPECT_EQ(b->X, std::floor(b->X));
        EXPECT_EQ(b->Y, std::floor(b->Y));
        EXPECT_TRUE(b->X >= 0 && b->X < 800 && b->Y >= 0 && b->Y < 450);
        EXPECT_TRUE(std::fabs(b->VX) <= 0.5 && std::fabs(b->VY) <= 0.5);
    }
    EXPECT_EQ(ButtonsList.Count(), 200);
}

TEST_F(ButtonsTest, ContainsTheUnrotatedBoundsEdgesIncluded) {
    struct Case {
        int32_t shape;
        double px, py;
        bool want;
    };
    // Size 20, Size2 30 around (100, 100).
    const Case cases[] = {
        {ShapeRectangle, 80, 70, true},    {ShapeRectangle, 120, 130, true},
        {ShapeRectangle, 79.9, 100, false}, {ShapeRectangle, 100, 130.1, false},
        {ShapePolygon, 120, 120, true},    {ShapePolygon, 100, 125, false},
        {ShapeStar, 80, 80, true},         {ShapeDisk, 100, 79.9, false},
        {ShapeDisk, 120, 120, true},  // a corner outside the disk still counts
    };
    for (const Case& c : cases) {
        TButtonBox b(0, 100, 100, 0, 0, 0);
        b.Shape = c.shape;
        b.Size = 20;
        b.Size2 = 30;
        b.Angle = 45;
        EXPECT_EQ(b.Contains(c.px, c.py), c.want) << c.shape << " " << c.px << "," << c.py;
    }
}

TEST_F(ButtonsTest, AllowedNumberRoundsHalvesToEven) {
    const std::pair<int32_t, int32_t> cases[] = {{10, 0}, {30, 2}, {50, 2}, {70, 4}, {100, 5}};
    for (const auto& [amount, want] : cases)
        for (int32_t item : {2, 7}) {
            EffectAmount[item] = amount;
            EXPECT_EQ(AllowedButtons(item), want) << "item " << item << " amount " << amount;
        }
}

TEST_F(ButtonsTest, AmbientBoxesComeOnlyWhileOnAndUpToTheirKindsLimit) {
    struct Case {
        bool on0, on1;
        int32_t amount2, amount7;
    };
    const Case cases[] = {{true, true, 10, 70}, {true, false, 30, 100}, {false, true, 100, 50},
                          {false, false, 100, 100}};
    for (const Case& c : cases) {
        ButtonsList.Clear();
        EffectOn[0] = c.on0;
        EffectOn[1] = c.on1;
        EffectAmount[2] = c.amount2;
        EffectAmount[7] = c.amount7;
        for (int t = 0; t < 4000; ++t) ProcessButtons();
        EXPECT_EQ(CountKind(0), c.on0 ? AllowedButtons(2) : 0) << c.amount2;
        EXPECT_EQ(CountKind(1), c.on1 ? AllowedButtons(7) : 0) << c.amount7;
        EXPECT_EQ(BoxCount[0], CountKind(0));
        EXPECT_EQ(BoxCount[1], CountKind(1));
    }
}

TEST_F(ButtonsTest, TrimBurstsOnlyTheExtraBoxesOfItsKindInListOrder) {
    struct Case {
        int32_t item, amount;
    };
    for (const Case& c : {Case{2, 100}, Case{7, 100}, Case{2, 10}, Case{7, 50}}) {
        ButtonsList.Clear();
        const int32_t kind = c.item == 2 ? 0 : 1;
        // Seven of the kind with three of the other among them.
        std::vector<TButtonBox*> own, other;
        for (int i = 0; i < 10; ++i) {
            const bool mine = i % 3 != 1;
            TButtonBox* b = BoxAt(mine ? kind : 1 - kind, 40 + 70 * i, 200);
            (mine ? own : other).push_back(b);
        }
        ASSERT_EQ(own.size(), 7u);
        EffectAmount[c.item] = c.amount;
        TrimButtons(c.item);
        const size_t keep = size_t(AllowedButtons(c.item));
        for (size_t i = 0; i < own.size(); ++i)
            EXPECT_EQ(own[i]->BurstTimer, i < keep ? 0 : 1) << "item " << c.item << " box " << i;
        for (const TButtonBox* b : other) EXPECT_EQ(b->BurstTimer, 0);
    }
}

TEST_F(ButtonsTest, AShapeSlowerThanThreeTenthsTurnsOneWayAFasterOneTheOther) {
    struct Case {
        double vx, vy, turn;
    };
    const Case cases[] = {{0, 0, -0.3}, {0.1, 0, -0.2}, {0, -0.3, 0}, {0.6, 0.8, 0.7},
                          {-3, 4, 4.7}};
    for (const Case& c : cases) {
        TButtonBox b(0, 400, 200, 0, 0, 0);
        b.VX = c.vx;
        b.VY = c.vy;
        b.Angle = 100;
        b.Step();
        EXPECT_NEAR(b.Angle - 100, c.turn, 1e-12) << c.vx << "," << c.vy;
        // It keeps its speed forever.
        EXPECT_EQ(b.VX, c.vx);
        EXPECT_EQ(b.VY, c.vy);
    }
}

TEST_F(ButtonsTest, ALeafTileSlowsByFourPercentAndTurnsWithItsSpeed) {
    TButtonBox b(1, 400, 200, 0, 0, 1);
    b.VX = 3;
    b.VY = -4;
    b.Angle = 10;
    for (int t = 1; t <= 50; ++t) {
        b.Step();
        EXPECT_NEAR(b.VX, 3 * std::pow(0.96, t), 1e-12);
        EXPECT_NEAR(b.VY, -4 * std::pow(0.96, t), 1e-12);
    }
    EXPECT_NEAR(b.X, 400 + 3 * (1 - std::pow(0.96, 50)) / 0.04, 1e-9);
    // Each tick it turns by a sixth of its new speed.
    double angle = 10;
    for (int t = 1; t <= 50; ++t) angle += 5 * std::pow(0.96, t) / 6;
    EXPECT_NEAR(b.Angle, angle, 1e-9);
}

TEST_F(ButtonsTest, EdgesPutTheBoxOnTheEdgeWithVelocityInwardAtFullSpeed) {
    struct Case {
        double x, y, vx, vy, wantX, wantY, wantVX, wantVY;
    };
    const Case cases[] = {
        {2, 200, -5, 1, 0, 201, 5, 1},      {797, 200, 5, -1, 800, 199, -5, -1},
        {400, 1, 2, -3, 402, 0, 2, 3},      {400, 448, -2, 3, 398, 450, -2, -3},
        {1, 449, -4, 4, 0, 450, 4, -4},     {800, 0, 0, 0, 800, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TButtonBox b(0, c.x, c.y, 0, 0, 0);
        b.VX = c.vx;
        b.VY = c.vy;
        b.Step();
        EXPECT_EQ(b.X, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(b.Y, c.wantY) << c.x << "," << c.y;
        EXPECT_EQ(b.VX, c.wantVX) << c.x << "," << c.y;
        EXPECT_EQ(b.VY, c.wantVY) << c.x << "," << c.y;
    }
}

TEST_F(ButtonsTest, BurstThrowsItsOwnLookOnceAndASecondBurstDoesNothing) {
    TButtonBox* b = BoxAt(0, 300, 200);
    b->Shape = ShapeStar;
    b->Alpha = 0.5;
    b->Burst();
    EXPECT_EQ(b->BurstTimer, 1);
    const int thrown = ParticlesList.Count();
    EXPECT_TRUE(thrown >= 5 && thrown <= 24) << thrown;
    for (const TParticle* p : ParticlesList) {
        EXPECT_EQ(p->Shape, ShapeStar);
        EXPECT_EQ(p->X, 300);
        EXPECT_EQ(p->Y, 200);
        EXPECT_TRUE(std::fabs(p->VX) <= 5 && std::fabs(p->VY) <= 5);
        EXPECT_EQ(p->ColorR, 0.25);
        EXPECT_EQ(p->ColorG, 0.5);
        EXPECT_EQ(p->ColorB, 0.75);
        EXPECT_TRUE(p->Alpha > 0.9 && p->Alpha <= 1);
        EXPECT_TRUE(p->Size >= 5 && p->Size < 25);
        EXPECT_EQ(p->Texture, -1);
        EXPECT_EQ(p->Cell, -1);
        EXPECT_FALSE(p->LeavesField);
    }
    EXPECT_EQ(ClaimCalls, (std::vector<ClaimCall>{{b, TLeaving::Bursting}}));

    RandomSeed(5);
    b->Burst();
    EXPECT_EQ(b->BurstTimer, 1);
    EXPECT_EQ(ParticlesList.Count(), thrown);
    EXPECT_EQ(ClaimCalls.size(), 1u);
    const double next = Random();
    RandomSeed(5);
    EXPECT_EQ(next, Random()) << "a second burst drew a number";

    // A leaf tile throws leaves.
    TButtonBox* leaf = BoxAt(1, 100, 100);
    const int before = ParticlesList.Count();
    leaf->Burst();
    for (int i = before; i < ParticlesList.Count(); ++i)
        EXPECT_EQ(ParticlesList.Item(i)->Texture, leaf->Texture);
}

TEST_F(ButtonsTest, ABurstBoxShrinksAndIsFreedFortyTicksLater) {
    TButtonBox* b = BoxAt(0, 300, 200);
    BoxAt(0, 500, 200);
    b->Burst();
    ClaimCalls.clear();
    for (int t = 1; t < 40; ++t) {
        ProcessButtons();
        ASSERT_EQ(ButtonsList.Count(), 2) << t;
        EXPECT_EQ(b->BurstTimer, t + 1);
    }
    EXPECT_TRUE(ClaimCalls.empty());
    ProcessButtons();
    ASSERT_EQ(ButtonsList.Count(), 1);
    EXPECT_NE(ButtonsList.Item(0), b);
    // Freed by the pass: every holder was told first.
    EXPECT_EQ(ClaimCalls, (std::vector<ClaimCall>{{b, TLeaving::Freed}}));
    EXPECT_EQ(BoxCount[0], 2);  // the dying box was counted
    ProcessButtons();
    EXPECT_EQ(BoxCount[0], 1);
}

TEST_F(ButtonsTest, EveryWayOutOfTheListTellsTheHoldersFirst) {
    // Cleared by the switch-off once both box switches are off: each bursts,
    // then leaves.
    TButtonBox* a = BoxAt(0, 100, 100);
    TButtonBox* b = BoxAt(1, 200, 100);
    EffectOn[0] = EffectOn[1] = false;
    SwitchOffButtons(7);
    EXPECT_EQ(ButtonsList.Count(), 0);
    EXPECT_EQ(ClaimCalls, (std::vector<ClaimCall>{{b, TLeaving::Bursting}, {a, TLeaving::Freed}, {b, TLeaving::Freed}}));

    // Trimmed: burst now, freed by the pass 40 ticks later.
    ClaimCalls.clear();
    EffectAmount[2] = 10;
    TButtonBox* c = BoxAt(0, 100, 100);
    TrimButtons(2);
    EXPECT_EQ(ClaimCalls, (std::vector<ClaimCall>{{c, TLeaving::Bursting}}));
    for (int t = 0; t < 40; ++t) ProcessButtons();
    EXPECT_EQ(ButtonsList.Count(), 0);
    EXPECT_EQ(ClaimCalls.back(), (ClaimCall{c, TLeaving::Freed}));

    // The world put back in its start state frees the box as a box goes,
    // whether or not its holders went first, and does nothing else.
    ClaimCalls.clear();
    TButtonBox* d = BoxAt(1, 100, 100);
    ResetWorld(ClientWidth, ClientHeight);
    EXPECT_EQ(ClaimCalls, (std::vector<ClaimCall>{{d, TLeaving::Freed}}));
    EXPECT_TRUE(WorldIsEmpty());
}

TEST_F(ButtonsTest, TheHeldRightButtonBurstsBoxesOfBothKindsUnderThePointer) {
    TButtonBox* shape = BoxAt(0, 100, 100);
    TButtonBox* leaf = BoxAt(1, 300, 100);
    PointAt(100, 100);
    shape->Step();
    leaf->Step();
    EXPECT_TRUE(shape->UnderCursor);
    EXPECT_EQ(shape->BurstTimer, 0);  // not without the button
    RightDown = true;
    for (TButtonBox* b : {shape, leaf}) {
        PointAt(b->X + 20, b->Y - 20);  // on the corner
        b->Step();
        EXPECT_EQ(b->BurstTimer, 2);  // burst, then counted in the same step
    }
}

TEST_F(ButtonsTest, TheRightButtonSweepingOverARowBurstsEachBoxAsItIsReached) {
    // Five boxes along y 200 at x 100, 250, ..., 700; the pointer is moved
    // 4 units a tick from x 20 with the right button held.
    std::vector<TButtonBox*> row;
    for (int i = 0; i < 5; ++i) row.push_back(BoxAt(i % 2, 100 + 150 * i, 200));
    Input.Move(10, -100);  // (20, 200)
    Tick();
    ASSERT_EQ(MouseX, 20);
    ASSERT_EQ(MouseY, 200);
    // A burst box is freed once it has shrunk, long before the sweep ends:
    // what became of each is read from the calls that survive it.
    std::vector<bool> burst(row.size()), freed(row.size());
    const auto note = [&] {
        for (const ClaimCall& c : ClaimCalls)
            for (size_t i = 0; i < row.size(); ++i)
                if (c.box == row[i] && !freed[i]) (c.why == TLeaving::Freed ? freed : burst)[i] = true;
        ClaimCalls.clear();
    };
    Input.Button(1, true);
    Tick();
    note();
    for (int t = 0; t < 200; ++t) {
        Input.Move(2, 0);
        Tick();
        note();
        // A box has burst exactly when the pointer has been over it while
        // the button was held: it lags the pointer by one tick.
        const double seenX = MouseX - 4;
        for (size_t i = 0; i < row.size(); ++i) {
            const bool reached = seenX >= 100 + 150 * double(i) - 20;
            EXPECT_EQ(burst[i], reached) << i << " at " << seenX;
            if (!freed[i]) {
                EXPECT_EQ(row[i]->BurstTimer > 0, reached) << i << " at " << seenX;
            }
        }
        if (MouseX >= 700) break;
    }
    Tick(2);
    note();
    for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_TRUE(burst[i]) << i;
        if (!freed[i]) {
            EXPECT_GT(row[i]->BurstTimer, 0) << i;
        }
    }
    // The first boxes have shrunk away by now.
    EXPECT_TRUE(freed[0]);
}

TEST_F(ButtonsTest, ALeftPressPicksUpOnlyTheEarliestLeafTileUnderThePointer) {
    TButtonBox* shape = BoxAt(0, 200, 200);
    TButtonBox* first = BoxAt(1, 210, 200);
    TButtonBox* second = BoxAt(1, 200, 210);
    TButtonBox* apart = BoxAt(1, 600, 200);
    PointAt(205, 205);
    LeftDown = LeftPressed = true;
    ProcessButtons();
    EXPECT_FALSE(shape->Dragged);
    EXPECT_TRUE(first->Dragged);
    EXPECT_FALSE(second->Dragged);
    EXPECT_FALSE(apart->Dragged);
    EXPECT_TRUE(BoxDragged);
    EXPECT_FALSE(LeftPressed);  // used up

    // Held on: no other box is picked up by a later press either.
    LeftPressed = true;
    PointAt(600, 200);
    ProcessButtons();
    EXPECT_FALSE(apart->Dragged);
    EXPECT_TRUE(LeftPressed);
}

TEST_F(ButtonsTest, APressOverAShapeOrAfterTheClickPicksUpNothing) {
    TButtonBox* shape = BoxAt(0, 200, 200);
    TButtonBox* leaf = BoxAt(1, 400, 200);
    LeftDown = LeftPressed = true;
    PointAt(200, 200);
    ProcessButtons();
    EXPECT_FALSE(shape->Dragged);
    EXPECT_FALSE(BoxDragged);
    EXPECT_TRUE(LeftPressed);
    // The button held onto a tile without a fresh press.
    LeftPressed = false;
    PointAt(400, 200);
    ProcessButtons();
    EXPECT_FALSE(leaf->Dragged);
    EXPECT_FALSE(BoxDragged);
}

TEST_F(ButtonsTest, ADraggedTileFollowsThePointerAndIsThrownWithAFifthOfItsMove) {
    TButtonBox* b = BoxAt(1, 400, 200);
    b->VX = 1;
    b->VY = 1;
    PointAt(400, 200);
    LeftDown = LeftPressed = true;
    b->Step();
    ASSERT_TRUE(b->Dragged);
    // X + VX, then + MouseDX - 0.96 VX.
    EXPECT_NEAR(b->X, 400 + 1 - 0.96, 1e-12);
    EXPECT_EQ(b->VX, 0);
    EXPECT_EQ(b->VY, 0);

    // Each step: X + VX, then + MouseDX - 0.96 VX; so the tile keeps up with
    // the pointer but for a twenty-fifth of its own velocity.
    const std::pair<double, double> moves[] = {{10, -4}, {-6, 8}, {20, 0}};
    for (const auto& [dx, dy] : moves) {
        const double x = b->X, y = b->Y, vx = b->VX, vy = b->VY;
        MouseDX = dx;
        MouseDY = dy;
        PointAt(MouseX + dx, MouseY - dy);
        b->Step();
        EXPECT_NEAR(b->X, x + dx + 0.04 * vx, 1e-9);
        EXPECT_NEAR(b->Y, y - dy + 0.04 * vy, 1e-9);
        EXPECT_NEAR(b->VX, 0.2 * dx, 1e-12);
        EXPECT_NEAR(b->VY, -0.2 * dy, 1e-12);
        EXPECT_TRUE(b->Dragged && BoxDragged);
    }
    // Released: dropped where it is, moving with a fifth of the last move
    // and slowing by 4 % a tick.
    LeftDown = false;
    MouseDX = 20;
    MouseDY = -10;
    b->Step();
    EXPECT_FALSE(b->Dragged);
    EXPECT_FALSE(BoxDragged);
    EXPECT_EQ(b->VX, 4);
    EXPECT_EQ(b->VY, 2);
    const double x = b->X, y = b->Y;
    b->Step();
    EXPECT_NEAR(b->X, x + 4, 1e-12);
    EXPECT_NEAR(b->Y, y + 2, 1e-12);
    EXPECT_NEAR(b->VX, 4 * 0.96, 1e-12);
    EXPECT_NEAR(b->VY, 2 * 0.96, 1e-12);
}

TEST_F(ButtonsTest, NoToolPaintsWhileABoxIsDragged) {
    for (int32_t tool : {1, 2, 7, 8, 10}) {
        ResetWorld(ClientWidth, ClientHeight);
        TButtonBox* b = BoxAt(1, 400, 200, 60);
        CurrentTool = tool;
        Input.Move(200, -100);  // (400, 200)
        Tick();
        Input.Button(0, true);
        Tick(2);
        ASSERT_TRUE(b->Dragged) << tool;
        // The particle tool ran before the press was used up.
        ParticlesList.Clear();
        for (int t = 0; t < 200; ++t) {
            Input.Move(t % 20 < 10 ? 2 : -2, 0);
            Tick();
        }
        EXPECT_EQ(ButtonsList.Count(), 1) << tool;
        EXPECT_EQ(PestkiList.Count(), 0) << tool;
        EXPECT_EQ(RybkiList.Count(), 0) << tool;
        EXPECT_EQ(ParticlesList.Count(), 0) << tool;
        // Let go (seen by the boxes a tick later), and the tool paints again.
        Input.Button(0, false);
        Tick(2);
        EXPECT_FALSE(BoxDragged);
        Input.Button(0, true);
        Input.Move(100, 0);  // off the tile, so the press paints
        Tick(200);
        const int painted = ButtonsList.Count() - 1 + PestkiList.Count() + RybkiList.Count() +
                            ParticlesList.Count();
        EXPECT_GT(painted, 0) << tool;
        Input.Button(0, false);
        Tick();
    }
}

TEST_F(ButtonsTest, FreeingTheDraggedBoxLetsGoOfTheDrag) {
    // By the pass, after its burst; by the panel; by the world reset, last,
    // as it puts back everything this test set up.
    for (int way : {0, 2, 1}) {
        ButtonsList.Clear(&TButtonBox::Leave);
        TButtonBox* b = BoxAt(1, 400, 200);
        BoxAt(1, 100, 100);
        PointAt(400, 200);
        LeftDown = LeftPressed = true;
        ProcessButtons();
        ASSERT_TRUE(b->Dragged && BoxDragged);
        if (way == 0) {
            b->Burst();
            for (int t = 0; t < 40; ++t) {
                ASSERT_TRUE(BoxDragged) << t;  // a bursting box is still held
                ProcessButtons();
            }
            EXPECT_EQ(ButtonsList.Count(), 1);
        } else if (way == 1) {
            ResetWorld(ClientWidth, ClientHeight);
        } else {
            EffectOn[1] = true;
            SwitchOffButtons(2);
            EXPECT_TRUE(BoxDragged);  // the other kind's switch, list kept
            EffectOn[1] = false;
            SwitchOffButtons(7);
            EXPECT_EQ(ButtonsList.Count(), 0);
        }
        EXPECT_FALSE(BoxDragged) << way;
        // Another tile can be picked up now.
        TButtonBox* c = BoxAt(1, 400, 200);
        PointAt(400, 200);
        LeftDown = LeftPressed = true;
        ProcessButtons();
        EXPECT_TRUE(c->Dragged) << way;
    }
}

TEST_F(ButtonsTest, SwitchingOffBurstsTheKindAndClearsTheListOnceBothAreOff) {
    EffectOn[0] = EffectOn[1] = true;
    std::vector<TButtonBox*> boxes;
    for (int i = 0; i < 6; ++i) boxes.push_back(BoxAt(i % 2, 50 + 100 * i, 100));
    // Right click on item 2 (x 165), then on item 7 (x 495).
    PointAt(165, 426);
    RightPressed = RightDown = true;
    UpdatePanel();
    ApplyToKinds(ApplyPanelActions());
    EXPECT_FALSE(EffectOn[0]);
    ASSERT_EQ(ButtonsList.Count(), 6);
    for (const TButtonBox* b : boxes) EXPECT_EQ(b->BurstTimer, b->Kind == 0 ? 1 : 0);
    PointAt(495, 426);
    UpdatePanel();
    ApplyToKinds(ApplyPanelActions());
    EXPECT_FALSE(EffectOn[1]);
    EXPECT_EQ(ButtonsList.Count(), 0);
    EXPECT_EQ(ClaimCalls.size(), 6u + 6u);  // three and three bursts, six freed
}

TEST_F(ButtonsTest, ThePanelsMinusOptionTrimsTheItemsKind) {
    for (int i = 0; i < 4; ++i) BoxAt(0, 50 + 100 * i, 100);
    for (int i = 0; i < 4; ++i) BoxAt(1, 50 + 100 * i, 300);
    EffectAmount[7] = 60;  // 3; one minus makes 50, 2
    // Left click on item 7, then on the minus option under it.
    for (const auto& [x, y] : {std::pair{495.0, 426.0}, std::pair{33.0, 381.0}}) {
        PointAt(x, y);
        LeftPressed = LeftDown = true;
        UpdatePanel();
        ApplyToKinds(ApplyPanelActions());
        LeftPressed = LeftDown = false;
    }
    ASSERT_EQ(EffectAmount[7], 50);
    for (int i = 0; i < 8; ++i) {
        const TButtonBox* b = ButtonsList.Item(i);
        EXPECT_EQ(b->BurstTimer, b->Kind == 1 && i >= 6 ? 1 : 0) << i;
    }
}

TEST_F(ButtonsTest, TheBoxToolsPaintAtThePointerWithAFifthOfItsMove) {
    for (int32_t tool : {2, 7}) {
        ButtonsList.Clear();
        LeftDown = true;
        CurrentTool = tool;
        PointAt(400, 200);
        MouseDX = 5;
        MouseDY = -5;
        int made = 0;
        for (int t = 0; t < 4000; ++t) {
            ProcessButtons();
            if (ButtonsList.Count() == 0) continue;
            ++made;
            const TButtonBox* b = ButtonsList.Item(0);
            EXPECT_EQ(b->Kind, tool == 2 ? 0 : 1);
            EXPECT_EQ(b->Texture < 0, tool == 2);
            EXPECT_TRUE(std::fabs(b->X - 400) <= 10 && std::fabs(b->Y - 200) <= 10);
            if (tool == 2) {
                EXPECT_TRUE(b->VX >= 0.5 && b->VX < 1.5) << b->VX;
                EXPECT_TRUE(b->VY >= 0.5 && b->VY < 1.5) << b->VY;
            } else {
                EXPECT_TRUE(std::fabs(b->VX) <= 0.5 && std::fabs(b->VY) <= 0.5);
            }
            ButtonsList.Clear();
        }
        // One tick in eight: 500 expected, sd about 21.
        EXPECT_GT(made, 400) << tool;
        EXPECT_LT(made, 600) << tool;
    }
}

}  // namespace
