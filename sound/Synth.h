#pragma once
// The program's sounds, made sample by sample (nothing recorded): a few
// voices for the short sounds, a bed of drips and hush for the weather, a
// gain that glides for muting, and a limiter last, so that however much
// plays at once nothing is ever loud. It runs on the audio thread and draws
// its noise from a generator of its own: the world's is never touched.
#include <array>
#include <cstdint>

#include "core/Sounds.h"
#include "sound/Names.h"

class TSynth {
public:
    static constexpr int32_t MaxVoices = 4;
    // No sample ever goes past this (full scale is 1).
    static constexpr float Ceiling = 0.35f;
    // Seconds from a letter's bell to its name.
    static constexpr double NameLead = 0.06;

    explicit TSynth(int32_t sampleRate, uint32_t seed = 1);

    // Starts a sound at the next sample rendered. A sound of a kind that
    // began a moment ago is dropped (a stream of pops would buzz); with every
    // voice busy, the one nearest its end fades out quickly and gives way.
    // A popped letter's sound (Character) also says its name, when its clip
    // is made, and makes way for it: its bell rings short and soft and the
    // name follows, and while a name speaks every other sound is turned down.
    void Start(const TSound& sound);
    // Levels 0..1 the weather bed glides to over about a second.
    void SetWeather(float rain, float snow);
    // Where the letters' names are taken from (the mixer's own); null: none.
    void SetNames(const TNames* names) { names_ = names; }
    // Speaks the character's name, when its clip is made, after `lead`
    // samples. One name at a time: a name speaking fades out quickly and
    // gives way; named again before that, only the newest follows. True when
    // the name will be heard.
    bool Say(char character, int32_t lead = 0);
    // 1 plays, 0 silences; the gain glides there within a few milliseconds,
    // and once silent every voice is let go.
    void SetGain(float gain);
    // Mono samples.
    void Render(float* out, int32_t frames);

    int32_t SoundingVoices() const;
    bool Speaking() const { return name_.Clip.Length > 0; }
    int32_t SampleRate() const { return rate_; }

private:
    struct TVoice {
        bool Active = false;
        TSound Sound;
        int32_t Age = 0, Length = 0;
        double Phase[3] = {};
        float Low = 0, Band = 0;  // the whoosh's filter
        int32_t FadeLeft = 0;     // > 0: giving way to Pending
        bool Named = false;       // a bell that makes way for its name
        bool HasPending = false;
        TSound Pending;
        bool PendingNamed = false;
    };

    void Begin(TVoice& voice, TSound sound, bool named);  // by value: it may be the voice's own Pending
    float VoiceSample(TVoice& voice);
    float WeatherSample();
    float NameSample();
    float Noise();
    float Seconds(int32_t samples) const { return static_cast<float>(samples) / static_cast<float>(rate_); }
    int32_t Samples(double seconds) const;

    int32_t rate_;
    uint32_t noiseState_;
    int64_t clock_ = 0;
    std::array<int64_t, SoundKindCount> lastStart_{};
    std::array<TVoice, MaxVoices> voices_{};
    int32_t fadeSamples_;

    float rainTarget_ = 0, snowTarget_ = 0, rain_ = 0, snow_ = 0;
    float weatherGlide_;
    int32_t dripWait_ = 0, dripAge_ = -1, dripLength_;
    float dripFrequency_ = 0, dripAmplitude_ = 0;
    double dripPhase_ = 0;
    float hushLow1_ = 0, hushLow2_ = 0, hushCoefficient_;
    double hushBreath_ = 0;

    struct TName {
        TClip Clip;  // none: silent
        int32_t Wait = 0;  // samples of silence before the clip
        int32_t Position = 0;
        int32_t FadeLeft = 0;  // > 0: giving way to Next
        TClip Next;
        int32_t NextWait = 0;
    };
    const TNames* names_ = nullptr;
    TName name_;
    int32_t nameFadeSamples_, nameLead_;
    // What sounds beside a name is turned down to this while the name
    // speaks; 1 exactly while none does.
    float duck_ = 1, duckGlide_;

    float gainTarget_ = 1, gain_ = 1, gainGlide_;
    float limit_ = 1, limitRelease_;
};
