#pragma once
// Puts the whole world back in its start state around each test, with the
// random generator seeded by the test and a scripted input source.
#include <gtest/gtest.h>

#include "core/InputSource.h"

class WorldTest : public ::testing::Test {
protected:
    // A 1280 x 720 window: the playfield is 800 x 450.
    void SetUp() override;
    void TearDown() override;
    // Runs one whole process tick with what has been queued on Input.
    void Tick(int count = 1);

    ScriptedInput Input;
};
