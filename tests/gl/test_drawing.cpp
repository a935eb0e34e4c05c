// Sprite cells, bitmap text, shapes, the background and the lighting rule,
// read back from real pixels.
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "graphics/SpriteCells.h"
#include "graphics/UnitTex.h"
#include "core/World.h"
#include "tests/support/GlFixture.h"

namespace {
namespace fs = std::filesystem;

constexpr int32_t SlotTest = 7;  // never loaded by the program
constexpr int32_t SheetSide = 128, CellSide = SheetSide / 8;

// The test sheet: 8 x 8 cells, each with its own red (4 k + 2 for cell k),
// green 200 in its top half and 50 in its bottom half, blue 60 in its left
// half and 180 in its right half; all opaque.
struct Texel {
    int r, g, b;
};
Texel SheetTexel(int32_t cell, bool top, bool left) { return {4 * (cell % 64) + 2, top ? 200 : 50, left ? 60 : 180}; }

// What a texel of the sheet reads back as under white light: blue times 0.9.
Texel Lit(Texel t) { return {t.r, t.g, int(std::lround(t.b * 0.9))}; }

std::vector<uint8_t> SheetTga() {
    std::vector<uint8_t> file(18, 0);
    file[2] = 2;
    file[12] = SheetSide;
    file[14] = SheetSide;
    file[16] = 32;
    // Rows bottom first, as the loader keeps them: cell row 0 is the top.
    for (int32_t y = 0; y < SheetSide; ++y)
        for (int32_t x = 0; x < SheetSide; ++x) {
            const int32_t row = 7 - y / CellSide, column = x / CellSide;
            const Texel t = SheetTexel(row * 8 + column, y % CellSide >= CellSide / 2, x % CellSide < CellSide / 2);
            file.insert(file.end(), {uint8_t(t.b), uint8_t(t.g), uint8_t(t.r), 255});
        }
    return file;
}

class DrawingTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (!sheetLoaded_) {
            // Loaded through the program's own loader, from a dane/ of its own.
            std::string pattern = (fs::temp_directory_path() / "migotek-sheet-XXXXXX").string();
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            const fs::path dir = pattern;
            fs::create_directory(dir / "dane");
            const std::vector<uint8_t> bytes = SheetTga();
            std::ofstream(dir / "dane" / "sheet.tga", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            const fs::path saved = fs::current_path();
            fs::current_path(dir);
            const bool loaded = LoadTextureSlot(SlotTest, "sheet.tga", 1, 8);
            fs::current_path(saved);
            fs::remove_all(dir);
            ASSERT_TRUE(loaded);
            sheetLoaded_ = true;
        }
        BeginFrame();
        SetBlending(false);
        glEnable(GL_COLOR_MATERIAL);
        SetColor(1, 1, 1, 1);
    }

    static void ExpectPixel(int32_t x, int32_t y, Texel want) {
        const OffscreenGl::Rgba p = Pixel(x, y);
        EXPECT_NEAR(p.r, want.r, 2) << "at " << x << ", " << y;
        EXPECT_NEAR(p.g, want.g, 2) << "at " << x << ", " << y;
        EXPECT_NEAR(p.b, want.b, 2) << "at " << x << ", " << y;
    }
    static bool Painted(int32_t x, int32_t y) {
        const OffscreenGl::Rgba p = Pixel(x, y);
        return p.r != 0 || p.g != 0 || p.b != 0;
    }
    // The quarter points of a square drawn from cell `cell` of the test sheet
    // show the cell's four quarters the right way up.
    static void ExpectCell(int32_t cell, int32_t x, int32_t y, int32_t h) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        const int32_t q = h / 2;
        ExpectPixel(x - q, y + q, Lit(SheetTexel(cell, true, true)));
        ExpectPixel(x + q, y + q, Lit(SheetTexel(cell, true, false)));
        ExpectPixel(x - q, y - q, Lit(SheetTexel(cell, false, true)));
        ExpectPixel(x + q, y - q, Lit(SheetTexel(cell, false, false)));
    }

    // Whether the pixel at the angle (degrees, 0 up, clockwise on the screen)
    // and radius from the centre (400, 225) is painted.
    static bool PaintedAt(double degrees, double r) {
        const double a = degrees * std::numbers::pi / 180;
        return Painted(int32_t(std::lround(400 + std::sin(a) * r)), int32_t(std::lround(225 + std::cos(a) * r)));
    }

    static inline bool sheetLoaded_ = false;
};

TEST_F(DrawingTest, SpriteCellsShowTheirRectangleAndWrap) {
    struct Case {
        int32_t cell, shows;
    };
    // Beyond the sheet the picture repeats: 255 shows 63, 253 shows 61.
    const Case cases[] = {{0, 0}, {7, 7}, {9, 9}, {56, 56}, {63, 63}, {64, 0}, {253, 61}, {255, 63}};
    const int32_t h = 30;
    for (const Case& c : cases) {
        BeginFrame();
        SetBlending(false);
        DrawSpriteCell(c.cell, SlotTest, 8, 400, 225, h);
        ExpectCell(c.shows, 400, 225, h);
        // The square is 2 h wide and high, centred on the point.
        EXPECT_TRUE(Painted(400 - h, 225) && Painted(400 + h - 1, 225));
        EXPECT_TRUE(Painted(400, 225 - h) && Painted(400, 225 + h - 1));
        EXPECT_FALSE(Painted(400 - h - 2, 225) || Painted(400 + h + 1, 225));
        EXPECT_FALSE(Painted(400, 225 - h - 2) || Painted(400, 225 + h + 1));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
}

TEST_F(DrawingTest, SpriteCellOfAFourByFourSheet) {
    // Cell 5 of a 4 x 4 grid is column 1, row 1 from the top: cells 18 and 19
    // of the 8 x 8 test sheet in its top half, 26 and 27 in its bottom half.
    DrawSpriteCell(5, SlotTest, 4, 400, 225, 60);
    ExpectCell(18, 370, 255, 30);
    ExpectCell(19, 430, 255, 30);
    ExpectCell(26, 370, 195, 30);
    ExpectCell(27, 430, 195, 30);
}

TEST_F(DrawingTest, TextPlacement) {
    struct Glyph {
        int32_t x, y, cell;
    };
    struct Case {
        const char* name;
        std::string text;
        uint8_t align;
        std::vector<Glyph> glyphs;
        std::vector<Glyph> gaps;  // places left empty (cell unused)
    };
    const int32_t h = 20, y = 300;
    const Case cases[] = {
        {"align 0 starts at x", "AB", 0, {{400, y, 10}, {440, y, 11}}, {{360, y, 0}, {480, y, 0}}},
        {"align 1 centres the string", "AB", 1, {{380, y, 10}, {420, y, 11}}, {{340, y, 0}, {460, y, 0}}},
        {"align 2 ends at x", "AB", 2, {{360, y, 10}, {400, y, 11}}, {{320, y, 0}, {440, y, 0}}},
        {"other aligns start at x", "AB", 7, {{400, y, 10}, {440, y, 11}}, {{360, y, 0}}},
        {"a space leaves a gap", "A B", 0, {{400, y, 10}, {480, y, 11}}, {{440, y, 0}}},
        {"one glyph for both cases", "a\xB9\xA5z9", 0,
         {{400, y, 10}, {440, y, 41}, {480, y, 41}, {520, y, 35}, {560, y, 9}}, {}},
        {"CR LF breaks the line", "AB\r\nC", 0, {{400, y, 10}, {440, y, 11}, {400, y - 40, 12}},
         {{440, y - 40, 0}, {480, y, 0}}},
        // The shift counts all five bytes: 4 h to the left.
        {"CR LF centred", "AB\r\nC", 1, {{320, y, 10}, {360, y, 11}, {320, y - 40, 12}},
         {{400, y, 0}, {360, y - 40, 0}}},
        {"LF alone neither draws nor moves", "A\nB", 0, {{400, y, 10}, {440, y, 11}}, {{480, y, 0}}},
        {"empty string", "", 1, {}, {{400, y, 0}}},
    };
    const GLuint font = TextureSlots[SlotFont];
    TextureSlots[SlotFont] = TextureSlots[SlotTest];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeginFrame();
        SetBlending(false);
        GLint depthBefore = 0, depthAfter = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        DrawFontText(c.text, c.align, 400, y, h);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        EXPECT_EQ(depthBefore, depthAfter);
        for (const Glyph& g : c.glyphs) ExpectCell(g.cell, g.x, g.y, h);
        for (const Glyph& g : c.gaps) EXPECT_FALSE(Painted(g.x, g.y)) << g.x << ", " << g.y;
    }
    TextureSlots[SlotFont] = font;
}

TEST_F(DrawingTest, RectangleExtentsAndMirroredTexture) {
    MoveBy(400, 225);
    DrawShape(ShapeRectangle, 0, -1, 100, 50);
    EXPECT_TRUE(Painted(301, 225) && Painted(498, 225) && Painted(400, 176) && Painted(400, 273));
    EXPECT_FALSE(Painted(298, 225) || Painted(501, 225) || Painted(400, 173) || Painted(400, 276));
    ExpectPixel(400, 225, {255, 255, 230});

    // t = 0 at the top edge: the sheet shows upside down, its bottom-left
    // cell (56) at the top-left corner and its top-left cell (0) at the bottom.
    BeginFrame();
    SetBlending(false);
    MoveBy(400, 225);
    DrawShape(ShapeRectangle, 0, SlotTest, 160, 160);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    ExpectPixel(400 - 160 + 5, 225 + 160 - 5, Lit(SheetTexel(56, false, true)));
    ExpectPixel(400 - 160 + 5, 225 - 160 + 5, Lit(SheetTexel(0, true, true)));
    ExpectPixel(400 + 160 - 5, 225 - 160 + 5, Lit(SheetTexel(7, true, false)));
}

TEST_F(DrawingTest, PolygonOfFourIsADiamond) {
    MoveBy(400, 225);
    DrawShape(ShapePolygon, 4, -1, 100, 0);
    for (double a : {0.0, 90.0, 180.0, 270.0}) {
        EXPECT_TRUE(PaintedAt(a, 96)) << a;
        EXPECT_FALSE(PaintedAt(a, 104)) << a;
    }
    // Along the diagonals the edge lies at 100 / sqrt 2.
    for (double a : {45.0, 135.0, 225.0, 315.0}) {
        EXPECT_TRUE(PaintedAt(a, 67)) << a;
        EXPECT_FALSE(PaintedAt(a, 75)) << a;
    }
}

TEST_F(DrawingTest, StarHasItsPointsAndNotches) {
    struct Case {
        double a, b;
    };
    // Points at the half steps (the title screen's kind), and at the whole
    // steps: a fan from the first vertex would fill that one's notches.
    const Case cases[] = {{100, 200}, {200, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        BeginFrame();
        SetBlending(false);
        MoveBy(400, 225);
        DrawShape(ShapeStar, 10, -1, c.a, c.b);
        for (int i = 0; i < 10; ++i)
            for (double angle : {i * 36.0, i * 36.0 + 18}) {
                const double r = angle == i * 36.0 ? c.a : c.b;
                EXPECT_TRUE(PaintedAt(angle, r - 6)) << angle;
                EXPECT_FALSE(PaintedAt(angle, r + 6)) << angle;
            }
    }
}

TEST_F(DrawingTest, DiskHasItsRadius) {
    MoveBy(400, 225);
    DrawShape(ShapeDisk, 0, -1, 80, 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(PaintedAt(i * 22.5, 77)) << i * 22.5;
        EXPECT_FALSE(PaintedAt(i * 22.5, 83)) << i * 22.5;
    }
}

TEST_F(DrawingTest, EmptyShapesDrawNothing) {
    MoveBy(400, 225);
    DrawShape(ShapePolygon, 0, -1, 100, 0);
    DrawShape(ShapeStar, 0, -1, 100, 200);
    DrawShape(4, 5, -1, 100, 100);
    DrawShape(-1, 5, SlotTest, 100, 100);
    EXPECT_FALSE(Painted(400, 225) || Painted(400, 300) || Painted(350, 225));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(DrawingTest, EveryColourIsDrawnWithBlueTimesNineTenths) {
    struct Case {
        float r, g, b;
        Texel want;
    };
    const Case cases[] = {
        {1, 1, 1, {255, 255, 230}},
        {0.2f, 0.4f, 1, {51, 102, 230}},
        {1, 0, 0.5f, {255, 0, 115}},
        {0, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        BeginFrame();
        SetBlending(false);
        SetColor(c.r, c.g, c.b, 1);
        MoveBy(400, 225);
        DrawShape(ShapeDisk, 0, -1, 30, 0);
        ExpectPixel(400, 225, c.want);
    }
}

TEST_F(DrawingTest, BackgroundRunsFromTopColourToBottomColour) {
    struct Case {
        float top[3], bottom[3];
    };
    const Case cases[] = {
        {{0.5f, 0.7f, 0.4f}, {0.3f, 0.4f, 0.2f}},  // the start colours
        {{1, 1, 1}, {0, 0, 0}},
        {{0.1f, 0.2f, 0.9f}, {0.9f, 0.8f, 0.7f}},
    };
    for (const Case& c : cases) {
        std::copy(c.top, c.top + 3, PaintColor);
        std::copy(c.bottom, c.bottom + 3, PaintColorDark);
        // The first frame of a run, before any drawing has switched colour
        // material on, looks as every other.
        glDisable(GL_COLOR_MATERIAL);
        BeginFrame();
        DrawBackground();
        for (int32_t y : {0, 225, Height - 1}) {
            // Pixel centres lie half a pixel in: the gradient there.
            const double f = (y + 0.5) / Height;
            auto mix = [&](int i) { return (c.bottom[i] + (c.top[i] - c.bottom[i]) * f) * 255; };
            const Texel want{int(std::lround(mix(0))), int(std::lround(mix(1))), int(std::lround(mix(2) * 0.9))};
            for (int32_t x : {0, 400, Width - 1}) ExpectPixel(x, y, want);
        }
    }
}

}  // namespace
