#include "sound/Synth.h"

#include <algorithm>
#include <cmath>

#include "core/Numeric.h"

namespace {
constexpr double TwoPi = 6.283185307179586;

// Per kind: how long it lasts, and the least time between two starts.
struct TShape {
    double Length;
    double MinGap;
};
constexpr TShape Shapes[SoundKindCount] = {
    {0.18, 0.07},  // Pop
    {0.16, 0.07},  // Bubble
    {0.80, 0.07},  // Plink
    {0.50, 0.20},  // WhooshUp
    {0.50, 0.20},  // WhooshDown
};

// Rises as half a cosine over `attack`, falls with time constant `decay`,
// and tapers to exactly 0 over the last `taper` before `length`: no step
// anywhere, so no click.
float Envelope(float t, float attack, float decay, float length, float taper) {
    float e = std::exp(-t / decay);
    if (t < attack) e *= 0.5f - 0.5f * std::cos(3.14159265f * t / attack);
    const float left = length - t;
    if (left < taper) e *= left <= 0 ? 0.0f : 0.5f - 0.5f * std::cos(3.14159265f * left / taper);
    return e;
}

// Bigger things sound lower, as a drum or a bottle does.
float PitchOfSize(float size, float scale, float lowest, float highest) {
    return std::clamp(scale / std::sqrt(std::max(size, 1.0f)), lowest, highest);
}

float Glide(int32_t rate, double seconds) {
    return static_cast<float>(1 - std::exp(-1 / (seconds * rate)));
}

// A bell that makes way for its name (bench/names-heard.sh): a short soft
// strike that has faded by the time the name is well under way. It comes
// before the name, not under it: its strike would lie on the name's first
// consonant, all that tells B from D, P, T and V.
constexpr double NamedBellLength = 0.12;
constexpr float NamedBellLevel = 0.5f;
// What sounds beside a name is turned down to (-12 dB), within some 10 ms.
constexpr float DuckLevel = 0.25f;
constexpr double DuckTime = 0.01;
}

TSynth::TSynth(int32_t sampleRate, uint32_t seed)
    : rate_(std::max(sampleRate, 8000)),
      noiseState_(seed ? seed : 1),
      fadeSamples_(Samples(0.004)),
      weatherGlide_(Glide(rate_, 0.6)),
      dripLength_(Samples(0.05)),
      hushCoefficient_(static_cast<float>(1 - std::exp(-TwoPi * 600 / rate_))),
      nameFadeSamples_(Samples(0.006)),
      nameLead_(Samples(NameLead)),
      duckGlide_(Glide(rate_, DuckTime)),
      gainGlide_(Glide(rate_, 0.008)),
      limitRelease_(Glide(rate_, 0.1)) {
    lastStart_.fill(-(int64_t{1} << 40));
}

int32_t TSynth::Samples(double seconds) const { return RoundInt(seconds * rate_); }

float TSynth::Noise() {
    // xorshift32: cheap, and plenty for noise.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_) * (2.0f / 4294967296.0f) - 1.0f;
}

int32_t TSynth::SoundingVoices() const {
    return static_cast<int32_t>(std::count_if(voices_.begin(), voices_.end(), [](const TVoice& v) { return v.Active; }));
}

void TSynth::SetWeather(float rain, float snow) {
    rainTarget_ = std::clamp(std::isnan(rain) ? 0.0f : rain, 0.0f, 1.0f);
    snowTarget_ = std::clamp(std::isnan(snow) ? 0.0f : snow, 0.0f, 1.0f);
}

void TSynth::SetGain(float gain) { gainTarget_ = std::clamp(std::isnan(gain) ? 0.0f : gain, 0.0f, 1.0f); }

bool TSynth::Say(char character, int32_t lead) {
    if (!names_ || gainTarget_ == 0) return false;
    const TClip clip = names_->Clip(character);
    if (!clip) return false;
    lead = std::max(lead, 0);
    // Not yet heard: nothing to fade.
    if (!name_.Clip || name_.Wait > 0) {
        name_ = {clip, lead, 0, 0, {}, 0};
        return true;
    }
    // A fade already under way goes on; only what follows it changes.
    if (name_.FadeLeft == 0) name_.FadeLeft = nameFadeSamples_;
    name_.Next = clip;
    name_.NextWait = std::max(lead - name_.FadeLeft, 0);
    return true;
}

float TSynth::NameSample() {
    if (!name_.Clip) return 0;
    if (name_.Wait > 0) {
        --name_.Wait;
        return 0;
    }
    float s = name_.Clip.Samples[name_.Position];
    if (name_.FadeLeft > 0) s *= static_cast<float>(name_.FadeLeft) / static_cast<float>(nameFadeSamples_);
    const bool ended = ++name_.Position >= name_.Clip.Length || (name_.FadeLeft > 0 && --name_.FadeLeft == 0);
    if (ended) name_ = {name_.Next, name_.NextWait, 0, 0, {}, 0};
    return s;
}

void TSynth::Begin(TVoice& voice, TSound sound, bool named) {
    voice = {};
    voice.Active = true;
    voice.Sound = sound;
    voice.Sound.Loudness = std::clamp(std::isnan(sound.Loudness) ? 1.0f : sound.Loudness, 0.0f, MaxMergedLoudness);
    voice.Named = named;
    voice.Length = Samples(named ? NamedBellLength : Shapes[static_cast<int>(sound.Kind)].Length);
}

void TSynth::Start(const TSound& sound) {
    const int kind = static_cast<int>(sound.Kind);
    if (kind < 0 || kind >= SoundKindCount || gainTarget_ == 0) return;
    // The name is said even when its letter's sound is dropped below. The
    // bell's strike would hide the name's first consonant: it comes first.
    const bool bell = sound.Kind == TSoundKind::Plink;
    const bool named = sound.Character != 0 && Say(sound.Character, bell ? nameLead_ : 0) && bell;
    if (clock_ - lastStart_[kind] < Samples(Shapes[kind].MinGap)) return;
    lastStart_[kind] = clock_;
    for (TVoice& v : voices_)
        if (!v.Active) return Begin(v, sound, named);
    // Every voice busy: one already giving way takes this sound instead.
    for (TVoice& v : voices_)
        if (v.FadeLeft > 0) {
            v.Pending = sound;
            v.PendingNamed = named;
            return;
        }
    TVoice* done = &voices_[0];
    for (TVoice& v : voices_)
        if (static_cast<double>(v.Age) / v.Length > static_cast<double>(done->Age) / done->Length) done = &v;
    done->FadeLeft = fadeSamples_;
    done->HasPending = true;
    done->Pending = sound;
    done->PendingNamed = named;
}

float TSynth::VoiceSample(TVoice& v) {
    const float t = Seconds(v.Age);
    const float length = Seconds(v.Length);
    const float loud = v.Sound.Loudness;
    float s = 0;
    switch (v.Sound.Kind) {
        case TSoundKind::Pop: {
            // A quick fall in pitch onto the size's note: the "p" of a pop.
            const float f0 = PitchOfSize(v.Sound.Size, 2600, 180, 1100);
            const float f = f0 * (1 + 0.7f * std::exp(-t / 0.025f));
            v.Phase[0] += TwoPi * f / rate_;
            const float tone = static_cast<float>(std::sin(v.Phase[0]) + 0.15 * std::sin(2 * v.Phase[0]));
            s = 0.14f * loud * tone * Envelope(t, 0.003f, 0.05f, length, 0.03f);
            break;
        }
        case TSoundKind::Bubble: {
            // A rise in pitch, as a bubble that leaves the water.
            const float f0 = PitchOfSize(v.Sound.Size, 2000, 220, 600);
            const float f = f0 * std::exp(0.8f * t / length);
            v.Phase[0] += TwoPi * f / rate_;
            s = 0.16f * loud * static_cast<float>(std::sin(v.Phase[0])) * Envelope(t, 0.008f, 0.07f, length, 0.03f);
            break;
        }
        case TSoundKind::Plink: {
            // A small bell: three partials off the harmonic series, the
            // higher ones dying sooner.
            static constexpr float Ratio[3] = {1, 2.76f, 5.4f};
            static constexpr float Level[3] = {1, 0.3f, 0.1f};
            static constexpr float Decay[3] = {0.3f, 0.12f, 0.05f};
            const float f0 = PitchOfSize(v.Sound.Size, 8000, 600, 1500);
            for (int i = 0; i < 3; ++i) {
                v.Phase[i] += TwoPi * f0 * Ratio[i] / rate_;
                s += Level[i] * static_cast<float>(std::sin(v.Phase[i])) * std::exp(-t / Decay[i]);
            }
            if (v.Named)
                s *= NamedBellLevel * 0.09f * loud * Envelope(t, 0.002f, 1e9f, length, length / 2);
            else
                s *= 0.09f * loud * Envelope(t, 0.002f, 1e9f, length, 0.05f);
            break;
        }
        case TSoundKind::WhooshUp:
        case TSoundKind::WhooshDown: {
            // Noise through a band that sweeps up (flakes rising) or down.
            const float sweep = v.Sound.Kind == TSoundKind::WhooshUp ? t / length : 1 - t / length;
            const float fc = 350 * std::pow(2000.0f / 350, sweep);
            const float k = 2 * std::sin(3.14159265f * fc / static_cast<float>(rate_));
            const float high = Noise() - v.Low - 1.0f * v.Band;
            v.Band += k * high;
            v.Low += k * v.Band;
            const float rise = std::sin(3.14159265f * std::clamp(t / length, 0.0f, 1.0f));
            s = 0.15f * loud * v.Band * rise * rise;
            break;
        }
    }
    if (++v.Age >= v.Length) v.Active = false;
    return s;
}

float TSynth::WeatherSample() {
    rain_ += (rainTarget_ - rain_) * weatherGlide_;
    snow_ += (snowTarget_ - snow_) * weatherGlide_;
    float s = 0;
    if (rain_ > 1e-4f || dripAge_ >= 0) {
        // Drips at random, some three a second, each a tiny rising plip.
        if (dripAge_ < 0 && --dripWait_ <= 0) {
            const float u = Noise() * 0.5f + 0.5f;
            dripAge_ = 0;
            dripPhase_ = 0;
            dripFrequency_ = 1500 + 1200 * u;
            dripAmplitude_ = 0.05f * (0.5f + 0.5f * (Noise() * 0.5f + 0.5f)) * rain_;
            dripWait_ = Samples(0.1 + 0.5 * (Noise() * 0.5 + 0.5));
        }
        if (dripAge_ >= 0) {
            const float t = Seconds(dripAge_);
            const float length = Seconds(dripLength_);
            dripPhase_ += TwoPi * dripFrequency_ * (1 + 0.6f * t / length) / rate_;
            s += dripAmplitude_ * static_cast<float>(std::sin(dripPhase_)) * Envelope(t, 0.002f, 0.012f, length, 0.01f);
            if (++dripAge_ >= dripLength_) dripAge_ = -1;
        }
    }
    if (snow_ > 1e-4f) {
        // Soft low noise that breathes slowly: a hush, never a hiss.
        const float n = Noise();
        hushLow1_ += (n - hushLow1_) * hushCoefficient_;
        hushLow2_ += (hushLow1_ - hushLow2_) * hushCoefficient_;
        hushBreath_ += TwoPi / (7.0 * rate_);
        if (hushBreath_ > TwoPi) hushBreath_ -= TwoPi;
        s += 0.22f * snow_ * hushLow2_ * static_cast<float>(0.8 + 0.2 * std::sin(hushBreath_));
    }
    return s;
}

void TSynth::Render(float* out, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
        float s = WeatherSample();
        for (TVoice& v : voices_) {
            if (!v.Active) continue;
            float voice = VoiceSample(v);
            if (v.FadeLeft > 0) {
                voice *= static_cast<float>(v.FadeLeft) / static_cast<float>(fadeSamples_);
                if (--v.FadeLeft == 0) v.Active = false;
            }
            if (!v.Active && v.HasPending) Begin(v, v.Pending, v.PendingNamed);
            s += voice;
        }
        const float name = NameSample();
        if (name_.Clip && name_.Wait == 0) {
            duck_ += (DuckLevel - duck_) * duckGlide_;
        } else if (duck_ != 1) {
            duck_ += (1 - duck_) * duckGlide_;
            if (duck_ > 0.9999f) duck_ = 1;
        }
        s = s * duck_ + name;
        gain_ += (gainTarget_ - gain_) * gainGlide_;
        if (gainTarget_ == 0 && gain_ < 1e-4f) {
            gain_ = 0;
            for (TVoice& v : voices_) v.Active = false;
            name_ = {};
        }
        s *= gain_;
        // Holds the sum under the ceiling at once, lets go slowly.
        const float a = std::fabs(s);
        if (a * limit_ > Ceiling) limit_ = Ceiling / a;
        out[i] = std::clamp(s * limit_, -Ceiling, Ceiling);
        limit_ += (1 - limit_) * limitRelease_;
        ++clock_;
    }
}
