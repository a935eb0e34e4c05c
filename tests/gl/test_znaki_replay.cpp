// The letter road as a child plays it, through the replay runner: pick the
// letter tool on the panel, paint letters, let them grow in, then press the
// keys of the letters on screen. The frames are written to letter-road/ in
// the build folder.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "objects/UnitParticles.h"
#include "objects/UnitZnaki.h"
#include "core/KeyTable.h"
#include "core/Numeric.h"
#include "core/Pointer.h"
#include "core/World.h"
#include "tests/support/Frames.h"
#include "tests/support/GlFixture.h"
#include "tests/support/ReplayFixture.h"
#include "tools/offscreen/PngWriter.h"
#include "tools/replay/Replay.h"

namespace {

class LetterRoadTest : public ReplayTest {
protected:
    LetterRoadTest() : ReplayTest(77, "letter-road") {}
    static int32_t KeyOf(char c) {
        for (const TKeyRow& row : KeyTable)
            if (!row.NeedsAltGr && !row.NeedsShift && row.Character == static_cast<uint8_t>(c)) return row.Code;
        return -1;
    }
    static std::map<char, int> Characters() {
        std::map<char, int> n;
        for (const TZnak* z : ZnakiList) ++n[z->Character];
        return n;
    }
    // Changed pixels in the box around a letter's place.
    int ChangedAround(const std::string& a, const std::string& b, double x, double y, double r) const {
        const auto lo = [](double v) { return std::max(0, TruncInt(v)); };
        return ChangedPixels(shots_.at(a), shots_.at(b), W, H, lo(x - r), std::min(W, TruncInt(x + r)), lo(y - r),
                             std::min(H, TruncInt(y + r)));
    }
};

TEST_F(LetterRoadTest, PaintGrowAndPopWithTheirKeys) {
    // 1. Up to the letter icon (item 3, x 231) once the title is gone.
    Play(At(2) + MoveTo(231, 440) + At(520) + "down left\n" + At(522) + "up left\n");
    ASSERT_EQ(CurrentTool, 3);

    // 2. A slow stroke across the middle.
    Play(At(524) + MoveTo(150, 225) + "run 5\nshot before\n");
    std::string stroke = At(540) + "down left\n";
    for (int32_t t = 1; t <= 120; ++t) stroke += At(540 + t) + "move 2 0\n";
    Play(stroke + At(661) + "up left\n" + MoveTo(400, 20) + "run 1\nshot growing\n");
    const int painted = ZnakiList.Count();
    EXPECT_GE(painted, 8);  // one tick in eight: about 15
    EXPECT_LE(painted, 30);
    int growing = 0;
    for (const TZnak* z : ZnakiList) growing += z->GrowTimer > 0;
    EXPECT_GT(growing, 0);

    // 3. All grown after 50 ticks; nothing has burst yet.
    Play("run 50\nshot grown\n");
    ASSERT_EQ(ZnakiList.Count(), painted);
    for (const TZnak* z : ZnakiList) ASSERT_EQ(z->GrowTimer, 0);
    EXPECT_EQ(ParticlesList.Count(), 0);
    EXPECT_GT(ChangedPixels(shots_.at("growing"), shots_.at("grown"), W, H, 0, W, 0, H), 2000);

    // 4. The key of the first letter, pressed and released within one tick.
    const std::map<char, int> before = Characters();
    const TZnak* first = ZnakiList.Item(0);
    const char c1 = first->Character;
    const double x1 = first->X, y1 = first->Y;
    Play(At(Ticks() + 1) + "key down " + std::to_string(KeyOf(c1)) + "\nkey up " +
         std::to_string(KeyOf(c1)) + "\nrun 10\nshot popped\n");
    for (const TZnak* z : ZnakiList) EXPECT_EQ(z->BurstTimer > 0, z->Character == c1) << z->Character;
    EXPECT_GE(ParticlesList.Count(), before.at(c1) * 5);
    EXPECT_GT(ChangedAround("grown", "popped", x1, y1, 60), 500);

    // 5. Gone 40 ticks after the press; the others stay.
    Play("run 30\nshot after\n");
    std::map<char, int> want = before;
    want.erase(c1);
    EXPECT_EQ(Characters(), want);

    // 6. Another letter's key held down for a second: it pops once, and a
    //    keypad digit pops nothing.
    if (!want.empty()) {
        const char c2 = want.begin()->first;
        Play(At(Ticks() + 1) + "key down " + std::to_string(KeyOf(c2)) + "\nkey down 0x4F\nrun 60\n" +
             "key up " + std::to_string(KeyOf(c2)) + "\nkey up 0x4F\nrun 1\n");
        want.erase(c2);
        EXPECT_EQ(Characters(), want);
    }
}

// A grown letter at the centre: its glyph fills its cell of half-size Size,
// its shadow lies 15 units right and down, and while it grows it is drawn
// small but never below a half-size of 10.
TEST_F(LetterRoadTest, ALetterIsDrawnAtItsSizeWithAShadow) {
    struct Case {
        int32_t grow;
        double wantHalf;
    };
    for (const Case& c : {Case{0, 80}, Case{50, 13.56}, Case{21, 80 / 3.0}}) {
        ZnakiList.Clear();
        TZnak* z = TZnak::Create(400, 225, 0, 0);
        z->Character = 'H';
        z->Size = 80;
        z->ColorR = 1, z->ColorG = 0, z->ColorB = 0, z->Alpha = 1;
        z->GrowTimer = c.grow;
        PaintColor[0] = PaintColor[1] = PaintColor[2] = 1;
        PaintColorDark[0] = PaintColorDark[1] = PaintColorDark[2] = 1;
        TitleTimer = 0;
        const std::vector<uint8_t> frame = replay_->Frame();
        auto at = [&](int32_t x, int32_t y) { return &frame[(size_t(H - 1 - y) * W + size_t(x)) * 4]; };
        // Red ink: the letter; grey below white: the shadow.
        int32_t minX = W, maxX = -1, minY = H, maxY = -1, shadowRight = -1;
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const uint8_t* p = at(x, y);
                if (p[0] > 200 && p[1] < 80 && p[2] < 80) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                } else if (p[0] < 240 && std::abs(p[0] - p[1]) < 6 && std::abs(p[1] - p[2]) < 6) {
                    shadowRight = std::max(shadowRight, x);
                }
            }
        ASSERT_GE(maxX, 0) << c.grow;
        // The glyph of H takes most of its cell, and never leaves it.
        EXPECT_GE(minX, 400 - c.wantHalf - 1) << c.grow;
        EXPECT_LE(maxX, 400 + c.wantHalf + 1) << c.grow;
        EXPECT_GE(minY, 225 - c.wantHalf - 1) << c.grow;
        EXPECT_LE(maxY, 225 + c.wantHalf + 1) << c.grow;
        EXPECT_GT(maxY - minY, c.wantHalf) << c.grow;
        EXPECT_GT(maxX - minX, c.wantHalf * 0.8) << c.grow;
        EXPECT_GT(shadowRight, maxX + 10) << c.grow;
    }
}

}  // namespace
