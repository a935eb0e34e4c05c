#include <GL/gl.h>
#include <gtest/gtest.h>

#include "shell/Unit1.h"
#include "shell/World.h"
#include "tests/support/GlFixture.h"

namespace {

using ViewportTest = GlTest;

struct SizeCase { int32_t w, h, worldHeight; };
TEST_F(ViewportTest, WorldHeightIsTruncatedNotRounded) {
    const SizeCase cases[] = {
        {1920, 1080, 450}, {1280, 720, 450}, {1366, 768, 449}, {1360, 768, 451},
        {1280, 1024, 640}, {1024, 768, 600}, {1280, 800, 500}, {2560, 1080, 337},
        {800, 0, 1},  // a height of 0 counts as 1
    };
    for (const auto& c : cases) {
        SetupViewport(c.w, c.h);
        EXPECT_EQ(WorldWidth, 800) << c.w << "x" << c.h;
        EXPECT_EQ(WorldHeight, c.worldHeight) << c.w << "x" << c.h;
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.w);
        EXPECT_EQ(viewport[3], c.h == 0 ? 1 : c.h);
    }
    SetupViewport(Width, Height);
}

TEST_F(ViewportTest, WindowWithNoWidthKeepsTheWorldSize) {
    SetupViewport(1366, 768);
    ASSERT_EQ(WorldHeight, 449);
    SetupViewport(0, 768);
    EXPECT_EQ(WorldWidth, 800);
    EXPECT_EQ(WorldHeight, 449);
    SetupViewport(0, 0);
    EXPECT_EQ(WorldHeight, 449);
    SetupViewport(Width, Height);
}

}  // namespace
