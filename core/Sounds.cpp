/*
 * Collects a tick's sound reports in static slots, one per kind, and empties them when the tick
 * ends. Bursts, bubbles, plinks and whooshes go through Report, while rain and snow only set a
 * flag. SoundsEndTick plays the filled slots in enum order, passes the weather on, then clears
 * everything so nothing carries into the next tick.
 */
#include "core/Sounds.h"

#include <algorithm>
#include <cmath>

TSoundSink* SoundSink = nullptr;

namespace {
struct TCollected {
    int32_t Count = 0;
    double Size = 0;
    char Character = 0;
    // Kept apart from Size, because a bigger report without a character may raise Size but must
    // not shut out the letter's name.
    double CharacterSize = 0;
};
TCollected Collected[SoundKindCount];
bool Rain = false, Snow = false;

void Report(TSoundKind kind, double size, char character = 0) {
    if (!SoundSink) return;
    TCollected& c = Collected[static_cast<int>(kind)];
    // NaN never wins: a size only counts when it is a real number.
    if (c.Count == 0 || size > c.Size) c.Size = std::isfinite(size) ? size : c.Size;
    ++c.Count;
    // One name a tick: the biggest letter's, the first of equals.
    if (character != 0 && (c.Character == 0 || size > c.CharacterSize)) {
        c.Character = character;
        c.CharacterSize = size;
    }
}
}

void SoundPop(double size, char character) { Report(TSoundKind::Pop, size, character); }
void SoundBubble(double size) { Report(TSoundKind::Bubble, size); }
void SoundPlink(double size, char character) { Report(TSoundKind::Plink, size, character); }
void SoundWhoosh(bool up) { Report(up ? TSoundKind::WhooshUp : TSoundKind::WhooshDown, 0); }
void SoundRain() { Rain = true; }
void SoundSnow() { Snow = true; }

float MergedLoudness(int32_t count) {
    if (count <= 1) return 1;
    // 8 reports give 1 + 0.1 * 3 = 1.3; the cap is reached at 32.
    return std::min(1 + 0.1f * std::log2(static_cast<float>(count)), MaxMergedLoudness);
}

void SoundsEndTick() {
    if (SoundSink) {
        for (int k = 0; k < SoundKindCount; ++k) {
            const TCollected& c = Collected[k];
            if (c.Count == 0) continue;
            SoundSink->Play(
                {static_cast<TSoundKind>(k), static_cast<float>(c.Size), MergedLoudness(c.Count), c.Character});
        }
        SoundSink->Weather(Rain ? 1.0f : 0.0f, Snow ? 1.0f : 0.0f);
    }
    // Runs without a sink too, since the rain and snow flags are set even then.
    SoundsForget();
}

void SoundsForget() {
    for (TCollected& c : Collected) c = {};
    Rain = Snow = false;
}
