/*
 * Turns one tick's pointer position and buttons into the state of a sliding toolbar, then into
 * changes of switches, amounts and paint colour. UpdatePanel leaves its hits and clicks in
 * PanelState and ApplyPanelActions reads them there, so the two run in that order within a tick.
 * The slide moves last, so each hit test uses the position the previous tick left. Work on the
 * effects themselves is only reported back, as a TPanelAction.
 */
#include "panel/ControlPanel.h"

#include <cmath>

#include "core/Items.h"
#include "core/MathHelpers.h"
#include "core/Numeric.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/World.h"

TPanelState PanelState;

namespace {
constexpr std::array<int32_t, 10> NoOptions = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr std::array<int32_t, 10> MinusPlus = {9, 10, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr TPanelItem AmountItem = {2, MinusPlus};
}  // namespace

// Indexed by item. OptionCount must cover the cells in use: the hit test goes by the count alone,
// without looking for -1.
const std::array<TPanelItem, 12> PanelItems = {{
    {0, NoOptions},
    {2, {21, 22, -1, -1, -1, -1, -1, -1, -1, -1}},  // snow, rain
    AmountItem,
    AmountItem,
    AmountItem,
    AmountItem,
    AmountItem,
    AmountItem,
    {0, NoOptions},
    AmountItem,
    AmountItem,
    {8, {24, 25, 26, 27, 28, 29, 30, 31, -1, -1}},  // random, then presets 1..7
}};

const std::array<int32_t, 12> ItemIconCells = {11, 0, 1, 2, 3, 4, 5, 6, 7, 14, 23, 8};

const std::array<TColor, 7> PresetColors = {{
    {1.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.0f},
    {0.1f, 0.4f, 0.7f},
    {0.2f, 0.7f, 0.2f},
    {0.9f, 0.8f, 0.4f},
    {0.9f, 0.3f, 0.4f},
    {0.5f, 0.2f, 0.8f},
}};

void ResetPanelState() { PanelState = TPanelState{}; }

void SetPanelLocked(bool locked) {
    PanelLocked = locked;
    PanelState.LockSign = LockSignTicks;
}

namespace {
int32_t OptionCountOf(int32_t item) {
    return (item >= 0 && item <= 11) ? PanelItems[item].OptionCount : 0;
}

void Flip(bool& b) { b = !b; }

float Clamp01(float v) {
    // NaN fails both comparisons and would pass through unchanged, so it is tested by name.
    if (std::isnan(v) || v < 0) return 0;
    if (v > 1) return 1;
    return v;
}
}  // namespace

void UpdatePanel() {
    TPanelState& p = PanelState;
    p.HoveredItem = -1;
    p.HoveredOption = -1;
    p.PanelLeftClick = false;
    p.PanelRightClick = false;

    const double wh = WorldHeight;
    const double s = p.PanelSlide;
    // Both rows share this column: with a half pitch of 33, x = 140 gives 140 / 66 = 2.
    const int32_t k = RoundInt(MouseX) / (2 * p.ItemHalfPitch);

    // Locked, no row is hit, even at the top edge where the hidden panel's
    // strip still shows.
    if (!PanelLocked && wh - p.RowHeight + s <= MouseY && MouseY <= wh) {
        if (k >= 0 && k < p.ItemCount) {
            p.HoveredItem = k;
            if (RightPressed) p.PanelRightClick = true;
            if (LeftPressed) p.PanelLeftClick = true;
        }
    }
    // The row's upper bound is exclusive where the item row's lower bound is inclusive, so one
    // pointer position never hits both. The row tested belongs to the item opened in an earlier
    // tick.
    if (!PanelLocked && wh - 2 * p.RowHeight + s <= MouseY && MouseY < wh - p.RowHeight + s) {
        if (k >= 0 && k < OptionCountOf(p.OpenItem)) {
            p.HoveredOption = k;
            if (RightPressed) p.PanelRightClick = true;
            if (LeftPressed) p.PanelLeftClick = true;
        }
    }

    // Comes before the height is worked out, so the clicked item's option row counts in this same
    // tick. An item without options closes the row.
    if (p.PanelLeftClick && p.HoveredItem >= 0 && p.HoveredItem < 12) {
        if (ItemRules[p.HoveredItem].Selectable) CurrentTool = p.HoveredItem;
        p.OpenItem = p.HoveredItem;
    }

    p.OptionRowShown = OptionCountOf(p.OpenItem) > 0;
    p.PanelHeight = p.OptionRowShown ? 80 : 50;

    if (PanelLocked) p.PanelHideDelay = 0;  // it hides at once, and stays hidden
    // The zone reaches 10 below the panel's edge and moves with the slide: at height 80 it starts
    // at wh - 90 when fully shown, and at wh - 20 when hidden with a slide of 70.
    if (PanelLocked || MouseY < wh - p.PanelHeight + s - 10) {
        PointerOverPanel = false;
        if (p.PanelHideDelay > 0)
            --p.PanelHideDelay;
        else
            p.PanelSlideTarget = p.PanelHeight - 10;
    } else if (!LeftDown && !RightDown) {
        // A painting drag into the zone must neither open the panel nor stop.
        p.PanelSlideTarget = 0;
        // Reloaded on each tick spent in the zone without a button held, so the 100 ticks count
        // from the last such tick.
        p.PanelHideDelay = 100;
        PointerOverPanel = true;
    }

    if (p.LockSign > 0) --p.LockSign;

    // Opens quickly, closes slowly.
    p.PanelSlide = Approach(p.PanelSlide, p.PanelSlideTarget, p.PanelSlide > p.PanelSlideTarget ? 6 : 40);
}

TPanelAction ApplyPanelActions() {
    TPanelState& p = PanelState;
    TPanelAction action;

    if (p.PanelRightClick && p.HoveredItem >= 0 && p.HoveredItem <= 10) {
        const TSwitch s = ItemRules[p.HoveredItem].Switch;
        if (s != NoSwitch) {
            Flip(EffectOn[s]);
            // Only switching off is reported; switching on just sets the flag.
            if (!EffectOn[s]) action = {TPanelAction::SwitchOff, p.HoveredItem};
        }
    }

    // Runs after the flip above, so the drawn state is already the new one. Items without a switch
    // keep their value.
    for (int32_t i = 0; i < ItemCount; ++i)
        if (ItemRules[i].Switch != NoSwitch) p.ItemOn[i] = EffectOn[ItemRules[i].Switch];

    if (p.PanelLeftClick && p.HoveredOption >= 0) {
        const int32_t item = p.OpenItem;
        const int32_t option = p.HoveredOption;
        if (item == ItemParticles) {
            if (option == 0) Flip(EffectOn[SwitchSnow]);
            if (option == 1) Flip(EffectOn[SwitchRain]);
        } else if (item == ItemColour) {
            if (option == 0)
                SetRandomPaintColor(static_cast<float>(Random()));
            else if (option <= 7)
                SetPaintColor(PresetColors[option - 1]);
        } else if (item >= 0 && item < ItemCount && ItemRules[item].HasAmount) {
            // Every item with an amount is selectable, so CurrentTool is the
            // open item here.
            if (option == 0) {
                EffectAmount[CurrentTool] -= 10;
                // At the floor of 10 a minus click changes nothing, yet the trim is still
                // reported.
                if (EffectAmount[CurrentTool] < 10) EffectAmount[CurrentTool] = 10;
                action = {TPanelAction::Trim, item};
            } else if (option == 1) {
                EffectAmount[CurrentTool] += 10;
                if (EffectAmount[CurrentTool] > 2000) EffectAmount[CurrentTool] = 2000;
            }
        }
    }

    p.OptionOn[ItemParticles][0] = EffectOn[SwitchSnow];
    p.OptionOn[ItemParticles][1] = EffectOn[SwitchRain];
    return action;
}

void SetPaintColor(TColor color) {
    PaintColor[0] = color.R;
    PaintColor[1] = color.G;
    PaintColor[2] = color.B;
    // The dark colour is taken from the unclamped one, then both are clamped: a channel of 1.05
    // with a draw of 0.5 gives 0.9 dark and 1 bright.
    for (int32_t i = 0; i < 3; ++i) PaintColorDark[i] = static_cast<float>(PaintColor[i] - Random() * 0.3);
    for (int32_t i = 0; i < 3; ++i) {
        PaintColor[i] = Clamp01(PaintColor[i]);
        PaintColorDark[i] = Clamp01(PaintColorDark[i]);
    }
}

// Red is the level itself; green and blue stray from it, a draw of 0.75 adding 0.15. SetPaintColor
// clamps what leaves 0..1.
void SetRandomPaintColor(float level) {
    // C++ may evaluate arguments in any order: green is drawn before blue.
    const double g = level + (Random() - 0.5) * 0.6;
    const double b = level + (Random() - 0.5) * 0.6;
    SetPaintColor({level, static_cast<float>(g), static_cast<float>(b)});
}
