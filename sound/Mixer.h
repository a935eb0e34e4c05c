#pragma once
// Between the tick and the audio thread: the tick hands each tick's sounds
// over through a queue that never blocks, the audio thread takes them and
// renders. Muting drops what comes and fades what plays. A popped letter's
// report speaks its name once the names are made.
#include <atomic>
#include <cstdint>

#include "core/Sounds.h"
#include "sound/Names.h"
#include "sound/SoundQueue.h"
#include "sound/Synth.h"

class TMixer : public TSoundSink {
public:
    explicit TMixer(int32_t sampleRate, uint32_t seed = 1);

    // The tick's thread.
    void Play(const TSound& sound) override;
    void Weather(float rain, float snow) override;

    // Any thread.
    void SetMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
    bool Muted() const { return muted_.load(std::memory_order_relaxed); }
    // The letters' names: made on their own thread once Make is called on
    // them; until then a popped letter only rings.
    TNames& Names() { return names_; }
    // Sounds refused because the audio thread had fallen behind.
    uint32_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }

    // The audio thread: starts what the tick has sent, renders `frames`
    // mono samples.
    void Fill(float* out, int32_t frames);

private:
    static_assert(std::atomic<float>::is_always_lock_free);
    // Some 16 ticks of every kind at once: far more than the audio thread
    // ever lets pile up between two of its calls.
    TSoundQueue<TSound, 64> queue_;
    std::atomic<float> rain_{0}, snow_{0};
    std::atomic<bool> muted_{false};
    std::atomic<uint32_t> dropped_{0};
    TNames names_;
    TSynth synth_;  // the audio thread's alone
};
