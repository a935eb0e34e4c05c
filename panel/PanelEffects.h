#pragma once
// What each panel item does to its effect. This is the one place where an
// effect joins the panel: when an effect gets its switch-off or trim
// operation, it fills in its item's line in PanelEffects.cpp.
#include <array>
#include <cstdint>

struct TItemEffect {
    int32_t Switch;  // index into EffectOn, -1 = no switch
    int32_t Amount;  // index into EffectAmount, -1 = no minus and plus options
    // Both get the panel item. Null until the effect provides them.
    // SwitchOff runs after a right click has turned the switch off.
    void (*SwitchOff)(int32_t item);
    // Trim runs after the minus option has lowered the amount.
    void (*Trim)(int32_t item);
};

extern const std::array<TItemEffect, 12> ItemEffects;
