#pragma once
// The sliding toolbar along the top edge: twelve items, an option row under
// the last left-clicked one, and the zone in which the effects stop painting
// (PointerOverPanel, which the pointer's state holds). What a switch-off or a
// trim does to the effects is the game's: the panel says which item asked.
#include <array>
#include <cstdint>

struct TPanelState {
    int32_t IconHalfSize = 24;
    int32_t ItemHalfPitch = 33;  // item i is centred at x = 66 i + 33
    int32_t ItemCount = 12;
    int32_t PanelHeight = 50;    // 80 while the option row is shown
    int32_t RowHeight = 45;
    int32_t HoveredItem = 0;     // -1 = none; set every tick
    int32_t HoveredOption = 0;   // -1 = none; set every tick
    bool PanelLeftClick = false;
    bool PanelRightClick = false;
    double PanelSlide = 0;          // pushed up by this much; 0 = fully shown
    double PanelSlideTarget = 0;
    int32_t PanelHideDelay = 0;
    bool OptionRowShown = false;
    int32_t OpenItem = 0;
    std::array<bool, 12> ItemOn{};
    std::array<std::array<bool, 10>, 12> OptionOn{};
    int32_t LockSign = 0;  // ticks the lock's sign is still shown

    bool operator==(const TPanelState&) const = default;
};

// Written by ResetPanelState, UpdatePanel and ApplyPanelActions; read by the
// panel's drawing.
extern TPanelState PanelState;

// How an item looks and what its option row holds; what it switches and
// whether it is a tool is in ItemRules (core/Items.h).
struct TPanelItem {
    int32_t OptionCount;
    std::array<int32_t, 10> OptionCells;  // icon cells; -1 = none
};

// Cells of the 8 x 8 sheet in SlotIcons.
extern const std::array<TPanelItem, 12> PanelItems;
extern const std::array<int32_t, 12> ItemIconCells;

struct TColor {
    float R, G, B;
};
// Colour option k (1..7) of item 11 is PresetColors[k - 1].
extern const std::array<TColor, 7> PresetColors;

void ResetPanelState();
// Locks or unlocks the panel (PanelLocked) and shows the lock's sign, so that
// an adult glancing at the screen sees the state it is now in: four seconds
// whole, then half a second fading.
void SetPanelLocked(bool locked);
constexpr int32_t LockSignTicks = 270;
// Hit test, tool selection and the slide; first in every process tick.
void UpdatePanel();
// What the effects must do after the panel's actions of a tick: at most one
// item's switch-off or trim, as the two rows are never clicked at once.
struct TPanelAction {
    enum Kind { None, SwitchOff, Trim } What = None;
    int32_t Item = -1;

    bool operator==(const TPanelAction&) const = default;
};

// Switches, amounts, weather and colour; right after UpdatePanel. The
// returned switch-off or trim is the game's to carry out, at once.
TPanelAction ApplyPanelActions();
void SetPaintColor(TColor color);
void SetRandomPaintColor(float level);
