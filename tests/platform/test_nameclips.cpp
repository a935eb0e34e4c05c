// The letters' names as the page carries them: what the page reads back is
// shaped into the very clip the desktop makes of the voice's own output, and
// a file that is not wholly such clips is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/web/NameClips.h"
#include "sound/Names.h"

namespace {
// A name as a voice says it: silence, a tone that swells and fades, silence.
std::vector<float> Said(int32_t rate, double before, double sound, double after, double hz) {
    std::vector<float> s(size_t((before + sound + after) * rate), 0.0f);
    const size_t from = size_t(before * rate), n = size_t(sound * rate);
    for (size_t i = 0; i < n; ++i)
        s[from + i] = float(0.6 * std::sin(3.14159265 * double(i) / double(n)) * std::sin(2 * 3.14159265 * hz * double(i) / rate));
    return s;
}

TNameClips Voice() {
    TNameClips clips;
    clips.Rate = 22050;
    for (size_t i = 0; i < clips.Said.size(); ++i) clips.Said[i] = Said(clips.Rate, 0.2, 0.3 + 0.01 * double(i), 0.3, 200 + 10 * double(i));
    clips.Said[7].clear();  // a name the voice could not say
    return clips;
}
}  // namespace

TEST(NameClips, ReadBackShapesAsTheVoiceItself) {
    const TNameClips voice = Voice();
    const std::string bytes = WriteNameClips(voice);
    const auto read = ReadNameClips(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Rate, voice.Rate);
    // Stored without most of the silence: far less than the voice said.
    EXPECT_LT(bytes.size(), size_t(36 * 0.9 * voice.Rate * 2));
    // In 16 bits a sample at the edge of the voice's silence may fall on the
    // other side of the trimming's threshold: the clip may start or end a
    // sample or two apart, never more, and is the same sound.
    for (size_t i = 0; i < voice.Said.size(); ++i) {
        if (voice.Said[i].empty()) continue;
        const auto desktop = TNames::Shape(voice.Said[i], voice.Rate, 48000);
        const auto page = TNames::Shape(read->Said[i], read->Rate, 48000);
        ASSERT_FALSE(desktop.empty());
        EXPECT_NEAR(double(page.size()), double(desktop.size()), 6) << "clip " << i;
        double best = 1;
        for (long shift = -6; shift <= 6; ++shift) {
            double worst = 0;
            for (size_t j = 200; j + 200 < desktop.size(); ++j) {
                const long k = long(j) + shift;
                if (k < 0 || size_t(k) >= page.size()) continue;
                worst = std::max(worst, double(std::fabs(page[size_t(k)] - desktop[j])));
            }
            best = std::min(best, worst);
        }
        EXPECT_LT(best, 2e-3) << "clip " << i;
    }
    EXPECT_TRUE(read->Said[7].empty());
}

TEST(NameClips, RefusesWhatIsNotWhollyClips) {
    const std::string good = WriteNameClips(Voice());
    std::string badRate = good;
    badRate[8] = badRate[9] = badRate[10] = badRate[11] = 0;
    std::string huge = good;
    huge[12] = huge[13] = huge[14] = '\xff';  // the first clip's count far beyond its bytes
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"another file", "GIF89a" + good.substr(6)},
        {"cut short", good.substr(0, good.size() - 1)},
        {"cut at a count", good.substr(0, 14)},
        {"bytes after the last clip", good + "x"},
        {"a rate of zero", badRate},
        {"a count beyond the file", huge},
    };
    for (const auto& c : cases) EXPECT_FALSE(ReadNameClips(c.bytes)) << c.what;
}
