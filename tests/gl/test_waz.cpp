// Drawing of the snakes, read back from pixels: one world unit is one pixel,
// the background is white.
#include <GL/gl.h>

#include <cstdint>

#include "creatures/UnitWaz.h"
#include "graphics/Scene.h"
#include "core/World.h"
#include "tests/support/GlFixture.h"

namespace {

class WazDrawingTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        for (int i = 0; i < 3; ++i) PaintColor[i] = PaintColorDark[i] = 1;
    }
    static void Draw() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        SetupScene();
        glEnable(GL_COLOR_MATERIAL);
        DrawBackground();
        RenderWaz();
    }
    static void Place(TWazEl& e, double x, double y, int32_t shape, double a, double b, double angle,
                      double r, double g, double bl, double alpha = 1) {
        e.X = x, e.Y = y, e.Shape = shape, e.Size = a, e.Size2 = b, e.Angle = angle;
        e.ColorR = r, e.ColorG = g, e.ColorB = bl, e.Alpha = alpha;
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

TEST_F(WazDrawingTest, SegmentsAreTheirShapesTurnedByTheirAngleEachOverTheOneBefore) {
    TWaz* w = TWaz::Create(3, 100, 100, 0, 0, true);
    // A rectangle 20 wide and 8 high turned a quarter: 8 wide and 20 high.
    Place(w->Segments[0], 200, 200, ShapeRectangle, 10, 4, 90, 1, 0, 0);
    // Overlaps segment 0 from x 200 to 204 and is drawn over it.
    Place(w->Segments[1], 208, 200, ShapeDisk, 8, 0, 0, 0, 0, 1);
    Place(w->Segments[2], 400, 300, ShapeRectangle, 10, 10, 0, 0, 1, 0, 0.5);
    TWaz* other = TWaz::Create(1, 100, 100, 0, 0, true);
    Place(other->Segments[0], 600, 100, ShapePolygon, 12, 0, 0, 1, 1, 0);
    other->Segments[0].Corners = 4;
    Draw();
    ExpectColour(199, 195, 1, 0, 0);
    ExpectColour(200, 191, 1, 0, 0);
    ExpectWhite(200, 186);
    ExpectWhite(193, 200);
    ExpectColour(202, 200, 0, 0, 1);  // the disk over the rectangle
    ExpectColour(198, 200, 1, 0, 0);
    ExpectColour(214, 200, 0, 0, 1);
    ExpectWhite(218, 200);
    // Half opaque green over white.
    ExpectColour(400, 300, 0.5, 1, 0.5);
    // A square on its corner: the corners of its bounding box stay white.
    ExpectColour(600, 100, 1, 1, 0);
    ExpectColour(600, 109, 1, 1, 0);
    ExpectWhite(609, 109);
    // The head point itself is not drawn.
    ExpectWhite(100, 100);
}

}  // namespace
