#include "tests/support/WorldFixture.h"

#include "shell/FrameLoop.h"
#include "shell/Host.h"
#include "shell/Random.h"
#include "shell/World.h"

void WorldTest::SetUp() {
    Inp = &Input;
    ClientWidth = 1280;
    ClientHeight = 720;
    WorldWidth = 800;
    WorldHeight = 450;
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
