#pragma once
// The one table of kinds: every effect kind's list and operations, and the
// world-wide operations that loop over them. A new kind is its unit plus its
// row in Kinds.cpp.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "panel/ControlPanel.h"

struct TKind {
    const char* Name;   // in the digest and the soak's reports
    int32_t ProcessAt;  // place in the process tick, from 0
    int32_t DrawAt;     // place in the render frame, from 0 (first is lowest)
    void (*Process)();
    void (*Render)();
    int (*Count)();
    // Objects of all sizes, a snake's segments each counting too.
    size_t (*Objects)();
    // Frees every object silently: the world is being reset.
    void (*Free)();
    // The panel items whose switch-off and trim act on the kind; -1 none.
    std::array<int32_t, 2> Items;
    // After a right click has turned the item's switch off; null: nothing.
    void (*SwitchOff)(int32_t item);
    // After the minus option has lowered the item's amount; null: nothing.
    void (*Trim)(int32_t item);
    // The clean slate: every object ends as a switch-off ends it (boxes and
    // letters burst, the rest go with their bursts). Null: the kind stays,
    // as particles do, which fade by themselves.
    void (*Clear)();
    // Every object's state, each double written exactly, on one line or two.
    void (*Digest)(std::ostream& out);
    // What must hold after every tick, whatever the child did: empty when it
    // holds, else what broke.
    std::string (*Check)();
};

constexpr size_t KindCount = 9;
// In the digest's order.
extern const std::array<TKind, KindCount> Kinds;

// Every kind in process order.
void ProcessKinds();
// Every kind in render order.
void RenderKinds();
// Carries out the panel's switch-off or trim on the kinds of its item.
void ApplyToKinds(const TPanelAction& action);

// The clean slate: every kind's Clear. Switches, amounts, tool, colours and
// the panel stay as they are.
void ClearField();

// Puts the whole world back in its start state: counters, switches, amounts,
// colours, tool, panel, pointer and every effect list (emptied, silently).
// The pointer's raw sums start at half the window's size. Start-up calls it
// once; tests and the replay tool call it to begin afresh.
void ResetWorld(int32_t windowWidth, int32_t windowHeight);
// Whether every kind's list is empty.
bool WorldIsEmpty();
// Every object, a snake's segments each counting too.
size_t WorldObjects();
// The world's state in a few readable lines; equal digests mean equal worlds
// as far as the digest reaches. Every double is written exactly.
std::string WorldDigest();
