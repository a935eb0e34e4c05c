#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sound/Espeak.h"
#include "sound/Mixer.h"
#include "sound/Names.h"
#include "sound/Synth.h"
#include "sound/VoiceChoice.h"

namespace {

constexpr int32_t Rate = 48000;
constexpr char Characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

TEST(VoiceChoiceTest, FollowsTheLocaleTheTextsFollow) {
    const std::vector<std::string> voices = {"pl", "en", "en-us", "en-gb", "de", "pt", "pt-br", "fr", "fr-fr"};
    struct Case {
        TLocaleVariables locale;
        std::vector<std::string> voices;
        const char* voice;
    };
    const Case cases[] = {
        {{"", "", "", "pl_PL.UTF-8"}, voices, "pl"},
        {{"", "", "", "en_US.UTF-8"}, voices, "en-us"},
        {{"", "", "", "en_GB.UTF-8"}, voices, "en-gb"},
        {{"", "", "", "pt_BR.UTF-8"}, voices, "pt-br"},
        {{"", "", "", "pl_PL.ISO-8859-2@euro"}, voices, "pl"},
        // No voice for the country: the language's.
        {{"", "", "", "fr_CA.UTF-8"}, voices, "fr"},
        {{"", "", "", "de_AT"}, voices, "de"},
        // LC_ALL before LC_MESSAGES before LANG.
        {{"", "de_DE.UTF-8", "pl_PL.UTF-8", "en_US.UTF-8"}, voices, "de"},
        {{"", "", "pl_PL.UTF-8", "en_US.UTF-8"}, voices, "pl"},
        // LANGUAGE's list first, its first language with a voice ...
        {{"xx:pl:de", "", "", "en_US.UTF-8"}, voices, "pl"},
        {{"pt_BR", "", "", "C.UTF-8"}, voices, "pt-br"},
        // ... but not under the plain C locale, where the texts are English.
        {{"pl", "", "", "C"}, voices, "en"},
        {{"pl", "", "", ""}, voices, "en"},
        {{"", "", "", "C.UTF-8"}, voices, "en"},
        // A language without a voice: English; with neither, no names.
        {{"", "", "", "xx_YY.UTF-8"}, voices, "en"},
        {{"", "", "", "xx_YY.UTF-8"}, {"pl", "de"}, ""},
        {{"", "", "", "pl_PL.UTF-8"}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.Language + "|" + c.locale.All + "|" + c.locale.Messages + "|" + c.locale.Lang);
        EXPECT_EQ(ChooseVoice(c.locale, c.voices), c.voice);
    }
}

// --- the clips ---

// Says each character as a sine of its own pitch, at 22050 Hz, after a
// stretch of silence; records the threads it is used on and may hold its
// opening back until the test lets it go.
class SineVoice : public TNameVoice {
public:
    struct TLog {
        std::mutex Lock;
        std::set<std::thread::id> Threads;
        std::atomic<bool> Go{true};
    };
    explicit SineVoice(TLog& log) : log_(log) {}
    bool Open() override {
        Note();
        while (!log_.Go.load()) std::this_thread::yield();
        return true;
    }
    int32_t Rate() const override { return 22050; }
    std::vector<float> Say(char c) override {
        Note();
        std::vector<float> s(22050 / 2, 0.0f);
        // Rising over 5 ms, as a voice does.
        for (size_t i = 2000; i < s.size(); ++i)
            s[i] = 0.6f * std::min(1.0f, float(i - 2000) / 110) * float(std::sin(6.283185307 * Pitch(c) * double(i) / 22050));
        return s;
    }
    static double Pitch(char c) { return 200 + 10 * TNames::Index(c); }

private:
    void Note() {
        std::lock_guard<std::mutex> hold(log_.Lock);
        log_.Threads.insert(std::this_thread::get_id());
    }
    TLog& log_;
};

std::vector<float> Render(TSynth& synth, double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * synth.SampleRate()));
    synth.Render(out.data(), int32_t(out.size()));
    return out;
}

std::vector<float> Fill(TMixer& mixer, double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * Rate));
    mixer.Fill(out.data(), int32_t(out.size()));
    return out;
}

float Peak(const std::vector<float>& s, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

float BiggestStep(const std::vector<float>& s) {
    float step = 0;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

// The first sample of a name heard, in samples from the start.
size_t Onset(const std::vector<float>& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > 0.01f) return i;
    return s.size();
}

TEST(NamesTest, AreMadeOffTheTicksThreadAndAPopBeforeThemOnlyRings) {
    SineVoice::TLog log;
    log.Go = false;
    TMixer mixer(Rate), bellOnly(Rate);
    mixer.Names().Make(std::make_unique<SineVoice>(log));
    // The voice is held in its opening: the letter rings as without names,
    // and the audio thread does not wait.
    const TSound popped{TSoundKind::Plink, 60, 1, 'B'};
    mixer.Play(popped);
    bellOnly.Play(popped);
    EXPECT_EQ(Fill(mixer, 1.0), Fill(bellOnly, 1.0));
    EXPECT_FALSE(mixer.Names().Clip('B'));

    log.Go = true;
    mixer.Names().Wait();
    EXPECT_EQ(log.Threads.size(), 1u);
    EXPECT_EQ(log.Threads.count(std::this_thread::get_id()), 0u);
    for (const char* c = Characters; *c; ++c) {
        const TClip clip = mixer.Names().Clip(*c);
        ASSERT_TRUE(clip) << *c;
        // The silence before is gone; nothing is louder than the names' peak.
        EXPECT_NEAR(clip.Length, Rate * (22050 / 2 - 2000) / 22050, Rate / 20);
        EXPECT_LE(Peak({clip.Samples, clip.Samples + clip.Length}), TNames::Peak);
        EXPECT_EQ(mixer.Names().Clip(char(std::tolower(*c))).Samples, clip.Samples);
    }
    EXPECT_FALSE(mixer.Names().Clip('%'));

    // Made, the name is heard with the bell, at once and a good while after it.
    mixer.Play(popped);
    bellOnly.Play(popped);
    const std::vector<float> named = Fill(mixer, 1.0), rung = Fill(bellOnly, 1.0);
    EXPECT_LT(Onset(named), size_t(Rate / 100));
    const std::vector<float> namedLater(named.begin() + Rate / 5, named.begin() + Rate * 2 / 5),
        rungLater(rung.begin() + Rate / 5, rung.begin() + Rate * 2 / 5);
    EXPECT_GT(Peak(namedLater), 3 * Peak(rungLater));
    EXPECT_LE(Peak(named), TSynth::Ceiling);
    // Muted, the name is not spoken.
    mixer.SetMuted(true);
    mixer.Play(popped);
    Fill(mixer, 0.1);
    mixer.SetMuted(false);
    EXPECT_EQ(Peak(Fill(mixer, 0.5)), 0);
}

// Where there are no threads (a web page), the same clips are made on the
// caller's thread, one a call, in order, and each is heard as soon as made.
TEST(NamesTest, MadeOneACallOnTheCallersThreadAsTheWorkerMakesThem) {
    SineVoice::TLog workerLog, hereLog;
    TMixer byWorker(Rate), here(Rate);
    byWorker.Names().Make(std::make_unique<SineVoice>(workerLog));
    byWorker.Names().Wait();
    SineVoice voice(hereLog);
    ASSERT_TRUE(voice.Open());
    for (int made = 1; made <= TNames::Count; ++made) {
        EXPECT_EQ(here.Names().MakeNextHere(voice), made < TNames::Count) << made;
        for (int i = 0; i < TNames::Count; ++i)
            EXPECT_EQ(bool(here.Names().Clip(Characters[i])), i < made) << made << " " << Characters[i];
    }
    EXPECT_FALSE(here.Names().MakeNextHere(voice));
    EXPECT_EQ(hereLog.Threads, std::set<std::thread::id>{std::this_thread::get_id()});
    for (const char* c = Characters; *c; ++c) {
        const TClip a = byWorker.Names().Clip(*c), b = here.Names().Clip(*c);
        ASSERT_EQ(a.Length, b.Length) << *c;
        EXPECT_TRUE(std::equal(a.Samples, a.Samples + a.Length, b.Samples)) << *c;
    }
}

TEST(NamesTest, ANewerNameCutsTheOlderShortWithoutAClickAndNoneQueue) {
    SineVoice::TLog log;
    TNames names(Rate);
    names.Make(std::make_unique<SineVoice>(log));
    names.Wait();
    TSynth synth(Rate);
    synth.SetNames(&names);

    synth.Say('Z');
    std::vector<float> all = Render(synth, 0.1);
    // Mashed: cut again and again, by names that come faster than the fade.
    for (char c : std::string("0123456789")) {
        synth.Say(c);
        const std::vector<float> part = Render(synth, 0.001);
        all.insert(all.end(), part.begin(), part.end());
    }
    synth.Say('A');
    const std::vector<float> rest = Render(synth, 0.6);
    all.insert(all.end(), rest.begin(), rest.end());

    // A cut is a fade: no step bigger than the highest name's own.
    const double ownStep = 2 * 3.14159265 * SineVoice::Pitch('Z') * TNames::Peak / Rate;
    EXPECT_LT(BiggestStep(all), 1.2 * ownStep);
    // Only the last name follows, once: it ends where its clip ends, and
    // nothing waits behind it.
    const TClip a = names.Clip('A');
    EXPECT_FALSE(synth.Speaking());
    const size_t cut = size_t(Rate / 10 + 10 * (Rate / 1000));
    EXPECT_GT(Peak(all, cut + size_t(a.Length) / 2), 0.15f);
    EXPECT_EQ(Peak(all, cut + size_t(a.Length) + size_t(Rate / 100)), 0);
}

TEST(EspeakVoiceTest, SaysEveryNameInTheLocalesLanguage) {
    int32_t doubleU[2] = {};
    for (int english = 0; english < 2; ++english) {
        const char* lang = english ? "en_US.UTF-8" : "pl_PL.UTF-8";
        SCOPED_TRACE(lang);
        TNames names(Rate);
        testing::internal::CaptureStderr();
        names.Make(std::make_unique<TEspeakVoice>(TLocaleVariables{"", "", "", lang}));
        names.Wait();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        int32_t shortest = 1 << 30, longest = 0;
        for (const char* ch = Characters; *ch; ++ch) {
            const TClip clip = names.Clip(*ch);
            ASSERT_TRUE(clip) << *ch;
            shortest = std::min(shortest, clip.Length);
            longest = std::max(longest, clip.Length);
            EXPECT_LE(Peak({clip.Samples, clip.Samples + clip.Length}), TNames::Peak);
        }
        // A name is a short word: neither a click nor a sentence.
        EXPECT_GT(shortest, Rate / 10);
        EXPECT_LT(longest, Rate);
        doubleU[english] = names.Clip('W').Length;
    }
    // Polish says "wu", English "double-u".
    EXPECT_GT(doubleU[1], doubleU[0] * 3 / 2);
}

// In a process of its own: the library, once started, stays.
TEST(EspeakVoiceDeathTest, WithoutTheVoiceDataThereAreNoNamesAndNothingIsSaid) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string empty = testing::TempDir() + "no-voices";
    std::filesystem::create_directories(empty);
    EXPECT_EXIT(
        {
            setenv("ESPEAK_DATA_PATH", empty.c_str(), 1);
            TNames names(Rate);
            names.Make(std::make_unique<TEspeakVoice>(TLocaleVariables{"", "", "", "pl_PL.UTF-8"}));
            names.Wait();
            int made = 0;
            for (const char* c = Characters; *c; ++c) made += bool(names.Clip(*c));
            std::exit(made);
        },
        testing::ExitedWithCode(0), "^$");
}

}  // namespace
