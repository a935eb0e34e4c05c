// The adults' chords as the world sees them through its input source: the
// panel lock, which keeps the panel shut and the top edge playing like the
// rest, and the clean slate, which ends everything on the field at once and
// keeps the switches, amounts, tool and colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Items.h"
#include "core/Pointer.h"
#include "core/Sounds.h"
#include "core/World.h"
#include "creatures/UnitMuchy.h"
#include "creatures/UnitRobaki.h"
#include "creatures/UnitRybki.h"
#include "creatures/UnitWaz.h"
#include "game/Kinds.h"
#include "objects/UnitButtons.h"
#include "objects/UnitKulki.h"
#include "objects/UnitParticles.h"
#include "objects/UnitPestki.h"
#include "objects/UnitZnaki.h"
#include "panel/ControlPanel.h"
#include "tests/support/WorldFixture.h"

namespace {

class ChordTest : public WorldTest {
protected:
    // The panel's part of a tick, with the pointer set by hand (800 x 450).
    void PanelTick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            UpdatePanel();
            ApplyToKinds(ApplyPanelActions());
            LeftPressed = RightPressed = false;
        }
    }
    void PointAt(double x, double y) {
        MouseX = x;
        MouseY = y;
    }
    void Click(bool left) {
        (left ? LeftPressed : RightPressed) = true;
        (left ? LeftDown : RightDown) = true;
        PanelTick();
        (left ? LeftDown : RightDown) = false;
    }
    static double ItemX(int32_t i) { return 66.0 * i + 33; }
    bool PanelShown() const { return PanelState.PanelSlide < 1; }
    bool PanelHidden() const { return PanelState.PanelSlide > PanelState.PanelHeight - 11; }
};

struct RecordingSink : TSoundSink {
    std::vector<TSound> played;
    void Play(const TSound& sound) override { played.push_back(sound); }
    void Weather(float, float) override {}
};

// One of every kind that can be painted, seeds and particles included.
void PaintedField() {
    TParticle::Create(0, 10, 10, 0, 0, 1, 1, 1, 1, 5, -1, -1, false, 1, 10);
    for (int i = 0; i < 3; ++i) {
        TPestka::Create(i % 4, 20 + i, 20, 0, 0, 1, 1, 1, 2);
        TRybka::Create(300 + i, 200, 0, 0);
        TRobak::Create(5, 400 + i, 100);
        TButtonBox::Create(i % 2, 500 + i * 30, 300, 0, 0, 0);
        TZnak::Create(100 + i * 40, 300, 0, 0);
        TMucha::Create(700, 200 + i, 0, 0, 10);
        TWaz::Create(3, 600, 100 + i, 0, 0, true);
        TKulka::Create(200 + i * 30, 150, 0, 0);
    }
}

TEST_F(ChordTest, LockedThePanelTakesNoClickAndStaysShutWithThePointerAtTheTop) {
    CurrentTool = ItemBalls;
    EffectOn[SwitchFish] = true;
    // Open: the pointer at the top edge shows the panel.
    PointAt(ItemX(ItemLetters), 449);
    PanelTick(60);
    ASSERT_TRUE(PanelShown());
    ASSERT_TRUE(PointerOverPanel);
    const int32_t openItem = PanelState.OpenItem;

    SetPanelLocked(true);
    EXPECT_TRUE(PanelLocked);
    // Hidden at once, though the pointer has not left: no hide delay.
    PanelTick();
    EXPECT_EQ(PanelState.PanelSlideTarget, PanelState.PanelHeight - 10);
    EXPECT_FALSE(PointerOverPanel);
    // Clicks on every item and where the option row would be, both buttons,
    // at the very top edge and just under it.
    for (double y : {450.0, 440.0, 420.0, 390.0})
        for (int32_t item = 0; item < ItemCount; ++item) {
            PointAt(ItemX(item), y);
            Click(true);
            Click(false);
            EXPECT_EQ(PanelState.HoveredItem, -1);
            EXPECT_EQ(PanelState.HoveredOption, -1);
            EXPECT_FALSE(PointerOverPanel) << "item " << item << " at " << y;
        }
    PanelTick(200);
    EXPECT_TRUE(PanelHidden()) << PanelState.PanelSlide;
    // What the adult chose stays as it was.
    EXPECT_EQ(CurrentTool, ItemBalls);
    EXPECT_EQ(PanelState.OpenItem, openItem);
    for (int32_t s = 0; s < 10; ++s) EXPECT_EQ(EffectOn[s], s == SwitchFish) << "switch " << s;
    // The top edge plays like anywhere else: the held left button paints.
    PointAt(400, 449);
    LeftDown = true;
    PanelTick();
    EXPECT_TRUE(MayPaint(ItemBalls));
    LeftDown = false;

    // Unlocked with the pointer still at the top: the panel comes back and
    // takes clicks again.
    SetPanelLocked(false);
    PanelTick(60);
    EXPECT_TRUE(PanelShown()) << PanelState.PanelSlide;
    EXPECT_TRUE(PointerOverPanel);
    PointAt(ItemX(ItemFish), 440);
    Click(true);
    EXPECT_EQ(CurrentTool, ItemFish);
}

TEST_F(ChordTest, TheLockChordTogglesOnceAStrikeAndShowsItsSignForAMoment) {
    Input.Chord(TChord::LockPanel);
    Tick();
    EXPECT_TRUE(PanelLocked);
    EXPECT_GT(PanelState.LockSign, 0);
    // One strike is one toggle, however long the world runs after it.
    Tick(LockSignTicks);
    EXPECT_TRUE(PanelLocked);
    EXPECT_EQ(PanelState.LockSign, 0);
    Input.Chord(TChord::LockPanel);
    Tick();
    EXPECT_FALSE(PanelLocked);
    EXPECT_GT(PanelState.LockSign, 0);
    // A world reset starts unlocked.
    SetPanelLocked(true);
    ResetWorld(ClientWidth, ClientHeight);
    EXPECT_FALSE(PanelLocked);
    EXPECT_EQ(PanelState.LockSign, 0);
}

TEST_F(ChordTest, TheCleanSlateEndsEverythingWithOnePopAndKeepsWhatTheAdultChose) {
    PaintedField();
    // Switches whose allowed number is 0 (amount 10): nothing comes by itself.
    for (int32_t item : {ItemFish, ItemLetters, ItemBalls, ItemSnake, ItemShapeBoxes})
        EffectOn[SwitchOf(TItem(item))] = true, EffectAmount[item] = 10;
    EffectAmount[ItemWorms] = 2000;
    CurrentTool = ItemSnake;
    SetPaintColor(PresetColors[4]);
    SetPanelLocked(true);
    const std::vector<bool> switches(EffectOn, EffectOn + 10);
    const std::vector<int32_t> amounts(EffectAmount, EffectAmount + 11);
    const std::vector<float> colours = {PaintColor[0], PaintColor[1], PaintColor[2],
                                        PaintColorDark[0], PaintColorDark[1], PaintColorDark[2]};
    const int particlesBefore = ParticlesList.Count();
    RecordingSink sink;
    SoundSink = &sink;

    Input.Chord(TChord::ClearField);
    Tick();
    SoundSink = nullptr;

    EXPECT_EQ(PestkiList.Count(), 0);
    EXPECT_EQ(RybkiList.Count(), 0);
    EXPECT_EQ(RobakiList.Count(), 0);
    EXPECT_EQ(ZnakiList.Count(), 0);
    EXPECT_EQ(MuchyList.Count(), 0);
    EXPECT_EQ(WazList.Count(), 0);
    EXPECT_EQ(KulkiList.Count(), 0);
    // The boxes burst: they shrink away as under the right button.
    for (const TButtonBox* b : ButtonsList) EXPECT_NE(b->BurstTimer, 0);
    // Their splash flies.
    EXPECT_GT(ParticlesList.Count(), particlesBefore);
    int pops = 0;
    for (const TSound& s : sink.played) pops += s.Kind == TSoundKind::Pop ? 1 : 0;
    EXPECT_EQ(pops, 1);

    EXPECT_EQ(std::vector<bool>(EffectOn, EffectOn + 10), switches);
    EXPECT_EQ(std::vector<int32_t>(EffectAmount, EffectAmount + 11), amounts);
    EXPECT_EQ(CurrentTool, ItemSnake);
    EXPECT_TRUE(PanelLocked);
    EXPECT_EQ((std::vector<float>{PaintColor[0], PaintColor[1], PaintColor[2], PaintColorDark[0],
                                  PaintColorDark[1], PaintColorDark[2]}),
              colours);

    // Once the boxes have shrunk, only the fading splash is left.
    Tick(60);
    EXPECT_EQ(ButtonsList.Count(), 0);
    for (const TKind& k : Kinds) {
        if (std::string(k.Name) != "particles") {
            EXPECT_EQ(k.Count(), 0) << k.Name;
        }
    }
}

TEST_F(ChordTest, TheCleanSlateOnAnEmptyFieldIsSilent) {
    RecordingSink sink;
    SoundSink = &sink;
    Input.Chord(TChord::ClearField);
    Tick();
    SoundSink = nullptr;
    EXPECT_TRUE(sink.played.empty());
    EXPECT_TRUE(WorldIsEmpty());
}

}  // namespace
