// Drawing of the button boxes, read back from pixels: one world unit is one
// pixel, the background is white.
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "graphics/Scene.h"
#include "objects/UnitButtons.h"
#include "core/Numeric.h"
#include "core/World.h"
#include "tests/support/GlFixture.h"

namespace {

class BoxDrawingTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        for (int i = 0; i < 3; ++i) PaintColor[i] = PaintColorDark[i] = 1;
    }
    // A plain rectangle of half-sizes (a, b), unturned, at (x, y).
    static TButtonBox* BoxAt(double x, double y, double a, double b, double r, double g,
                             double bl, double alpha = 1) {
        TButtonBox* box = TButtonBox::Create(0, x, y, 0, 0, 0);
        box->Shape = ShapeRectangle;
        box->Size = a;
        box->Size2 = b;
        box->Angle = 0;
        box->ColorR = r, box->ColorG = g, box->ColorB = bl, box->Alpha = alpha;
        return box;
    }
    static void Draw() {
        BeginFrameStatic();
        // As after any earlier frame: colour material is never switched off.
        glEnable(GL_COLOR_MATERIAL);
        DrawBackground();
        RenderButtons();
    }
    static void BeginFrameStatic() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        SetupScene();
    }
    // The colour as drawn: the light leaves nine tenths of the blue.
    static void ExpectColour(int32_t x, int32_t y, double r, double g, double b) {
        const OffscreenGl::Rgba p = Pixel(x, y);
        EXPECT_NEAR(p.r, r * 255, 2) << "at " << x << ", " << y;
        EXPECT_NEAR(p.g, g * 255, 2) << "at " << x << ", " << y;
        EXPECT_NEAR(p.b, b * 0.9 * 255, 2) << "at " << x << ", " << y;
    }
    static void ExpectWhite(int32_t x, int32_t y) { ExpectColour(x, y, 1, 1, 1); }
};

TEST_F(BoxDrawingTest, ABoxIsItsShapeInItsColourAndTheFirstLiesOnTop) {
    BoxAt(200, 200, 30, 15, 1, 0.5, 0.2);
    BoxAt(240, 200, 30, 15, 0, 1, 0);  // overlaps the first from x 210
    BoxAt(500, 300, 20, 20, 0, 0, 1, 0.5);
    Draw();
    ExpectColour(200, 200, 1, 0.5, 0.2);
    ExpectColour(182, 212, 1, 0.5, 0.2);
    ExpectColour(220, 200, 1, 0.5, 0.2);  // on top of the second
    ExpectColour(260, 200, 0, 1, 0);
    ExpectWhite(200, 218);
    ExpectWhite(168, 200);
    ExpectWhite(275, 200);
    // Half opaque blue over white.
    ExpectColour(500, 300, 0.5, 0.5, 1);
}

TEST_F(BoxDrawingTest, ABurstingBoxShrinksByHalfItsTimer) {
    struct Case {
        int32_t timer;
        double a;  // drawn half-width of a box of Size 60
    };
    for (const Case& c : {Case{0, 60}, Case{1, 60}, Case{3, 30}, Case{9, 12}, Case{40, 60 / 20.5}}) {
        ButtonsList.Clear();
        TButtonBox* box = BoxAt(400, 200, 60, 60, 0, 0, 0);
        box->BurstTimer = c.timer;
        Draw();
        const int32_t inside = TruncInt(c.a) - 2, outside = TruncInt(c.a) + 2;
        ExpectColour(400 + inside, 200, 0, 0, 0);
        ExpectColour(400, 200 - inside, 0, 0, 0);
        ExpectWhite(400 + outside, 200);
        ExpectWhite(400, 200 - outside);
    }
}

TEST_F(BoxDrawingTest, ADraggedBoxIsLiftedOverItsShadow) {
    TButtonBox* box = BoxAt(300, 200, 20, 20, 0, 0, 1);
    box->Dragged = true;
    Draw();
    // The box 14 left and 14 up: x 266..306, y 194..234.
    ExpectColour(270, 230, 0, 0, 1);
    ExpectColour(300, 200, 0, 0, 1);  // the box covers its shadow here
    // The shadow alone at the true place: x 280..320, y 180..220.
    ExpectColour(315, 185, 0.8, 0.8, 0.8);
    ExpectWhite(325, 185);
    ExpectWhite(262, 230);
}

TEST_F(BoxDrawingTest, ABoxUnderThePointerPulsesAtFullOpacity) {
    TButtonBox* box = BoxAt(300, 200, 20, 20, 1, 0.5, 0.2, 0.5);
    box->UnderCursor = true;
    // Darker while the sine is up, lighter (up to white) while it is down.
    auto lit = [](double c) { return std::fmin(std::fmax(c, 0), 1); };
    for (int32_t frame : {3, 8, 16, 24}) {
        FrameCount = frame;
        const double s = 0.4 * std::sin(frame / 5.0);
        Draw();
        ExpectColour(300, 200, lit(1 - s), lit(0.5 - s), lit(0.2 - s));
    }
}

TEST_F(BoxDrawingTest, ALeafTileShowsItsLeafInItsColour) {
    TButtonBox* leaf = TButtonBox::Create(1, 400, 225, 0, 0, 1);
    leaf->Size = leaf->Size2 = 100;
    leaf->Angle = 0;
    leaf->ColorR = 1, leaf->ColorG = 0, leaf->ColorB = 0;
    Draw();
    // The picture's transparent corners show the background; its leaf is
    // tinted red (no green, no blue).
    int red = 0, white = 0;
    for (int32_t y = 130; y <= 320; y += 10)
        for (int32_t x = 305; x <= 495; x += 10) {
            const OffscreenGl::Rgba p = Pixel(x, y);
            red += p.r > 100 && p.g < 60 && p.b < 60;
            white += p.r > 250 && p.g > 250;
        }
    EXPECT_GT(red, 40);
    EXPECT_GT(white, 10);
    ExpectWhite(400 + 110, 225);
}

}  // namespace
