#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <thread>
#include <vector>

#include "creatures/UnitRybki.h"
#include "objects/UnitButtons.h"
#include "objects/UnitParticles.h"
#include "objects/UnitZnaki.h"
#include "panel/ControlPanel.h"
#include "core/Host.h"
#include "core/Pointer.h"
#include "core/Sounds.h"
#include "core/World.h"
#include "game/Kinds.h"
#include "sound/Mixer.h"
#include "sound/SoundQueue.h"
#include "sound/Synth.h"
#include "tests/support/WorldFixture.h"

namespace {

constexpr int32_t Rate = 48000;
constexpr int KeyA = 0x1E;

// What the world handed out, tick by tick.
class RecordingSink : public TSoundSink {
public:
    void Play(const TSound& sound) override { Played.push_back(sound); }
    void Weather(float rain, float snow) override {
        Rain = rain;
        Snow = snow;
        ++Ticks;
    }
    std::vector<TSound> Played;
    float Rain = -1, Snow = -1;
    int Ticks = 0;
};

class SoundsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SoundSink = &Sink;
    }
    void TearDown() override {
        SoundSink = nullptr;
        WorldTest::TearDown();
    }
    RecordingSink Sink;
};

TEST_F(SoundsTest, ManyReportsOfAKindInOneTickMakeOneSound) {
    struct Case {
        std::vector<double> sizes;
        double biggest;
    };
    for (const Case& c : std::vector<Case>{{{12}, 12}, {{5, 40, 9}, 40}, {std::vector<double>(500, 7), 7}}) {
        Sink.Played.clear();
        for (double s : c.sizes) SoundPop(s);
        SoundPlink(60);
        SoundWhoosh(true);
        SoundsEndTick();
        ASSERT_EQ(Sink.Played.size(), 3u);
        EXPECT_EQ(Sink.Played[0].Kind, TSoundKind::Pop);
        EXPECT_EQ(Sink.Played[0].Size, c.biggest);
        EXPECT_EQ(Sink.Played[0].Loudness, MergedLoudness(int32_t(c.sizes.size())));
        EXPECT_EQ(Sink.Played[1].Kind, TSoundKind::Plink);
        EXPECT_EQ(Sink.Played[1].Loudness, 1);
        EXPECT_EQ(Sink.Played[2].Kind, TSoundKind::WhooshUp);
    }
    // Letters popped by hand carry their character: one a tick, the biggest
    // letter's, whatever else burst bigger.
    Sink.Played.clear();
    SoundPop(30, 'B');
    SoundPop(80, 'C');
    SoundPop(80, 'D');
    SoundPop(120);
    SoundPlink(50);
    SoundsEndTick();
    ASSERT_EQ(Sink.Played.size(), 2u);
    EXPECT_EQ(Sink.Played[0].Character, 'C');
    EXPECT_EQ(Sink.Played[0].Size, 120);
    EXPECT_EQ(Sink.Played[1].Character, 0);
    // The next tick starts afresh: nothing was reported, nothing plays.
    Sink.Played.clear();
    SoundsEndTick();
    EXPECT_TRUE(Sink.Played.empty());
}

TEST_F(SoundsTest, MergedLoudnessGrowsGentlyAndStopsAtItsCap) {
    EXPECT_EQ(MergedLoudness(1), 1);
    float last = 1;
    for (int32_t n : {2, 4, 8, 16}) {
        EXPECT_GT(MergedLoudness(n), last);
        // Doubling the count adds little: a crowd never roars.
        EXPECT_LT(MergedLoudness(n) - last, 0.25f);
        last = MergedLoudness(n);
    }
    EXPECT_EQ(MergedLoudness(1 << 20), MaxMergedLoudness);
}

TEST_F(SoundsTest, AForgottenTickAndAResetWorldAreNotHeard) {
    TRybka::Create(100, 100, 0, 0);
    ResetWorld(ClientWidth, ClientHeight);  // frees the fish: its burst is thrown but not heard
    SoundsEndTick();
    EXPECT_TRUE(Sink.Played.empty());
}

TEST_F(SoundsTest, TheWorldReportsWhatHappensInIt) {
    // A fish under the pointer with the right button held pops by its size.
    // The step frees the fish: its size is taken before.
    const double fishSize = TRybka::Create(200, 200, 0, 0)->Size;
    MouseX = 200, MouseY = 200;
    RightDown = true;
    ProcessRybki();
    SoundsEndTick();
    ASSERT_EQ(Sink.Played.size(), 1u);
    EXPECT_EQ(Sink.Played[0].Kind, TSoundKind::Pop);
    EXPECT_EQ(Sink.Played[0].Size, float(fishSize));
    EXPECT_EQ(RybkiList.Count(), 0);
    RightDown = false;

    // A box bursts with a pop; a grown letter's key rings a plink, the
    // pointer pops it.
    Sink.Played.clear();
    TButtonBox::Create(0, 400, 300, 0, 0, 0)->Burst();
    TZnak* byKey = TZnak::Create(600, 100, 0, 0);
    byKey->Character = 'A';
    byKey->GrowTimer = 0;
    Input.Key(KeyA, true);
    Input.Key(KeyA, false);
    Inp->Update();
    ProcessZnaki();
    SoundsEndTick();
    ASSERT_EQ(Sink.Played.size(), 2u);
    EXPECT_EQ(Sink.Played[0].Kind, TSoundKind::Pop);
    EXPECT_EQ(Sink.Played[1].Kind, TSoundKind::Plink);
    EXPECT_EQ(Sink.Played[1].Size, float(byKey->Size));
    EXPECT_EQ(Sink.Played[0].Character, 0);
    EXPECT_EQ(Sink.Played[1].Character, 'A');
    // Under the held right button a letter pops with its character too; one
    // the panel trims does not.
    Sink.Played.clear();
    TZnak* byHand = TZnak::Create(300, 300, 0, 0);
    byHand->Character = '7';
    byHand->GrowTimer = 0;
    TZnak* trimmed = TZnak::Create(100, 100, 0, 0);
    trimmed->GrowTimer = 0;
    MouseX = 300, MouseY = 300;
    RightDown = true;
    Inp->Update();
    ProcessZnaki();
    trimmed->Burst();
    SoundsEndTick();
    RightDown = false;
    ASSERT_EQ(Sink.Played.size(), 1u);
    EXPECT_EQ(Sink.Played[0].Character, '7');
    Sink.Played.clear();
    trimmed = TZnak::Create(100, 100, 0, 0);
    trimmed->GrowTimer = 0;
    trimmed->Burst();
    SoundsEndTick();
    ASSERT_EQ(Sink.Played.size(), 1u);
    EXPECT_EQ(Sink.Played[0].Character, 0);

    // The wheel's flakes whoosh up and down; rain and snow are reported
    // while they fall.
    for (int32_t wheel : {120, -120}) {
        Sink.Played.clear();
        WheelDelta = wheel;
        ProcessParticles();
        SoundsEndTick();
        ASSERT_EQ(Sink.Played.size(), 1u);
        EXPECT_EQ(Sink.Played[0].Kind, wheel > 0 ? TSoundKind::WhooshUp : TSoundKind::WhooshDown);
        EXPECT_EQ(Sink.Rain, 0);
    }
    WheelDelta = 0;
    EffectOn[8] = true;
    ProcessParticles();
    SoundsEndTick();
    EXPECT_EQ(Sink.Rain, 1);
    EXPECT_EQ(Sink.Snow, 0);
    EffectOn[8] = false;
    EffectOn[9] = true;
    ProcessParticles();
    SoundsEndTick();
    EXPECT_EQ(Sink.Rain, 0);
    EXPECT_EQ(Sink.Snow, 1);

    // A painted fish bubbles.
    Sink.Played.clear();
    EffectOn[9] = false;
    CurrentTool = 10;
    LeftDown = true;
    MouseX = 400, MouseY = 200;
    while (RybkiList.Count() == 0) {
        ProcessRybki();
        SoundsEndTick();
    }
    ASSERT_EQ(Sink.Played.size(), 1u);
    EXPECT_EQ(Sink.Played[0].Kind, TSoundKind::Bubble);
    EXPECT_EQ(Sink.Played[0].Size, float(RybkiList.Item(0)->Size));
}

// --- the synth ---

std::vector<float> Render(TSynth& synth, double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * synth.SampleRate()));
    synth.Render(out.data(), int32_t(out.size()));
    return out;
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

// The biggest step between two samples: a click is a big one.
float BiggestStep(const std::vector<float>& s, float before = 0) {
    float step = 0;
    for (float x : s) {
        step = std::max(step, std::fabs(x - before));
        before = x;
    }
    return step;
}

int Crossings(const std::vector<float>& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

constexpr TSoundKind Kinds[] = {TSoundKind::Pop, TSoundKind::Bubble, TSoundKind::Plink, TSoundKind::WhooshUp,
                                TSoundKind::WhooshDown};

TEST(SynthTest, EverySoundIsHeardSoftlyAndEndsInSilenceWithoutAClick) {
    for (TSoundKind kind : Kinds)
        for (float size : {4.0f, 30.0f, 90.0f}) {
            SCOPED_TRACE(int(kind));
            TSynth synth(Rate);
            synth.Start({kind, size, MaxMergedLoudness});
            const std::vector<float> sound = Render(synth, 1.0);
            EXPECT_GT(Peak(sound), 0.02f);
            EXPECT_LE(Peak(sound), TSynth::Ceiling);
            // Bells and pops ring; noise moves faster but still starts and
            // stops smoothly.
            EXPECT_LT(std::fabs(sound[0]), 0.005f);
            EXPECT_LT(BiggestStep(sound), kind == TSoundKind::WhooshUp || kind == TSoundKind::WhooshDown ? 0.15f : 0.08f);
            EXPECT_EQ(synth.SoundingVoices(), 0);
            EXPECT_EQ(Peak(Render(synth, 0.1)), 0);
        }
}

TEST(SynthTest, BigThingsPopLowerThanSmallOnes) {
    int last = 1 << 30;
    for (float size : {4.0f, 12.0f, 40.0f, 90.0f}) {
        TSynth synth(Rate);
        synth.Start({TSoundKind::Pop, size, 1});
        const int crossings = Crossings(Render(synth, 0.18));
        EXPECT_LT(crossings, last) << size;
        last = crossings;
    }
}

TEST(SynthTest, AtMostFourVoicesAndTheNewestIsHeard) {
    TSynth synth(Rate);
    const std::vector<float> quiet = Render(synth, 0.05);
    std::vector<float> all;
    for (int i = 0; i < 10; ++i) {
        // Long bells, each a little after the last: all would ring at once.
        synth.Start({TSoundKind::Plink, 40.0f + 5.0f * float(i), MaxMergedLoudness});
        const std::vector<float> part = Render(synth, 0.08);
        EXPECT_EQ(synth.SoundingVoices(), std::min(i + 1, TSynth::MaxVoices));
        all.insert(all.end(), part.begin(), part.end());
    }
    EXPECT_LE(Peak(all), TSynth::Ceiling);
    // The last bell rings on after the older ones have gone.
    const std::vector<float> tail = Render(synth, 0.4);
    EXPECT_GT(Peak(tail), 0.01f);
    EXPECT_EQ(quiet, std::vector<float>(quiet.size(), 0.0f));
}

// The sample-to-sample change of the change: a voice cut off is a sharp
// bend, a low bell fading out is not.
float BiggestBend(const std::vector<float>& s) {
    float bend = 0;
    for (size_t i = 2; i < s.size(); ++i) bend = std::max(bend, std::fabs(s[i] - 2 * s[i - 1] + s[i - 2]));
    return bend;
}

TEST(SynthTest, AVoiceGivenUpFadesWithoutAClick) {
    TSynth synth(Rate);
    // Four low bells, quiet enough that the limiter never acts.
    for (int i = 0; i < 4; ++i) {
        synth.Start({TSoundKind::Plink, 200, 0.5f});
        Render(synth, 0.08);
    }
    TSynth kept = synth;
    // A silent fifth sound takes the oldest bell's voice: what changes is
    // that bell fading out alone.
    synth.Start({TSoundKind::Plink, 200, 0});
    const std::vector<float> with = Render(synth, 0.05), without = Render(kept, 0.05);
    std::vector<float> lost(with.size());
    for (size_t i = 0; i < with.size(); ++i) lost[i] = without[i] - with[i];
    EXPECT_GT(Peak(lost), 0.01f);
    EXPECT_LT(BiggestBend(lost), Peak(lost) / 20);
}

TEST(SynthTest, SoundsOfAKindAMomentApartMakeOne) {
    TSynth one(Rate), many(Rate);
    one.Start({TSoundKind::Pop, 20, 1});
    for (int i = 0; i < 30; ++i) many.Start({TSoundKind::Pop, 20, 1});
    EXPECT_EQ(many.SoundingVoices(), 1);
    EXPECT_EQ(Render(one, 0.3), Render(many, 0.3));
}

TEST(SynthTest, WeatherDripsWhileItRainsHushesWhileItSnowsAndFadesAway) {
    TSynth synth(Rate, 7);
    synth.SetWeather(1, 0);
    Render(synth, 1.0);  // glides in
    // Drips come at random: short sounds with silence between.
    const std::vector<float> rain = Render(synth, 4.0);
    EXPECT_GT(Peak(rain), 0.01f);
    EXPECT_LE(Peak(rain), 0.1f);
    const auto silent = std::count(rain.begin(), rain.end(), 0.0f);
    EXPECT_GT(silent, rain.size() / 3);
    // Snow: a steady quiet noise.
    synth.SetWeather(0, 1);
    Render(synth, 3.0);
    const std::vector<float> snow = Render(synth, 2.0);
    const double rms = std::sqrt(std::inner_product(snow.begin(), snow.end(), snow.begin(), 0.0) / double(snow.size()));
    EXPECT_GT(rms, 0.003);
    EXPECT_LT(rms, 0.05);
    EXPECT_LT(BiggestStep(snow, snow[0]), 0.02f);
    synth.SetWeather(0, 0);
    Render(synth, 8.0);
    EXPECT_LT(Peak(Render(synth, 0.5)), 1e-4f);
}

TEST(SynthTest, MutingFadesAtOnceAndSilencesEverything) {
    TSynth synth(Rate);
    synth.SetWeather(1, 1);
    synth.Start({TSoundKind::Plink, 50, 1});
    Render(synth, 0.1);
    TSynth playing = synth;
    synth.SetGain(0);
    // The fade only turns down what plays: it adds no step of its own.
    const std::vector<float> fade = Render(synth, 0.1);
    EXPECT_LE(BiggestStep(fade), BiggestStep(Render(playing, 0.1)));
    synth.Start({TSoundKind::Pop, 10, 1});
    EXPECT_EQ(synth.SoundingVoices(), 0);
    const std::vector<float> muted = Render(synth, 1.0);
    EXPECT_EQ(muted, std::vector<float>(muted.size(), 0.0f));
    // Unmuted, what was playing does not come back, but new sounds do.
    synth.SetGain(1);
    synth.SetWeather(0, 0);
    Render(synth, 5.0);
    synth.Start({TSoundKind::Pop, 10, 1});
    EXPECT_GT(Peak(Render(synth, 0.2)), 0.05f);
}

// --- between the threads ---

TEST(SoundQueueTest, HandsEveryItemOverInOrderBetweenTwoThreads) {
    TSoundQueue<uint32_t, 16> queue;
    constexpr uint32_t Count = 200000;
    std::atomic<bool> ok{true};
    std::thread consumer([&] {
        uint32_t want = 0, got = 0;
        while (want < Count)
            if (queue.Pop(got)) {
                if (got != want) ok = false;
                ++want;
            }
    });
    for (uint32_t i = 0; i < Count;)
        if (queue.Push(i)) ++i;
    consumer.join();
    EXPECT_TRUE(ok);
}

TEST(SoundQueueTest, AFullQueueRefusesWithoutWaiting) {
    TSoundQueue<int, 4> queue;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(queue.Push(i));
    EXPECT_FALSE(queue.Push(4));
    int got = -1;
    EXPECT_TRUE(queue.Pop(got));
    EXPECT_EQ(got, 0);
    EXPECT_TRUE(queue.Push(5));
}

TEST(MixerTest, PlaysWhatTheTickSendsAndNothingWhenMuted) {
    TMixer mixer(Rate);
    std::vector<float> out(Rate / 10);
    mixer.Fill(out.data(), int32_t(out.size()));
    EXPECT_EQ(Peak(out), 0);
    mixer.Play({TSoundKind::Pop, 20, 1});
    mixer.Fill(out.data(), int32_t(out.size()));
    EXPECT_GT(Peak(out), 0.05f);

    mixer.SetMuted(true);
    mixer.Play({TSoundKind::Pop, 20, 1});
    mixer.Weather(1, 1);
    for (int i = 0; i < 10; ++i) mixer.Fill(out.data(), int32_t(out.size()));
    EXPECT_EQ(Peak(out), 0);

    // An audio thread that has stalled loses sounds; the tick goes on.
    mixer.SetMuted(false);
    for (int i = 0; i < 1000; ++i) mixer.Play({TSoundKind::Pop, 20, 1});
    EXPECT_GT(mixer.Dropped(), 0u);
}

}  // namespace
