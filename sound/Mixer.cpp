/*
 * Carries sounds and rain and snow levels from the tick to the synth: Play queues, Fill empties
 * the queue on the audio thread and then renders.
 */
#include "sound/Mixer.h"

TMixer::TMixer(int32_t sampleRate, uint32_t seed) : names_(sampleRate), synth_(sampleRate, seed) {
    synth_.SetNames(&names_);
}

void TMixer::Play(const TSound& sound) {
    if (Muted()) return;
    if (!queue_.Push(sound)) dropped_.fetch_add(1, std::memory_order_relaxed);
}

void TMixer::Weather(float rain, float snow) {
    rain_.store(rain, std::memory_order_relaxed);
    snow_.store(snow, std::memory_order_relaxed);
}

void TMixer::Fill(float* out, int32_t frames) {
    const bool muted = Muted();
    synth_.SetGain(muted ? 0.0f : 1.0f);
    TSound sound;
    while (queue_.Pop(sound)) {
        // Still popped while muted, so that sounds queued earlier do not start late when muting
        // ends.
        if (muted) continue;
        synth_.Start(sound);
    }
    synth_.SetWeather(rain_.load(std::memory_order_relaxed), snow_.load(std::memory_order_relaxed));
    synth_.Render(out, frames);
}
