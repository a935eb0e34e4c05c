/*
 * Resets the world around each test and lends it the fixture's scripted input, taking the shared
 * pointer back before the fixture is destroyed.
 */
#include "tests/support/WorldFixture.h"

#include "game/FrameLoop.h"
#include "game/Kinds.h"
#include "core/Host.h"
#include "core/Random.h"
#include "core/World.h"

void WorldTest::SetUp() {
    Inp = &Input;
    SetWindowSize(1280, 720);
    RandomSeed(12345);
    ResetWorld(ClientWidth, ClientHeight);
}

void WorldTest::TearDown() {
    ResetWorld(ClientWidth, ClientHeight);
    Inp = nullptr;
}

void WorldTest::Tick(int count) {
    for (int i = 0; i < count; ++i) ProcessTick();
}
