#pragma once
// The panel's twelve items and the switches they flip. An item's number is
// also the tool it selects and the index of its amount in EffectAmount.
#include <array>
#include <cstdint>

enum TItem : int32_t {
    ItemPointer = 0,
    ItemParticles = 1,  // also the weather's option row
    ItemShapeBoxes = 2,
    ItemLetters = 3,
    ItemSnake = 4,
    ItemFlies = 5,
    ItemWorms = 6,
    ItemLeafBoxes = 7,
    ItemSeeds = 8,
    ItemBalls = 9,
    ItemFish = 10,
    ItemColour = 11,
};
constexpr int32_t ItemCount = 12;

// Indices into EffectOn.
enum TSwitch : int32_t {
    NoSwitch = -1,
    SwitchShapeBoxes = 0,
    SwitchLeafBoxes = 1,
    SwitchLetters = 2,
    SwitchSnake = 3,
    SwitchFlies = 4,
    SwitchWorms = 5,
    SwitchBalls = 6,
    SwitchFish = 7,
    SwitchRain = 8,
    SwitchSnow = 9,
};

struct TItemRule {
    TSwitch Switch;  // flipped by a right click on the item; NoSwitch: none
    bool HasAmount;  // minus and plus options change EffectAmount[item]
    bool Selectable;  // a left click makes it the tool
};

inline constexpr std::array<TItemRule, ItemCount> ItemRules = {{
    /* pointer     */ {NoSwitch, false, true},
    /* particles   */ {NoSwitch, false, true},
    /* shape boxes */ {SwitchShapeBoxes, true, true},
    /* letters     */ {SwitchLetters, true, true},
    /* snake       */ {SwitchSnake, true, true},
    /* flies       */ {SwitchFlies, true, true},
    /* worms       */ {SwitchWorms, true, true},
    /* leaf boxes  */ {SwitchLeafBoxes, true, true},
    /* seeds       */ {NoSwitch, false, true},
    /* balls       */ {SwitchBalls, true, true},
    /* fish        */ {SwitchFish, true, true},
    /* colour      */ {NoSwitch, false, false},
}};

constexpr TSwitch SwitchOf(TItem item) { return ItemRules[item].Switch; }
