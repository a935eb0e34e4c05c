#pragma once
// The paint rule's refusals, shared by every kind that paints: left button
// up, a box dragged, the pointer over the panel, another tool. In each case
// `process` runs 100 times without adding an object and without drawing a
// single random number.
#include <gtest/gtest.h>

#include <cstdint>

#include "panel/ControlPanel.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/World.h"

inline void ExpectNoPaintingWhenTheRuleSaysNo(int32_t tool, int32_t otherTool, void (*process)(),
                                              int (*count)()) {
    struct Case {
        bool left, dragged, overPanel;
        int32_t tool;
    };
    const Case cases[] = {
        {false, false, false, tool}, {true, true, false, tool}, {true, false, true, tool},
        {true, false, false, otherTool},
    };
    for (const Case& c : cases) {
        LeftDown = c.left;
        BoxDragged = c.dragged;
        PointerOverPanel = c.overPanel;
        CurrentTool = c.tool;
        RandomSeed(77);
        for (int t = 0; t < 100; ++t) process();
        EXPECT_EQ(count(), 0);
        const double next = Random();
        RandomSeed(77);
        EXPECT_EQ(next, Random()) << "a draw was made";
    }
}
