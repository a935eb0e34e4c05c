// migotek-names-say: the letters' names as the toy plays them, for
// bench/names-heard.sh. For each of the 36 characters a headless world gets
// one grown letter of it, its key is pressed, and the tick's sounds go to
// the program's mixer, drained 512 samples at a time at 48 kHz as the audio
// device does. What the mixer gives from that tick on is written to
// OUT/C.wav (C the character, lower case), brought to 16 kHz, 16 bits.
//
//   migotek-names-say [--speech 0|1] [--seconds S] OUT
//
// The names are eSpeak NG's in the language of LANG, as in the program.
// --speech 0 leaves the names unmade: each key only rings.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/InputSource.h"
#include "core/KeyTable.h"
#include "core/Numeric.h"
#include "core/Random.h"
#include "core/Sounds.h"
#include "core/World.h"
#include "game/FrameLoop.h"
#include "game/Kinds.h"
#include "objects/UnitZnaki.h"
#include "sound/Espeak.h"
#include "sound/Mixer.h"
#include "sound/VoiceChoice.h"

namespace {
constexpr int32_t Rate = 48000, OutRate = 16000, Block = 512;
constexpr char Characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The mixer, and a count of the named sounds the world reported.
class Listening : public TSoundSink {
public:
    explicit Listening(TMixer& mixer) : mixer_(mixer) {}
    void Play(const TSound& sound) override {
        if (sound.Character != 0) ++Named;
        mixer_.Play(sound);
    }
    void Weather(float rain, float snow) override { mixer_.Weather(rain, snow); }
    int32_t Named = 0;

private:
    TMixer& mixer_;
};

// 48 kHz to 16 kHz: a windowed sinc below 7.2 kHz, then every third sample.
std::vector<float> ToOutRate(const std::vector<float>& in) {
    constexpr int Half = 48;
    constexpr double Pi = 3.141592653589793, Cut = 7200.0 / Rate;
    std::vector<double> taps(2 * Half + 1);
    for (int k = -Half; k <= Half; ++k) {
        const double x = 2 * Pi * Cut * k;
        taps[static_cast<size_t>(k + Half)] =
            2 * Cut * (k == 0 ? 1 : std::sin(x) / x) * (0.42 + 0.5 * std::cos(Pi * k / Half) + 0.08 * std::cos(2 * Pi * k / Half));
    }
    std::vector<float> out;
    for (size_t j = 0; j < in.size(); j += Rate / OutRate) {
        double sum = 0;
        for (int k = -Half; k <= Half; ++k) {
            const long i = static_cast<long>(j) + k;
            if (i >= 0 && i < static_cast<long>(in.size())) sum += in[static_cast<size_t>(i)] * taps[static_cast<size_t>(k + Half)];
        }
        out.push_back(static_cast<float>(sum));
    }
    return out;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const auto put32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    const auto put16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(16);
    put16(1);
    put16(1);
    put32(OutRate);
    put32(OutRate * 2);
    put16(2);
    put16(16);
    std::fwrite("data", 1, 4, f);
    put32(bytes);
    for (float s : samples) {
        const auto v = static_cast<int16_t>(RoundInt(std::fmax(-1.0, std::fmin(1.0, static_cast<double>(s))) * 32767));
        std::fwrite(&v, 2, 1, f);
    }
    return std::fclose(f) == 0;
}

int KeyOf(char c) {
    for (const TKeyRow& row : KeyTable)
        if (!row.NeedsAltGr && !row.NeedsShift && row.Character == static_cast<uint8_t>(c)) return row.Code;
    return -1;
}
}  // namespace

int main(int argc, char** argv) {
    bool speech = true;
    double seconds = 1.2;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--speech") && i + 1 < argc) {
            speech = std::strcmp(argv[++i], "0") != 0;
        } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (argv[i][0] != '-' && out.empty()) {
            out = argv[i];
        } else {
            std::fprintf(stderr, "usage: %s [--speech 0|1] [--seconds S] OUT\n", argv[0]);
            return 2;
        }
    }
    if (out.empty() || !(seconds > 0)) {
        std::fprintf(stderr, "usage: %s [--speech 0|1] [--seconds S] OUT\n", argv[0]);
        return 2;
    }

    TMixer mixer(Rate);
    if (speech) {
        const auto env = [](const char* name) { const char* v = std::getenv(name); return std::string(v ? v : ""); };
        mixer.Names().Make(std::make_unique<TEspeakVoice>(
            TLocaleVariables{env("LANGUAGE"), env("LC_ALL"), env("LC_MESSAGES"), env("LANG")}));
        mixer.Names().Wait();
        for (const char* c = Characters; *c; ++c)
            if (!mixer.Names().Clip(*c)) {
                std::fprintf(stderr, "no name made for %c (is espeak-ng-data installed?)\n", *c);
                return 1;
            }
    }
    Listening sink(mixer);
    SoundSink = &sink;
    ScriptedInput input;
    Inp = &input;
    SetWindowSize(1280, 720);

    std::vector<float> block(Block);
    for (const char* c = Characters; *c; ++c) {
        RandomSeed(static_cast<uint64_t>(*c));
        ResetWorld(ClientWidth, ClientHeight);
        TZnak* letter = TZnak::Create(400, 225, 0, 0);
        letter->Character = *c;
        letter->GrowTimer = 0;
        const int named = sink.Named;
        input.Key(KeyOf(*c), true);
        input.Key(KeyOf(*c), false);
        ProcessTick();
        if (sink.Named != named + 1) {
            std::fprintf(stderr, "the key of %c popped no letter\n", *c);
            return 1;
        }
        std::vector<float> heard;
        while (heard.size() < static_cast<size_t>(seconds * Rate)) {
            mixer.Fill(block.data(), Block);
            heard.insert(heard.end(), block.begin(), block.end());
        }
        const char lower = static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
        if (!WriteWav(out + "/" + lower + ".wav", ToOutRate(heard))) {
            std::fprintf(stderr, "cannot write %s/%c.wav\n", out.c_str(), lower);
            return 1;
        }
        // Silence between, so that nothing of this letter is left for the next.
        for (int i = 0; i < Rate / Block; ++i) mixer.Fill(block.data(), Block);
    }
    SoundSink = nullptr;
    Inp = nullptr;
    return 0;
}
