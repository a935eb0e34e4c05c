/*
 * Checks the control panel by feeding it pointer and button state and comparing what it leaves in
 * PanelState and in the globals for tool, switches, amounts and colour. Most tests fix the
 * geometry by hand, because hover, click flags and the hiding zone depend on the slide, the open
 * item and the pointer together. Clicks then go through a second step that turns the click flags
 * into changes. The last fixture drives the same panel through real input and whole ticks, where a
 * move or press takes a tick to arrive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "panel/ControlPanel.h"
#include "core/Items.h"
#include "core/Host.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/Kinds.h"
#include "tests/support/WorldFixture.h"

namespace {

// Pure logic: the pointer globals are set by hand and the panel's two steps
// run as a process tick runs them (the playfield is 800 x 450).
class PanelTest : public WorldTest {
protected:
    // UpdatePanel must come first: it works out the hovered cell and the click flags that the
    // action step relies on. What the action step returns is handed straight to ApplyToKinds.
    void PanelTick() {
        UpdatePanel();
        ApplyToKinds(ApplyPanelActions());
    }
    void PointAt(double x, double y) {
        MouseX = x;
        MouseY = y;
    }
    // One press edge over (x, y), then the button is let go.
    void LeftClickAt(double x, double y) {
        PointAt(x, y);
        // Pressed is the edge and Down the held state, so a real click sets both. Both are cleared
        // after the tick, or the next PanelTick would count as another click.
        LeftPressed = LeftDown = true;
        PanelTick();
        LeftPressed = LeftDown = false;
    }
    void RightClickAt(double x, double y) {
        PointAt(x, y);
        RightPressed = RightDown = true;
        PanelTick();
        RightPressed = RightDown = false;
    }
    // Cells are 66 wide and this is the centre of one: item 0 is at 33, item 10 at 693. Options
    // share the same columns, so it serves both rows.
    static double ItemX(int32_t i) { return 66.0 * i + 33; }
    static constexpr double ItemRowY = 426;    // 450 - 24
    static constexpr double OptionRowY = 381;  // 450 - 69

    void OpenItem(int32_t item) { LeftClickAt(ItemX(item), ItemRowY); }
    // Lands only if the current item has an option row, so call OpenItem first.
    void ClickOption(int32_t option) { LeftClickAt(ItemX(option), OptionRowY); }
};

// An item of -1 means nothing is hovered.
struct HoverCase {
    double x, y, slide;
    int32_t item;
};

// At slide 0 the row starts at y 405, and the slide is added to that: 445 at slide 40. Cell
// borders lie half a unit before each multiple of 66, so 65.5 is already item 1 and 791.5 is past
// item 11.
TEST_F(PanelTest, ItemRowHoverBand) {
    const std::vector<HoverCase> cases = {
        {33, 450, 0, 0},      {0, 405, 0, 0},        {33, 404.9, 0, -1},
        {65.4, 430, 0, 0},    {65.5, 430, 0, 1},     {197.5, 430, 0, 3},
        {791.4, 430, 0, 11},  {791.5, 430, 0, -1},   {800, 450, 0, -1},
        {33, 444.9, 40, -1},  {33, 445, 40, 0},      {726, 440, 20, 11},
    };
    for (const HoverCase& c : cases) {
        // Hover is judged by the slide as it stood before the tick eases it. Eased first, 40 would
        // become about 34.3, the row would start near 439.3, and y 444.9 would wrongly hit.
        PanelState.PanelSlide = c.slide;
        PointAt(c.x, c.y);
        UpdatePanel();
        EXPECT_EQ(PanelState.HoveredItem, c.item) << "x " << c.x << " y " << c.y << " slide " << c.slide;
        EXPECT_EQ(PanelState.HoveredOption, -1);
    }
}

struct OptionHoverCase {
    int32_t openItem;
    double x, y;
    int32_t option;
};

// The option row fills y 360 up to 405, where the item row takes over. Its width follows the open
// item: item 2 has two options and ends at 131.5, item 11 has eight, and items 0 and 8 have none.
TEST_F(PanelTest, OptionRowHoverBand) {
    const std::vector<OptionHoverCase> cases = {
        {2, 33, 360, 0},     {2, 99, 404.9, 1},  {2, 131.4, 380, 1}, {2, 131.5, 380, -1},
        {2, 33, 359.9, -1},  {2, 33, 405, -1},   {11, 527, 380, 7},  {11, 530, 380, -1},
        {0, 33, 380, -1},    {8, 33, 380, -1},   {1, 99, 370, 1},
    };
    for (const OptionHoverCase& c : cases) {
        PanelState.OpenItem = c.openItem;
        PointAt(c.x, c.y);
        UpdatePanel();
        EXPECT_EQ(PanelState.HoveredOption, c.option) << "item " << c.openItem << " x " << c.x << " y " << c.y;
    }
}

struct ClickCase {
    double y;
    bool left, right;
    bool leftClick, rightClick;
};

// A press counts only with a cell under the pointer, and left and right are independent, so both
// flags may be set in one tick.
TEST_F(PanelTest, ClickFlagsOnlyOverAnItemOrOption) {
    const std::vector<ClickCase> cases = {
        {ItemRowY, true, false, true, false},   {ItemRowY, false, true, false, true},
        {OptionRowY, true, true, true, true},   {300, true, true, false, false},
        {ItemRowY, false, false, false, false},
    };
    for (const ClickCase& c : cases) {
        ResetPanelState();
        // Item 2 has an option row, without which the case at OptionRowY would hover nothing.
        PanelState.OpenItem = 2;
        PointAt(ItemX(1), c.y);
        LeftPressed = c.left;
        RightPressed = c.right;
        UpdatePanel();
        EXPECT_EQ(PanelState.PanelLeftClick, c.leftClick) << "y " << c.y;
        EXPECT_EQ(PanelState.PanelRightClick, c.rightClick) << "y " << c.y;
    }
}

struct ZoneCase {
    double slide;
    int32_t openItem;
    double y;
    bool inZone;
};

// The zone starts at 450 - height + slide - 10. With height 50 that is 430 at slide 40 and 390 at
// slide 0; with item 2's height of 80 it is 360.
TEST_F(PanelTest, ZoneReachesTenUnitsBelowThePanel) {
    const std::vector<ZoneCase> cases = {
        {40, 0, 430, true}, {40, 0, 429.9, false}, {0, 0, 390, true},
        {0, 0, 389.9, false}, {0, 2, 360, true},   {0, 2, 359.9, false},
    };
    for (const ZoneCase& c : cases) {
        ResetPanelState();
        PanelState.PanelSlide = c.slide;
        // Only the open item is set here; UpdatePanel has to derive the height from it before it
        // tests the zone.
        PanelState.OpenItem = c.openItem;
        PointAt(400, c.y);
        UpdatePanel();
        EXPECT_EQ(PointerOverPanel, c.inZone) << "slide " << c.slide << " y " << c.y;
        // Closed, the panel keeps 10 units in view. After a reset no hide delay is running, so a
        // pointer outside sends it away in the first update.
        EXPECT_EQ(PanelState.PanelSlideTarget, c.inZone ? 0 : PanelState.PanelHeight - 10);
    }
}

// Entering the zone arms the delay at 100. The next 100 updates outside only count it down, and
// the one after that moves the target.
TEST_F(PanelTest, HidesAHundredTicksAfterThePointerLeaves) {
    PointAt(400, 440);
    UpdatePanel();
    ASSERT_TRUE(PointerOverPanel);
    ASSERT_EQ(PanelState.PanelHideDelay, 100);

    PointAt(400, 200);
    for (int tick = 1; tick <= 100; ++tick) {
        UpdatePanel();
        ASSERT_EQ(PanelState.PanelSlideTarget, 0) << "tick " << tick;
        ASSERT_FALSE(PointerOverPanel);
    }
    EXPECT_EQ(PanelState.PanelHideDelay, 0);
    UpdatePanel();
    EXPECT_EQ(PanelState.PanelSlideTarget, 40);
}

// Each update sets slide = (slide * n + target) / (n + 1). Closing from 0 towards 40 with n = 40
// gives 40/41; opening towards 0 with n = 6 leaves 6/7 of the slide.
TEST_F(PanelTest, SlidesUpSlowlyAndDownQuickly) {
    PointAt(400, 200);
    UpdatePanel();
    EXPECT_DOUBLE_EQ(PanelState.PanelSlide, 40.0 / 41);  // closing: n = 40
    for (int i = 0; i < 2000; ++i) UpdatePanel();
    EXPECT_NEAR(PanelState.PanelSlide, 40, 1e-6);
    const double hidden = PanelState.PanelSlide;

    PointAt(400, 440);
    UpdatePanel();
    EXPECT_DOUBLE_EQ(PanelState.PanelSlide, hidden * 6 / 7);  // opening: n = 6
}

struct HeldCase {
    bool left, right, wasOver;
    bool over;
    double target;
};

// A drag that began in the playfield must not pull the panel out. While either button is down, the
// over flag, the target and the delay all stay as they were.
TEST_F(PanelTest, ButtonHeldInTheZoneChangesNothing) {
    const std::vector<HeldCase> cases = {
        {false, false, false, true, 0}, {true, false, false, false, 40},
        {false, true, false, false, 40}, {true, true, true, true, 40},
    };
    for (const HeldCase& c : cases) {
        ResetPanelState();
        PanelState.PanelSlide = PanelState.PanelSlideTarget = 40;
        PointerOverPanel = c.wasOver;
        PointAt(400, 440);
        LeftDown = c.left;
        RightDown = c.right;
        UpdatePanel();
        EXPECT_EQ(PointerOverPanel, c.over) << c.left << c.right << c.wasOver;
        EXPECT_EQ(PanelState.PanelSlideTarget, c.target) << c.left << c.right << c.wasOver;
        // The delay is armed only on the tick the pointer enters, not while it stays inside.
        EXPECT_EQ(PanelState.PanelHideDelay, c.over && !c.wasOver ? 100 : 0);
    }
    // The last case left the pointer marked as over with the target still at 40; letting go is
    // enough to open the panel.
    LeftDown = RightDown = false;
    UpdatePanel();
    EXPECT_TRUE(PointerOverPanel);
    EXPECT_EQ(PanelState.PanelSlideTarget, 0);
}

struct SelectCase {
    int32_t item;
    int32_t tool;
    int32_t height;
};

// Item 11 opens its row but is no tool, so the tool stays at the 5 set beforehand. Items 0 and 8
// are tools without a row and keep the height at 50.
TEST_F(PanelTest, LeftClickSelectsTheToolAndOpensItsRow) {
    const std::vector<SelectCase> cases = {
        {0, 0, 50}, {1, 1, 80},  {2, 2, 80},  {3, 3, 80}, {7, 7, 80},
        {8, 8, 50}, {9, 9, 80},  {10, 10, 80}, {11, 5, 80},
    };
    for (const SelectCase& c : cases) {
        ResetPanelState();
        CurrentTool = 5;
        PanelState.OpenItem = 5;
        OpenItem(c.item);
        EXPECT_EQ(CurrentTool, c.tool) << "item " << c.item;
        EXPECT_EQ(PanelState.OpenItem, c.item);
        EXPECT_EQ(PanelState.OptionRowShown, c.height == 80);
        EXPECT_EQ(PanelState.PanelHeight, c.height);
    }
}

TEST_F(PanelTest, RightClickSelectsNothing) {
    CurrentTool = 4;
    PanelState.OpenItem = 4;
    RightClickAt(ItemX(10), ItemRowY);
    EXPECT_EQ(CurrentTool, 4);
    EXPECT_EQ(PanelState.OpenItem, 4);
}

TEST_F(PanelTest, RightClickFlipsTheItemsSwitch) {
    // item -> EffectOn index, -1 = the item has no switch
    const int32_t switchOf[12] = {-1, -1, 0, 2, 3, 4, 5, 1, -1, 6, 7, -1};
    for (int32_t item = 0; item < 12; ++item) {
        // Starting afresh for each item means exactly one switch may be on after the click.
        ResetWorld(ClientWidth, ClientHeight);
        RightClickAt(ItemX(item), ItemRowY);
        for (int32_t s = 0; s < 10; ++s)
            EXPECT_EQ(EffectOn[s], s == switchOf[item]) << "item " << item << " switch " << s;
        for (int32_t i = 0; i < 12; ++i)
            EXPECT_EQ(PanelState.ItemOn[i], switchOf[item] >= 0 && i == item) << "item " << item;
        RightClickAt(ItemX(item), ItemRowY);
        for (int32_t s = 0; s < 10; ++s) EXPECT_FALSE(EffectOn[s]) << "item " << item;
        EXPECT_FALSE(PanelState.ItemOn[item]);
    }
}

// Switches 7 and 1 light items 10 and 7. Switch 8 belongs to an option of item 1, so it lights no
// item.
TEST_F(PanelTest, ItemOnFollowsTheSwitchesEveryTick) {
    EffectOn[7] = true;
    EffectOn[1] = true;
    EffectOn[8] = true;
    PointAt(400, 100);
    PanelTick();
    const std::array<bool, 12> expected = {false, false, false, false, false, false,
                                           false, true,  false, false, true,  false};
    EXPECT_EQ(PanelState.ItemOn, expected);
}

TEST_F(PanelTest, EveryAmountIsTheItemsOwn) {
    for (int32_t item = 0; item < 12; ++item) {
        const bool hasAmount = ItemRules[item].HasAmount;
        // Two tables must agree here: an item has an amount exactly when its first option cell is
        // 9.
        EXPECT_EQ(hasAmount, PanelItems[item].OptionCells[0] == 9) << "item " << item;
        // Every item with an amount is a tool: its minus and plus change the
        // amount of the tool it has just made current.
        if (hasAmount) {
            EXPECT_TRUE(ItemRules[item].Selectable) << "item " << item;
        }
    }
}

struct AmountCase {
    int32_t start;
    int32_t option;  // 0 minus, 1 plus
    int32_t clicks;
    int32_t expected;
};

// A click steps by 10 and the result is clamped, not refused: 1995 + 10 gives 2000, and three
// steps down from 20 stop at 10.
TEST_F(PanelTest, AmountsStayWithinTenAndTwoThousand) {
    const std::vector<AmountCase> cases = {
        {100, 0, 1, 90},  {10, 0, 1, 10},     {20, 0, 3, 10},      {100, 1, 1, 110},
        {2000, 1, 1, 2000}, {1990, 1, 2, 2000}, {1995, 1, 1, 2000},
    };
    for (int32_t item : {2, 3, 4, 5, 6, 7, 9, 10}) {
        for (const AmountCase& c : cases) {
            ResetWorld(ClientWidth, ClientHeight);
            OpenItem(item);
            EffectAmount[item] = c.start;
            for (int i = 0; i < c.clicks; ++i) ClickOption(c.option);
            EXPECT_EQ(EffectAmount[item], c.expected) << "item " << item << " from " << c.start;
            for (int32_t other = 0; other < 11; ++other)
                if (other != item) {
                EXPECT_EQ(EffectAmount[other], 100) << "item " << item;
            }
        }
    }
}

// These items show no option row, so both clicks fall below the panel and must do nothing.
TEST_F(PanelTest, ItemsWithoutAmountsChangeNoneFromTheirRow) {
    for (int32_t item : {0, 8}) {
        ResetWorld(ClientWidth, ClientHeight);
        OpenItem(item);
        ClickOption(0);
        ClickOption(1);
        for (int32_t a : EffectAmount) EXPECT_EQ(a, 100) << "item " << item;
        for (bool on : EffectOn) EXPECT_FALSE(on) << "item " << item;
    }
}

// The order is crossed: option 0 flips switch 9 and option 1 flips switch 8. Neither turns the
// other off.
TEST_F(PanelTest, WeatherOptionsFlipSnowAndRain) {
    OpenItem(1);
    ClickOption(0);
    EXPECT_TRUE(EffectOn[9]);
    EXPECT_FALSE(EffectOn[8]);
    EXPECT_TRUE(PanelState.OptionOn[1][0]);
    EXPECT_FALSE(PanelState.OptionOn[1][1]);
    ClickOption(1);
    EXPECT_TRUE(EffectOn[8]);
    EXPECT_TRUE(PanelState.OptionOn[1][1]);
    ClickOption(0);
    EXPECT_FALSE(EffectOn[9]);
    EXPECT_FALSE(PanelState.OptionOn[1][0]);
    EXPECT_TRUE(EffectOn[8]);
}

TEST_F(PanelTest, PresetColoursSetTheTopAndADarkerBottom) {
    const float listedPresets[7][3] = {{1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.1f, 0.4f, 0.7f},
                                       {0.2f, 0.7f, 0.2f}, {0.9f, 0.8f, 0.4f}, {0.9f, 0.3f, 0.4f},
                                       {0.5f, 0.2f, 0.8f}};
    for (int32_t option = 1; option <= 7; ++option) {
        // Clicking the item again leaves its row open, so repeating this on each pass is harmless.
        OpenItem(11);
        ClickOption(option);
        const float* top = listedPresets[option - 1];
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(PaintColor[i], top[i]) << "option " << option;
            EXPECT_LE(PaintColorDark[i], top[i]) << "option " << option;
            EXPECT_GE(PaintColorDark[i], std::max(0.0f, top[i] - 0.3f)) << "option " << option;
        }
    }
    EXPECT_EQ(CurrentTool, 0);
}

// Darkening black would go below zero, so the clamp must hold for every seed tried.
TEST_F(PanelTest, BlackGivesABlackBottom) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        RandomSeed(seed);
        OpenItem(11);
        ClickOption(2);
        for (float v : PaintColor) EXPECT_EQ(v, 0.0f);
        for (float v : PaintColorDark) EXPECT_EQ(v, 0.0f);
    }
}

TEST_F(PanelTest, PaintColourIsClampedAfterTheDarkIsTaken) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN needs care of its own: it fails both v < 0 and v > 1, so a clamp built from those two
    // tests alone would let it through.
    SetPaintColor({-0.5f, 1.5f, nan});
    EXPECT_EQ(PaintColor[0], 0.0f);
    EXPECT_EQ(PaintColor[1], 1.0f);
    EXPECT_EQ(PaintColor[2], 0.0f);
    EXPECT_EQ(PaintColorDark[0], 0.0f);
    EXPECT_EQ(PaintColorDark[2], 0.0f);
    // 1.5 less at most 0.3 is still above 1.
    EXPECT_EQ(PaintColorDark[1], 1.0f);
}

// Red is the level itself; green and blue each stray up to 0.3 from it. The expected values repeat
// the draws from the same seed, so SetRandomPaintColor must draw green and blue before anything
// else.
TEST_F(PanelTest, RandomColourDrawsGreenThenBlueAndClamps) {
    auto clamp = [](double v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : float(v); };
    for (float level : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f}) {
        for (uint64_t seed = 1; seed <= 50; ++seed) {
            RandomSeed(seed);
            const double g = level + (Random() - 0.5) * 0.6;
            const double b = level + (Random() - 0.5) * 0.6;
            RandomSeed(seed);
            SetRandomPaintColor(level);
            EXPECT_EQ(PaintColor[0], level);
            EXPECT_EQ(PaintColor[1], clamp(float(g))) << "level " << level << " seed " << seed;
            EXPECT_EQ(PaintColor[2], clamp(float(b))) << "level " << level << " seed " << seed;
            for (int i = 0; i < 3; ++i) {
                EXPECT_GE(PaintColorDark[i], 0.0f);
                EXPECT_LE(PaintColorDark[i], PaintColor[i]);
            }
        }
    }
}

TEST_F(PanelTest, RandomColourOptionChangesTheBackground) {
    OpenItem(11);
    ClickOption(0);
    EXPECT_GE(PaintColor[1], std::max(0.0f, PaintColor[0] - 0.3f));
    EXPECT_LE(PaintColor[1], std::min(1.0f, PaintColor[0] + 0.3f));
    EXPECT_GE(PaintColor[2], std::max(0.0f, PaintColor[0] - 0.3f));
    EXPECT_LE(PaintColor[2], std::min(1.0f, PaintColor[0] + 0.3f));
    // An even grey of 0.5 would pass all the range checks above; this rules it out.
    EXPECT_NE(PaintColor[0], 0.5f);
}

// Through whole process ticks: one mouse count moves the pointer 2 units,
// and the panel sees a move or a press one tick after it is read.
class PanelTicksTest : public WorldTest {
protected:
    // From the start point (0, 0).
    void MoveTo(double x, double y) {
        // The y count is negated because y grows against the mouse's own direction: from (0, 0) to
        // (694, 426) is Move(347, -213). The cast drops fractions, so use even distances.
        Input.Move(int32_t((x - MouseX) / 2), int32_t((MouseY - y) / 2));
        Tick();
    }
    void Press(bool down) {
        Input.Button(0, down);
        Tick();
    }
};

TEST_F(PanelTicksTest, ClickFishThenHoldOverPlusAddsOnce) {
    MoveTo(694, 426);
    ASSERT_EQ(MouseX, 694);
    ASSERT_EQ(MouseY, 426);
    Press(true);
    // Press has only read the button; this tick lets the panel act on it.
    Tick();
    EXPECT_EQ(CurrentTool, 10);
    EXPECT_EQ(PanelState.PanelHeight, 80);
    Press(false);

    MoveTo(100, 380);
    Press(true);
    // Thirty ticks with the button down still add a single 10, since amounts follow the press edge
    // and do not repeat.
    Tick(30);
    EXPECT_EQ(EffectAmount[10], 110);
    Press(false);
    Tick(30);
    EXPECT_EQ(EffectAmount[10], 110);
}

TEST_F(PanelTicksTest, PanelHidesAfterThePointerLeaves) {
    MoveTo(400, 440);
    Tick(60);
    EXPECT_TRUE(PointerOverPanel);
    EXPECT_NEAR(PanelState.PanelSlide, 0, 1e-3);
    MoveTo(400, 200);
    // The move arrives a tick late, so the panel has counted 99 of its 100 ticks and is still
    // fully out.
    Tick(99);
    EXPECT_FALSE(PointerOverPanel);
    EXPECT_NEAR(PanelState.PanelSlide, 0, 1e-3);
    // One tick ends the delay and the other 399 close the panel, leaving 40 * (40/41)^399, about
    // 0.002, still to go.
    Tick(400);
    EXPECT_NEAR(PanelState.PanelSlide, 40, 0.1);
}

}  // namespace
