// The same seed and the same input give the same world: a long run that
// drives every effect through the panel and the mouse, digested at several
// points, twice.
#include <sstream>
#include <string>
#include <vector>

#include "creatures/UnitMuchy.h"
#include "creatures/UnitRybki.h"
#include "objects/UnitParticles.h"
#include "objects/UnitPestki.h"
#include "objects/UnitZnaki.h"
#include "core/Sounds.h"
#include "core/World.h"
#include "sound/Mixer.h"
#include "tests/support/GlFixture.h"
#include "tests/support/ReplayFixture.h"
#include "tools/replay/Replay.h"

namespace {

// Builds a script tick by tick; the pointer starts at the bottom-left corner.
class Script {
public:
    Script& At(int32_t tick) {
        out_ << "tick " << tick << "\n";
        tick_ = tick;
        return *this;
    }
    Script& Line(const std::string& line) {
        out_ << line << "\n";
        return *this;
    }
    // Presses and releases a button over the next two ticks.
    Script& Click(const char* button) {
        At(tick_ + 2).Line(std::string("down ") + button);
        return At(tick_ + 1).Line(std::string("up ") + button);
    }
    // Holds a button for `ticks` ticks, moving (dx, dy) counts each tick.
    Script& Drag(const char* button, int32_t ticks, int32_t dx, int32_t dy) {
        At(tick_ + 2).Line(std::string("down ") + button);
        for (int32_t i = 0; i < ticks; ++i)
            At(tick_ + 1).Line("move " + std::to_string(dx) + " " + std::to_string(dy));
        return At(tick_ + 1).Line(std::string("up ") + button);
    }
    Script& Then(int32_t ticks, const std::string& line) { return At(tick_ + ticks).Line(line); }
    std::string Text() const { return out_.str(); }

private:
    std::ostringstream out_;
    int32_t tick_ = 0;
};

std::string Road() {
    Script s;
    // Top edge over item 1 (x 98): the particle tool and its weather row.
    s.At(1).Line("move 49 -300").Click("left");
    s.Then(2, "move 0 23").Click("left");   // y 404, option 1: rain
    s.Then(2, "move -33 0").Click("left");  // x 32, option 0: snow
    // Item 10 (x 692): fish on with the right button, then its tool.
    s.Then(2, "move 330 -23").Click("right").Click("left");
    // Both box switches on (items 7 and 2), the snakes (item 4, x 284), the
    // worms (item 6, x 430), and back to x 692.
    s.Then(2, "move -99 0").Click("right");
    s.Then(2, "move -165 0").Click("right");
    s.Then(2, "move 60 0").Click("right");
    s.Then(2, "move 73 0").Click("right");
    s.Then(2, "move 131 0");
    s.Then(2, "move -100 120").Drag("left", 90, -2, 0).Then(1, "digest");
    // From (132, 210) up to item 8 (x 560): the seed tool, a stroke of seeds.
    s.Then(2, "move 214 -120").Click("left");
    s.Then(2, "move -80 140").Drag("left", 120, 1, 0);
    // From (640, 170) up to item 1 (x 98): particles along a stroke, and the
    // wheel both ways.
    s.Then(2, "move -271 -300").Click("left");
    s.Then(2, "move 80 100").Drag("left", 60, 2, 1).Then(2, "wheel 1").Then(3, "wheel -1");
    // From (498, 129) up to item 5 (x 362): flies on, their tool, a stroke.
    s.Then(2, "move -68 -300").Click("right").Click("left");
    s.Then(2, "move 0 150").Drag("left", 60, 1, 0);
    s.Then(1, "digest");
    // Call the fish and flies with the right button and burst those that come.
    s.Drag("right", 400, 0, 0).Then(1, "digest");
    s.Then(600, "digest");
    // Into the top-left corner, then item 3 (x 230): letters on with the
    // right button, then their tool; a stroke of letters, and every letter
    // and digit key tapped once they have grown.
    // The panel has hidden meanwhile: wait for it to come down.
    s.Then(2, "move -1000 -1000").Then(1, "move 115 5").Then(60, "move 0 0").Click("right").Click("left");
    s.Then(2, "move 100 150").Drag("left", 120, -1, 0).Then(60, "digest");
    for (const char* key : {"0x1E", "0x30", "0x2E", "0x20", "0x12", "0x21", "0x22", "0x23", "0x17", "0x24",
                            "0x25", "0x26", "0x32", "0x31", "0x18", "0x19", "0x10", "0x13", "0x1F", "0x14",
                            "0x16", "0x2F", "0x11", "0x2D", "0x15", "0x2C", "0x02", "0x03", "0x04", "0x05",
                            "0x06", "0x07", "0x08", "0x09", "0x0A", "0x0B"})
        s.Then(3, std::string("key down ") + key).Then(1, std::string("key up ") + key);
    s.Then(1, "digest");
    // To the top-left corner, over to item 9 (x 626): balls on, then their
    // tool; pressed there, so that no drifting box is grabbed, and drawn
    // down into the field: a stroke of balls that fall and pile up.
    s.Then(2, "move -1000 -1000").Then(1, "move 313 0").Then(30, "move 0 0");
    s.Click("right").Click("left");
    s.Drag("left", 120, 0, 1).Then(200, "digest");
    return s.Text();
}

// The count on a digest's line for one list, "pestki 44 ...".
int ListCount(const std::string& digest, const std::string& list) {
    const size_t at = digest.find("\n" + list + " ");
    return at == std::string::npos ? -1 : std::stoi(digest.substr(at + list.size() + 2));
}

using DeterminismTest = GlTest;

TEST_F(DeterminismTest, SameSeedAndInputGiveTheSameWorld) {
    const std::string road = Road();
    const std::vector<std::string> first = Digests(2026, road);
    // The road reached every effect: fish swim, seeds were scattered and
    // then eaten, boxes, snakes and worms came by themselves, letters were
    // painted and popped, flies were painted and swatted, rain and snow are
    // falling, balls were painted.
    ASSERT_EQ(first.size(), 7u);
    for (size_t i = 1; i < first.size(); ++i) EXPECT_NE(first[i], first[i - 1]);
    EXPECT_TRUE(EffectOn[0] && EffectOn[1] && EffectOn[3] && EffectOn[5] && EffectOn[7] && EffectOn[8] &&
                EffectOn[9]);
    EXPECT_GT(ListCount(first[1], "waz"), 0);
    EXPECT_GT(ListCount(first[3], "robaki"), 0);
    EXPECT_GT(ListCount(first[3], "boxes"), 0);
    EXPECT_GT(ListCount(first[0], "rybki"), 0);
    EXPECT_GT(ListCount(first[1], "pestki"), 20);
    EXPECT_TRUE(EffectOn[4]);
    EXPECT_GT(ListCount(first[1], "muchy"), 5);
    EXPECT_LT(ListCount(first[2], "muchy"), ListCount(first[1], "muchy"));
    EXPECT_LT(ListCount(first[3], "pestki"), ListCount(first[1], "pestki"));
    EXPECT_GT(RybkiList.Count(), 0);
    // Letters were painted and then popped by their keys.
    EXPECT_TRUE(EffectOn[2]);
    EXPECT_GT(ListCount(first[4], "znaki"), 5);
    EXPECT_LT(ListCount(first[5], "znaki"), ListCount(first[4], "znaki"));
    EXPECT_TRUE(EffectOn[6]);
    EXPECT_GT(ListCount(first[6], "kulki"), 10);
    EXPECT_GT(ParticlesList.Count(), 50);

    EXPECT_EQ(Digests(2026, road), first);
    EXPECT_NE(Digests(2027, road), first);
}

// Sound follows the world and never steers it: the same road with every
// sound made and played gives the same world.
TEST_F(DeterminismTest, SoundChangesNothingInTheWorld) {
    // Plays each tick's sounds at once, a tick's worth of samples at a time,
    // as the audio thread would.
    class PlayingSink : public TSoundSink {
    public:
        void Play(const TSound& sound) override {
            ++Heard[static_cast<int>(sound.Kind)];
            mixer_.Play(sound);
        }
        void Weather(float rain, float snow) override {
            Rained |= rain > 0;
            Snowed |= snow > 0;
            mixer_.Weather(rain, snow);
            mixer_.Fill(samples_, 800);
        }
        int Heard[SoundKindCount] = {};
        bool Rained = false, Snowed = false;

    private:
        TMixer mixer_{48000};
        float samples_[800];
    };

    const std::string road = Road();
    const std::vector<std::string> silent = Digests(2026, road);
    PlayingSink sink;
    SoundSink = &sink;
    const std::vector<std::string> heard = Digests(2026, road);
    SoundSink = nullptr;
    EXPECT_EQ(heard, silent);
    EXPECT_GT(sink.Heard[int(TSoundKind::Pop)], 5);
    EXPECT_GT(sink.Heard[int(TSoundKind::Plink)], 5);
    EXPECT_GT(sink.Heard[int(TSoundKind::Bubble)], 0);
    EXPECT_GT(sink.Heard[int(TSoundKind::WhooshUp)], 0);
    EXPECT_TRUE(sink.Rained && sink.Snowed);
}

}  // namespace
