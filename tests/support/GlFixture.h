#pragma once
// Drawing tests: one headless Mesa context of 800 x 450 pixels for the whole
// test program, so one world unit is one pixel; the program's pictures are
// loaded into it once. Pixels are read back before any swap.
#include "tests/support/WorldFixture.h"
#include "tools/offscreen/OffscreenGl.h"

class GlTest : public WorldTest {
protected:
    static constexpr int32_t Width = 800, Height = 450;
    static void SetUpTestSuite();
    void SetUp() override;

    // Clears and sets up the scene as a render frame does before drawing.
    void BeginFrame();
    static OffscreenGl::Rgba Pixel(int32_t x, int32_t y) { return Gl->Pixel(x, y); }

    static OffscreenGl* Gl;
};
