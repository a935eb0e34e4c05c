// The fish mesh and the fish's drawing, read back from pixels, with a known
// picture standing in for the fish sheet.
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "creatures/UnitRybki.h"
#include "graphics/Batch.h"
#include "graphics/UnitTex.h"
#include "core/Numeric.h"
#include "core/World.h"
#include "tests/support/GlFixture.h"

namespace {

// A 2 x 2 sheet whose every cell is cut into five vertical bands, one per
// mesh column: band k has red 40 + 50 k, and cell c has green 40 + 60 c.
constexpr int32_t CellW = 320, CellH = 64, BandW = CellW / 5;
uint8_t BandRed(int32_t band) { return uint8_t(40 + 50 * band); }
uint8_t CellGreen(int32_t cell) { return uint8_t(40 + 60 * cell); }

class FishDrawingTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        std::vector<uint8_t> texels;
        // Rows bottom first: the top row of cells is the second half.
        for (int32_t y = 0; y < 2 * CellH; ++y)
            for (int32_t x = 0; x < 2 * CellW; ++x) {
                const int32_t cell = (y < CellH ? 2 : 0) + x / CellW;
                texels.insert(texels.end(), {BandRed((x % CellW) / BandW), CellGreen(cell), 0, 255});
            }
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2 * CellW, 2 * CellH, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        saved_ = TextureSlots[SlotFish];
        TextureSlots[SlotFish] = texture_;
        BeginFrame();
        SetBlending(false);
        glEnable(GL_COLOR_MATERIAL);
        SetColor(1, 1, 1, 1);
    }
    void TearDown() override {
        TextureSlots[SlotFish] = saved_;
        glDeleteTextures(1, &texture_);
        GlTest::TearDown();
    }

    // A big white fish of kind 0 at the middle of the field, tail at full
    // length, alone in the list.
    static TRybka* PlaceFish(double tilt, double flip) {
        RybkiList.Clear();
        TRybka* f = TRybka::Create(400, 225, 0, 0);
        f->Size = 100;
        f->Kind = 0;
        f->Wag = 1;
        f->Tilt = tilt;
        f->Flip = flip;
        f->ColorR = f->ColorG = f->ColorB = 1;
        return f;
    }
    static bool Painted(int32_t x, int32_t y) {
        const auto p = Pixel(x, y);
        return p.r != 0 || p.g != 0 || p.b != 0;
    }
    // Band shown at a pixel, -1 for none.
    static int32_t BandAt(int32_t x, int32_t y) {
        const auto p = Pixel(x, y);
        if (p.r == 0 && p.g == 0) return -1;
        for (int32_t k = 0; k < 5; ++k)
            if (std::abs(p.r - BandRed(k)) <= 3) return k;
        return -2;
    }
    // Where each band starts along row y (six edges: five starts and the end).
    static std::vector<int32_t> Edges(int32_t y) {
        std::vector<int32_t> edges;
        int32_t last = -1;
        for (int32_t x = 0; x < Width; ++x) {
            const int32_t b = BandAt(x, y);
            if (b != last) {
                if (b >= 0 || last >= 0) edges.push_back(x);
                last = b;
            }
        }
        return edges;
    }

    GLuint texture_ = 0, saved_ = 0;
};

TEST_F(FishDrawingTest, TheMeshSpansFromOneStepInToTheBentRear) {
    const double x0 = 300, y0 = 225, h = 100;
    for (double wag : {1.0, 0.8, 0.6}) {
        BeginFrame();
        SetBlending(false);
        SetColor(1, 1, 1, 1);
        DrawFishMesh(0, 5, SlotFish, x0, y0, h, wag, 2);
        const double step = 2 * h / 5;
        // The first column one step right of x0 - h; the rear three squeezed.
        std::vector<double> want = {x0 - 0.6 * h, x0 - 0.2 * h, x0 + 0.2 * h};
        want.push_back(want.back() + step * (0.4 + 0.6 * wag));
        want.push_back(want.back() + step * (0.2 + 0.8 * wag));
        want.push_back(want.back() + step * wag);
        const std::vector<int32_t> got = Edges(int32_t(y0));
        ASSERT_EQ(got.size(), want.size()) << "wag " << wag;
        for (size_t k = 0; k < want.size(); ++k)
            EXPECT_NEAR(got[k], want[k], 1.0) << "wag " << wag << " edge " << k;
        // Vertically from y0 - h to y0 + h.
        EXPECT_TRUE(Painted(int32_t(x0), int32_t(y0 - h)) && Painted(int32_t(x0), int32_t(y0 + h - 1)));
        EXPECT_FALSE(Painted(int32_t(x0), int32_t(y0 - h - 2)) || Painted(int32_t(x0), int32_t(y0 + h + 1)));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
}

TEST_F(FishDrawingTest, CellsAreNumberedRowByRowFromTheTopLeft) {
    for (int32_t cell = 0; cell < 4; ++cell) {
        BeginFrame();
        SetBlending(false);
        SetColor(1, 1, 1, 1);
        DrawFishMesh(cell, 5, SlotFish, 400, 225, 50, 1, 2);
        EXPECT_NEAR(Pixel(400, 225).g, CellGreen(cell), 3) << cell;
        EXPECT_NEAR(Pixel(400, 260).g, CellGreen(cell), 3) << cell;
    }
}

TEST_F(FishDrawingTest, AFishIsTiltedFirstThenMirrored) {
    struct Case {
        double tilt, flip, r;  // r: the rotation the picture gets
    };
    const Case cases[] = {{0, 1, 0}, {10, 1, 10}, {350, 1, 350}, {170, -1, 10}, {190, -1, -10}};
    for (const Case& c : cases) {
        BeginFrame();
        PlaceFish(c.tilt, c.flip);
        RenderRybki();
        // The middle of the rear band lies 120 from the centre along the
        // rotated x axis, then mirrored by Flip.
        const double a = c.r * std::numbers::pi / 180;
        EXPECT_EQ(BandAt(RoundInt(400 + c.flip * 120 * std::cos(a)), RoundInt(225 + 120 * std::sin(a))), 4)
            << "tilt " << c.tilt << " flip " << c.flip;
        EXPECT_EQ(BandAt(RoundInt(400 - c.flip * 40 * std::cos(a)), RoundInt(225 - 40 * std::sin(a))), 0)
            << "tilt " << c.tilt << " flip " << c.flip;
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    }
}

TEST_F(FishDrawingTest, FlipNarrowsThePicture) {
    for (double flip : {1.0, 0.5, -0.5}) {
        BeginFrame();
        PlaceFish(0, flip);
        RenderRybki();
        const std::vector<int32_t> got = Edges(225);
        ASSERT_EQ(got.size(), 6u) << flip;
        const double a = 400 + flip * -60, b = 400 + flip * 140;
        EXPECT_NEAR(got.front(), std::fmin(a, b), 1.0) << flip;
        EXPECT_NEAR(got.back(), std::fmax(a, b), 1.0) << flip;
    }
}

TEST_F(FishDrawingTest, AFishUnderThePointerPulsesAtFullOpacity) {
    TRybka* f = TRybka::Create(400, 225, 0, 0);
    f->Size = 100;
    f->Kind = 3;
    f->Wag = 1;
    f->ColorR = 1, f->ColorG = 0.2, f->ColorB = 1;
    f->Alpha = 1;
    struct Case {
        bool under;
        int32_t frame;
        double wantR, wantG;  // colour factors
    };
    const double s = std::sin(8 / 5.0);
    const Case cases[] = {
        {false, 8, 1, 0.2}, {true, 8, 1 - 0.4 * s, 0}, {true, 0, 1, 0.2}, {true, -8, 1 + 0.4 * s, 0.2 + 0.4 * s},
    };
    for (const Case& c : cases) {
        BeginFrame();
        f->UnderCursor = c.under;
        FrameCount = c.frame;
        RenderRybki();
        // The fish's own centre shows band 1 of cell 3. Colours above 1 are
        // clamped by the pipeline.
        const auto p = Pixel(400, 225);
        EXPECT_NEAR(p.r, BandRed(1) * std::fmin(c.wantR, 1.0), 3) << c.under << " " << c.frame;
        EXPECT_NEAR(p.g, CellGreen(3) * std::fmin(c.wantG, 1.0), 3) << c.under << " " << c.frame;
    }
}

TEST_F(FishDrawingTest, RenderingChangesNoFish) {
    for (int i = 0; i < 20; ++i) TRybka::CreateRandom();
    ProcessRybki();
    std::vector<std::vector<double>> before;
    auto fields = [](const TRybka* f) {
        return std::vector<double>{f->X,     f->Y,    f->TargetX, f->TargetY,    f->VX,
                                   f->VY,    f->Size, f->Phase,   f->Wag,        f->Tilt,
                                   f->TiltTarget, f->Flip, f->Speed, double(f->Mode),
                                   double(f->UnderCursor)};
    };
    for (const TRybka* f : RybkiList) before.push_back(fields(f));
    BeginFrame();
    RenderRybki();
    size_t i = 0;
    for (const TRybka* f : RybkiList) EXPECT_EQ(fields(f), before[i++]);
    EXPECT_EQ(i, 20u);
}

}  // namespace
