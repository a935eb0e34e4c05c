// Particles and seeds on real pixels: blending, stacking, and drawing that
// leaves the world alone.
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "graphics/Scene.h"
#include "objects/UnitParticles.h"
#include "objects/UnitPestki.h"
#include "game/FrameLoop.h"
#include "core/Pointer.h"
#include "core/World.h"
#include "tests/support/GlFixture.h"

namespace {

class ParticleDrawingTest : public GlTest {
protected:
    // An untextured square of half-side 10 at (x, y).
    static TParticle* Square(double x, double y, double r, double g, double b, double alpha) {
        TParticle* p = TParticle::Create(ShapeRectangle, x, y, 0, 0, r, g, b, alpha, 10, -1, -1,
                                         false, 0, 0);
        // Create is given a single size, so the second one is set here to make the shape square.
        p->Size2 = 10;
        return p;
    }
};

TEST_F(ParticleDrawingTest, AParticleIsBlendedOverTheBackgroundByItsAlpha) {
    for (double alpha : {1.0, 0.5, 0.0}) {
        // Drops the square of the previous alpha, which would otherwise be drawn again beneath the
        // new one.
        ParticlesList.Clear();
        BeginFrame();
        DrawBackground();
        // Taken at the same pixel before the square is drawn, as the blend's other term. At alpha
        // 0.5 the red should be 127.5 plus half of this value.
        const auto under = Pixel(200, 100);
        Square(200, 100, 1, 0, 0, alpha);
        RenderParticles();
        const auto got = Pixel(200, 100);
        EXPECT_NEAR(got.r, 255 * alpha + under.r * (1 - alpha), 2) << "alpha " << alpha;
        EXPECT_NEAR(got.g, under.g * (1 - alpha), 2) << "alpha " << alpha;
        // Code that draws afterwards depends on the state left behind, so it is checked at each
        // alpha, 0 included.
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    }
}

TEST_F(ParticleDrawingTest, NewerParticlesLieOverOlderOnesAndParticlesOverSeeds) {
    TPestka::Create(0, 300, 200, 0, 0, 1, 1, 1, 15);
    Square(300, 200, 1, 0, 0, 1);
    // The squares span x 290..310 and 295..315. So x = 302 lies in both, with the newer blue on
    // top, while x = 292 lies in the red one alone.
    Square(305, 200, 0, 0, 1, 1);
    TitleTimer = 0;  // the title screen would cover them
    BeginFrame();
    RenderAll();
    const auto overlap = Pixel(302, 200);
    EXPECT_LT(overlap.r, 3);
    // The light dims full blue to about nine tenths, 229.5 of 255, hence a bound of 225 where red
    // gets 250.
    EXPECT_GT(overlap.b, 225);
    const auto redOnly = Pixel(292, 200);
    EXPECT_GT(redOnly.r, 250);
    EXPECT_LT(redOnly.b, 3);
}

TEST_F(ParticleDrawingTest, RenderingChangesNoParticleOrSeed) {
    EffectOn[8] = EffectOn[9] = true;
    WheelDelta = 1;
    TPestka::Create(2, 100, 100, 1, 1, 1, 1, 1, 2);
    // Thirty ticks let the particles and seeds build up and move before the comparison.
    for (int i = 0; i < 30; ++i) {
        ProcessParticles();
        ProcessPestki();
    }
    auto snapshot = [] {
        std::vector<double> v;
        for (const TParticle* p : ParticlesList)
            v.insert(v.end(), {p->X, p->Y, p->VX, p->VY, p->Angle, p->Alpha, double(p->Dead)});
        for (const TPestka* s : PestkiList)
            v.insert(v.end(), {s->X, s->Y, s->VX, s->VY, s->Angle, s->Alpha, double(s->Dead)});
        return v;
    };
    const auto before = snapshot();
    // Each particle or seed adds seven numbers, so more than 100 means at least 15 of them; with
    // empty lists the comparison would prove nothing.
    ASSERT_GT(before.size(), 100u);
    BeginFrame();
    RenderAll();
    // The doubles are compared exactly, and an added, removed or reordered entry would normally
    // show as well.
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
