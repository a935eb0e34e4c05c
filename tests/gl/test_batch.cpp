// The batched path draws the pictures the immediate path draws: seeded worlds
// with every effect, every shape kind textured and plain, shadows, pulsing
// objects, the open panel and the title, rendered both ways and compared
// pixel by pixel.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "creatures/UnitMuchy.h"
#include "creatures/UnitRobaki.h"
#include "creatures/UnitRybki.h"
#include "creatures/UnitWaz.h"
#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "graphics/SpriteCells.h"
#include "graphics/UnitTex.h"
#include "objects/UnitButtons.h"
#include "objects/UnitKulki.h"
#include "objects/UnitParticles.h"
#include "objects/UnitPestki.h"
#include "objects/UnitZnaki.h"
#include "panel/ControlPanel.h"
#include "game/FrameLoop.h"
#include "core/Host.h"
#include "core/Items.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/Kinds.h"
#include "tests/support/GlFixture.h"

namespace {

class BatchTest : public GlTest {
protected:
    void TearDown() override {
        BatchedDrawing = true;
        TightSprites = true;
        GlTest::TearDown();
    }

    // The world's frame through one path. Drawn twice: the second frame
    // starts from the state the first left, as every frame of a run does.
    static std::vector<uint8_t> Frame(bool batched, bool tight = true) {
        BatchedDrawing = batched;
        TightSprites = tight;
        RenderFrame();
        RenderFrame();
        BatchedDrawing = true;
        TightSprites = true;
        return Gl->ReadPixels();
    }
};

struct Difference {
    int Any = 0;     // pixels with any channel off at all
    int Beyond2 = 0;  // pixels with a channel off by more than 2 levels
    int Largest = 0;
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference d;
    for (size_t i = 0; i < a.size(); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 4; ++c) most = std::max(most, std::abs(int(a[i + c]) - int(b[i + c])));
        d.Largest = std::max(d.Largest, most);
        d.Any += most > 0;
        d.Beyond2 += most > 2;
    }
    return d;
}

// Pixels more than 2 levels off the reference in `now` that were not in `before`.
int NewBeyond2(const std::vector<uint8_t>& reference, const std::vector<uint8_t>& before,
               const std::vector<uint8_t>& now) {
    auto off = [&](const std::vector<uint8_t>& p, size_t i) {
        int most = 0;
        for (size_t c = 0; c < 4; ++c) most = std::max(most, std::abs(int(p[i + c]) - int(reference[i + c])));
        return most;
    };
    int n = 0;
    for (size_t i = 0; i < reference.size(); i += 4) n += off(now, i) > 2 && off(before, i) <= 2;
    return n;
}

// Shapes of every kind, each plain and textured from a leaf; the textured
// kinds without texture coordinates take the texel of the last one set.
void AddShapeParticles() {
    for (int32_t shape = ShapeRectangle; shape <= ShapeDisk; ++shape)
        for (const int32_t texture : {-1, int32_t(SlotLeaf2)})
            for (int i = 0; i < 6; ++i)
                TParticle::Create(shape, Random() * WorldWidth, Random() * WorldHeight, Random() - 0.5,
                                  Random() - 0.5, Random(), Random(), Random(), 1 - Random() * 0.5,
                                  Random() * 20 + 4, texture, -1, false, 0, 10);
}

// Every kind, switched on, plus painted ones; rain and snow; a few ticks so
// that chains unfold, letters grow and balls fall.
void BusyWorld() {
    for (bool& on : EffectOn) on = true;
    for (int32_t& amount : EffectAmount) amount = 300;
    for (int i = 0; i < 8; ++i) {
        TButtonBox::CreateRandom(0, 0);
        TButtonBox::CreateRandom(1, 1);
        TZnak::CreateRandom();
        TKulka::CreateRandom();
        TRybka::CreateRandom();
        TMucha::CreateRandom();
        TRobak::CreateRandom();
        TPestka::Create(Random(4), Random() * WorldWidth, Random() * WorldHeight, 0, 0, 1, 1, 1,
                        Random() * 2 + 1);
    }
    for (int i = 0; i < 4; ++i) TWaz::CreateRandom(Random(30) + 10, true);
    AddShapeParticles();
}

void Ticks(int count) {
    for (int i = 0; i < count; ++i) ProcessTick();
}

// Pulse every object that can, lift one box with its shadow.
void Highlight() {
    for (TButtonBox* box : ButtonsList) box->UnderCursor = true;
    for (TRybka* fish : RybkiList) fish->UnderCursor = true;
    for (TKulka* ball : KulkiList) ball->UnderCursor = true;
    for (TZnak* letter : ZnakiList) letter->UnderCursor = true;
    if (ButtonsList.Count() > 0) ButtonsList.Item(0)->Dragged = true;
}

void OpenPanel(int32_t item) {
    PanelState.PanelSlide = 0;
    PanelState.OptionRowShown = true;
    PanelState.PanelHeight = 80;
    PanelState.OpenItem = item;
    PanelState.HoveredItem = item;
    PanelState.HoveredOption = 2;
    for (size_t i = 0; i < PanelState.ItemOn.size(); i += 2) PanelState.ItemOn[i] = true;
    PanelState.OptionOn[size_t(item)][1] = true;
}

TEST_F(BatchTest, BatchedFramesMatchTheImmediateOnes) {
    struct Case {
        const char* name;
        uint32_t seed;
        void (*build)();
    };
    const Case cases[] = {
        {"the title over an empty field", 1, [] {}},
        {"the title fading over a busy world", 2,
         [] {
             BusyWorld();
             Ticks(30);
             TitleTimer = 120;
         }},
        {"every kind, the pointer resting, some pulsing", 3,
         [] {
             BusyWorld();
             Ticks(60);
             TitleTimer = 0;
             Highlight();
         }},
        {"the panel open over a busy world, a tool chosen", 4,
         [] {
             BusyWorld();
             Ticks(40);
             TitleTimer = 0;
             CurrentTool = 10;
             MouseX = 300;
             MouseY = 200;
             OpenPanel(1);
             Highlight();
         }},
        {"big letters and balls turned, growing and shrinking; rain and snow", 6,
         [] {
             EffectOn[SwitchRain] = EffectOn[SwitchSnow] = true;
             for (int i = 0; i < 30; ++i) {
                 TZnak* z = TZnak::CreateRandom();
                 z->Size = 40 + Random() * 120;
                 z->BurstTimer = i % 3 == 0 ? 1 + Random(20) : 0;
                 TKulka::Create(Random() * WorldWidth, Random() * WorldHeight, Random() - 0.5, Random() - 0.5);
             }
             Ticks(20);
             TitleTimer = 0;
             Highlight();
         }},
        {"leaf tiles, seeds and leaf confetti from a few pixels to most of the field, turned and stretched",
         7,
         [] {
             for (int i = 0; i < 40; ++i) {
                 TButtonBox* box = TButtonBox::CreateRandom(1, 1);
                 box->Size = std::exp2(Random() * 8);
                 box->Size2 = box->Size * (0.3 + Random() * 3);
                 box->Dragged = i % 7 == 0;
                 TPestka::Create(Random(4), Random() * WorldWidth, Random() * WorldHeight, 0, 0, 1, 1, 1,
                                 std::exp2(Random() * 6 - 1));
                 TParticle::Create(ShapeRectangle, Random() * WorldWidth, Random() * WorldHeight, 0, 0, 1, 1,
                                   1, 1, std::exp2(Random() * 7), SlotLeaf1 + Random(4), -1, false, 0, 10);
             }
             TitleTimer = 0;
         }},
        {"a crowd pressing on every edge", 5,
         [] {
             BusyWorld();
             for (int i = 0; i < 400; ++i) {
                 const double x = Random(2) * WorldWidth + (Random() - 0.5) * 30;
                 TParticle::Create(9999, x, Random() * WorldHeight, 0, 0, Random(), Random(), Random(),
                                   0.8, Random() * 15 + 3, -1, -1, false, 0, 10);
             }
             Ticks(5);
             TitleTimer = 0;
             OpenPanel(11);
         }},
    };
    const size_t pixels = size_t(Width) * size_t(Height);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld(ClientWidth, ClientHeight);
        RandomSeed(c.seed);
        TitleTimer = 0;
        const std::vector<uint8_t> empty = Frame(false);
        TitleTimer = 1000;
        c.build();
        const std::vector<uint8_t> reference = Frame(false);
        const std::vector<uint8_t> batched = Frame(true);
        const std::vector<uint8_t> wholeCells = Frame(true, false);
        // The frame shows something besides the background.
        EXPECT_GT(size_t(Compare(empty, reference).Beyond2), pixels / 20);
        // Vertices placed by the CPU's arithmetic instead of the driver's
        // round differently in the last bit: a few pixels of interpolated
        // colour move by a level, and now and then a pixel centre lying on
        // an edge falls to the other side.
        const Difference d = Compare(reference, batched);
        EXPECT_LE(size_t(d.Any), pixels / 1000);
        EXPECT_LE(size_t(d.Beyond2), pixels / 10000) << "largest difference " << d.Largest;
        // Sprites filling only what their cells can show move no pixel more
        // than 2 levels away from the reference that filling whole cells
        // kept within them.
        EXPECT_EQ(NewBeyond2(reference, wholeCells, batched), 0);
    }
}

}  // namespace
