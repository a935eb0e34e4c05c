// A popped letter's bell makes way for its name; without a name it rings
// as it always has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "sound/Mixer.h"
#include "sound/Names.h"
#include "sound/Synth.h"

namespace {

constexpr int32_t Rate = 48000;

// Says each character as a low hum of its own pitch, well below the bell;
// one it is told to stumble on it cannot say, and it may be held back from
// speaking at all.
class HumVoice : public TNameVoice {
public:
    explicit HumVoice(char stumble = 0, bool speaks = true) : stumble_(stumble), speaks_(speaks) {}
    bool Open() override { return speaks_; }
    int32_t Rate() const override { return 16000; }
    std::vector<float> Say(char c) override {
        if (c == stumble_) return {};
        std::vector<float> s(16000 * 2 / 5);
        const double pitch = 150 + 5 * TNames::Index(c);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = 0.5f * float(std::sin(6.283185307 * pitch * double(i) / 16000));
        return s;
    }

private:
    char stumble_;
    bool speaks_;
};

std::vector<float> Render(TSynth& synth, double seconds) {
    std::vector<float> out(size_t(seconds * Rate));
    synth.Render(out.data(), int32_t(out.size()));
    return out;
}

std::vector<float> Fill(TMixer& mixer, double seconds) {
    std::vector<float> out(size_t(seconds * Rate));
    mixer.Fill(out.data(), int32_t(out.size()));
    return out;
}

double Energy(const std::vector<float>& s, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) e += double(s[i]) * s[i];
    return e;
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(NameOverBellTest, WithoutANameALettersBellRingsAsAnyBell) {
    // No names at all; names not made yet; made, but not this letter's; muted
    // names (the voice could not open): the bell alone, sample for sample.
    struct Case {
        const char* what;
        bool make;
        char stumble;
        bool speaks;
    };
    const Case cases[] = {
        {"no names", false, 0, true},
        {"this letter's name not made", true, 'B', true},
        {"no voice", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMixer named(Rate), plain(Rate);
        if (c.make) {
            named.Names().Make(std::make_unique<HumVoice>(c.stumble, c.speaks));
            named.Names().Wait();
        }
        for (float size : {40.0f, 90.0f}) {
            named.Play({TSoundKind::Plink, size, 1, 'B'});
            plain.Play({TSoundKind::Plink, size, 1, 0});
            const std::vector<float> heard = Fill(named, 1.0), bell = Fill(plain, 1.0);
            EXPECT_EQ(heard, bell);
            // The whole bell: it still rings after half a second.
            EXPECT_GT(Peak(bell, Rate / 2), 0.005f);
        }
    }
}

TEST(NameOverBellTest, TheBellRingsFirstAndIsGoneUnderTheName) {
    TNames names(Rate);
    names.Make(std::make_unique<HumVoice>());
    names.Wait();
    const TClip clip = names.Clip('D');
    ASSERT_TRUE(clip);
    const auto lead = size_t(std::lround(TSynth::NameLead * Rate));
    const size_t nameEnd = lead + size_t(clip.Length);
    for (float size : {40.0f, 60.0f, 90.0f}) {
        for (float loudness : {1.0f, MaxMergedLoudness}) {
            SCOPED_TRACE(std::to_string(size) + " " + std::to_string(loudness));
            TSynth mixed(Rate), nameAlone(Rate), bellAlone(Rate);
            mixed.SetNames(&names);
            nameAlone.SetNames(&names);
            mixed.Start({TSoundKind::Plink, size, loudness, 'D'});
            nameAlone.Say('D', int32_t(lead));
            bellAlone.Start({TSoundKind::Plink, size, loudness});
            const std::vector<float> all = Render(mixed, 1.0), name = Render(nameAlone, 1.0),
                                     bell = Render(bellAlone, 1.0);
            std::vector<float> rest(all.size());
            for (size_t i = 0; i < all.size(); ++i) rest[i] = all[i] - name[i];
            // The key is answered at once, by a bell a child hears ...
            EXPECT_GT(Peak(rest, 0, Rate / 100), 0.02f);
            EXPECT_EQ(Peak(name, 0, lead), 0);
            // ... which, once the name begins, is some 30 dB under it, where
            // the whole bell would be only 10 to 14 dB under.
            const double nameEnergy = Energy(name, lead, nameEnd);
            EXPECT_LT(Energy(rest, lead, nameEnd), nameEnergy / 300);
            EXPECT_GT(Energy(bell, lead, nameEnd), nameEnergy / 60);
            // And is over long before the name: nothing of it after 0.15 s.
            EXPECT_EQ(Peak(rest, size_t(0.15 * Rate)), 0);
            EXPECT_LE(Peak(all), TSynth::Ceiling);
        }
    }
}

TEST(NameOverBellTest, OtherSoundsDuckUnderANameAndComeBackWhole) {
    TNames names(Rate);
    names.Make(std::make_unique<HumVoice>());
    names.Wait();
    const TClip clip = names.Clip('7');
    ASSERT_TRUE(clip);
    // A pop and a bubble a tenth of a second into the name: each is heard
    // at about a quarter of its level, and as itself once the name is over.
    for (TSoundKind kind : {TSoundKind::Pop, TSoundKind::Bubble, TSoundKind::WhooshUp}) {
        SCOPED_TRACE(int(kind));
        TSynth named(Rate), nameAlone(Rate), quiet(Rate);
        named.SetNames(&names);
        nameAlone.SetNames(&names);
        named.Say('7');
        nameAlone.Say('7');
        std::vector<float> all = Render(named, 0.1), name = Render(nameAlone, 0.1);
        Render(quiet, 0.1);
        named.Start({kind, 20, 1});
        quiet.Start({kind, 20, 1});
        all = Render(named, 0.15);
        name = Render(nameAlone, 0.15);
        const std::vector<float> alone = Render(quiet, 0.15);
        std::vector<float> rest(all.size());
        for (size_t i = 0; i < all.size(); ++i) rest[i] = all[i] - name[i];
        const double ratio = std::sqrt(Energy(rest, 0, rest.size()) / Energy(alone, 0, alone.size()));
        EXPECT_GT(ratio, 0.2);
        EXPECT_LT(ratio, 0.3);

        Render(named, 0.5);
        Render(quiet, 0.5);
        ASSERT_FALSE(named.Speaking());
        named.Start({kind, 20, 1});
        quiet.Start({kind, 20, 1});
        EXPECT_EQ(Render(named, 0.6), Render(quiet, 0.6));
    }
}

TEST(NameOverBellTest, MashedLettersRingAndOnlyTheLastIsNamedWithoutAClick) {
    TNames names(Rate);
    names.Make(std::make_unique<HumVoice>());
    names.Wait();
    TSynth synth(Rate);
    synth.SetNames(&names);
    // A letter a tick apart, and again slower than the bell's lead.
    std::vector<float> all;
    const std::string keys = "ABCDEFGH";
    for (size_t k = 0; k < keys.size(); ++k) {
        synth.Start({TSoundKind::Plink, 60, 1, keys[k]});
        const std::vector<float> part = Render(synth, k < 4 ? 0.01 : 0.09);
        all.insert(all.end(), part.begin(), part.end());
    }
    const std::vector<float> rest = Render(synth, 1.0);
    all.insert(all.end(), rest.begin(), rest.end());
    float step = 0;
    for (size_t i = 1; i < all.size(); ++i) step = std::max(step, std::fabs(all[i] - all[i - 1]));
    // The hum's own steps and a bell's: no cut is sharper.
    EXPECT_LT(step, 0.03f);
    EXPECT_LE(Peak(all), TSynth::Ceiling);
    // The last name, whole, then silence: no name waits behind it.
    const auto last = size_t(4 * 0.01 * Rate + 3 * 0.09 * Rate);
    const auto lead = size_t(std::lround(TSynth::NameLead * Rate));
    const size_t end = last + lead + size_t(names.Clip('H').Length);
    EXPECT_GT(Peak(all, end - Rate / 10, end), 0.15f);
    EXPECT_EQ(Peak(all, end + 1), 0);
    EXPECT_FALSE(synth.Speaking());
}

}  // namespace
