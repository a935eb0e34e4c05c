/*
 * Checks how a window's size becomes the world's size, and that drawing follows it without
 * altering it. SetWindowSize keeps the world 800 units wide and derives its height from the
 * window's proportions, and SetupScene then sets the GL viewport in window pixels. These sizes are
 * globals, so each test ends by setting Width by Height again.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "core/Host.h"
#include "core/World.h"
#include "game/FrameLoop.h"
#include "graphics/Scene.h"
#include "game/Kinds.h"
#include "tests/support/GlFixture.h"

namespace {

using ViewportTest = GlTest;

struct SizeCase { int32_t w, h, worldHeight; };
TEST_F(ViewportTest, WorldHeightIsTruncatedNotRoundedAndTheViewportCoversTheWindow) {
    // The height is 800 * h / w cut to a whole number: 1366 by 768 gives 449.78 and so 449, where
    // rounding would give 450.
    const SizeCase cases[] = {
        {1920, 1080, 450}, {1280, 720, 450}, {1366, 768, 449}, {1360, 768, 451},
        {1280, 1024, 640}, {1024, 768, 600}, {1280, 800, 500}, {2560, 1080, 337},
        {800, 0, 1},  // a height of 0 counts as 1
    };
    for (const auto& c : cases) {
        SetWindowSize(c.w, c.h);
        EXPECT_EQ(WorldWidth, 800) << c.w << "x" << c.h;
        EXPECT_EQ(WorldHeight, c.worldHeight) << c.w << "x" << c.h;
        SetupScene();
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.w);
        EXPECT_EQ(viewport[3], c.h == 0 ? 1 : c.h);
    }
    SetWindowSize(Width, Height);
}

TEST_F(ViewportTest, WindowWithNoWidthKeepsTheWorldSize) {
    SetWindowSize(1366, 768);
    ASSERT_EQ(WorldHeight, 449);
    SetWindowSize(0, 768);
    EXPECT_EQ(WorldWidth, 800);
    EXPECT_EQ(WorldHeight, 449);
    SetWindowSize(0, 0);
    EXPECT_EQ(WorldHeight, 449);
    SetWindowSize(Width, Height);
}

// Drawing only reads: a frame drawn for a window whose size the world has
// not been told of changes neither the world's size nor anything else.
TEST_F(ViewportTest, AFrameChangesNothingInTheWorld) {
    SetWindowSize(1366, 768);
    // Written directly, past SetWindowSize, so the world still has its height from 1366 by 768
    // when the frame is drawn.
    ClientWidth = Width;
    ClientHeight = Height;
    const std::string before = WorldDigest();
    RenderFrame();
    EXPECT_EQ(WorldHeight, 449);
    EXPECT_EQ(WorldDigest(), before);
    SetWindowSize(Width, Height);
}

}  // namespace
