// The sound of a road as a child plays it, through the replay runner: fish
// painted bubble, fish swatted pop, the wheel whooshes, and in between the
// synth is silent. Each tick's sounds are played at once, a tick's worth of
// samples at a time, as the audio thread would.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "creatures/UnitRybki.h"
#include "core/Sounds.h"
#include "core/World.h"
#include "sound/Mixer.h"
#include "tests/support/ReplayFixture.h"

namespace {

constexpr int32_t Rate = 48000, TickSamples = Rate / 60;

// Per tick: what was played, the loudest sample of the tick's audio, and
// the number of fish when it ended.
class SoundTrack : public TSoundSink {
public:
    struct Tick {
        std::vector<TSoundKind> Played;
        float Peak = 0;
        int Fish = 0;
    };
    void Play(const TSound& sound) override {
        played_.push_back(sound.Kind);
        mixer_.Play(sound);
    }
    void Weather(float rain, float snow) override {
        mixer_.Weather(rain, snow);
        std::vector<float> samples(TickSamples);
        mixer_.Fill(samples.data(), TickSamples);
        Tick t;
        t.Played.swap(played_);
        for (float x : samples) t.Peak = std::max(t.Peak, std::fabs(x));
        t.Fish = RybkiList.Count();
        Ticks.push_back(t);
    }
    std::vector<Tick> Ticks;

private:
    TMixer mixer_{Rate};
    std::vector<TSoundKind> played_;
};

class SoundRoadTest : public ReplayTest {
protected:
    SoundRoadTest() : ReplayTest(31, "sound-road") {}
    void SetUp() override {
        ReplayTest::SetUp();
        SoundSink = &Track;
    }
    void TearDown() override {
        SoundSink = nullptr;
        ReplayTest::TearDown();
    }
    SoundTrack Track;
};

bool Has(const std::vector<TSoundKind>& played, TSoundKind kind) {
    return std::find(played.begin(), played.end(), kind) != played.end();
}

TEST_F(SoundRoadTest, EachPaintPopAndWheelIsHeardInItsTickAndSilenceElsewhere) {
    // The fish tool (item 10) once the title is gone, then a stroke of fish.
    Play(At(2) + MoveTo(692, 440) + At(520) + "down left\n" + At(522) + "up left\n");
    ASSERT_EQ(CurrentTool, 10);
    Play(Next() + MoveTo(250, 225) + "run 5\n");
    std::string stroke = Next() + "down left\n";
    for (int32_t t = 1; t <= 150; ++t) stroke += Next(t + 1) + "move 1 0\n";
    Play(stroke + Next(152) + "up left\nrun 100\n");
    const int painted = RybkiList.Count();
    EXPECT_GE(painted, 8);
    // The right button held while the pointer sweeps where they swim.
    std::string swat = Next() + "down right\n";
    for (int32_t t = 1; t <= 600; ++t) swat += Next(t + 1) + ((t / 60) % 2 ? "move -3 1\n" : "move 3 -1\n");
    Play(swat + Next(602) + "up right\nrun 100\n");
    Play(Next() + "wheel 1\nrun 100\n");
    EXPECT_LT(RybkiList.Count(), painted - 2);

    int bubbles = 0, pops = 0, whooshes = 0, lastSound = -1000;
    for (int i = 0; i < int(Track.Ticks.size()); ++i) {
        const SoundTrack::Tick& t = Track.Ticks[size_t(i)];
        const int before = i > 0 ? Track.Ticks[size_t(i) - 1].Fish : 0;
        SCOPED_TRACE("tick " + std::to_string(i + 1));
        // Nothing but fish lives here: a fish more bubbles, a fish fewer pops.
        EXPECT_EQ(Has(t.Played, TSoundKind::Bubble), t.Fish > before);
        EXPECT_EQ(Has(t.Played, TSoundKind::Pop), t.Fish < before);
        bubbles += Has(t.Played, TSoundKind::Bubble);
        pops += Has(t.Played, TSoundKind::Pop);
        whooshes += Has(t.Played, TSoundKind::WhooshUp);
        EXPECT_LE(t.Peak, TSynth::Ceiling);
        if (!t.Played.empty()) {
            // Begun at once; clearly heard within a tenth of a second (a
            // whoosh swells).
            EXPECT_GT(t.Peak, 0);
            float soon = 0;
            for (size_t j = size_t(i); j < std::min(Track.Ticks.size(), size_t(i) + 6); ++j)
                soon = std::max(soon, Track.Ticks[j].Peak);
            EXPECT_GT(soon, 0.003f);
            lastSound = i;
        } else if (i - lastSound > 50) {
            // The longest sound lasts under 50 ticks: then nothing at all.
            EXPECT_EQ(t.Peak, 0);
        }
    }
    EXPECT_EQ(bubbles, painted);
    EXPECT_GE(pops, 3);
    EXPECT_EQ(whooshes, 1);
}

}  // namespace
