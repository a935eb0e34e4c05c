#pragma once
// What the world sounds like. The kinds report their bursts, the painted
// fish, the wheel and the weather here as they happen; at the end of each
// tick the reports are merged into at most one sound of each kind and handed
// to the sink. Reporting only records: it draws no random number and changes
// nothing in the world, so the world runs the same with and without sound.
#include <cstdint>

enum class TSoundKind : uint8_t {
    Pop,         // something burst; big things sound low, small things high
    Bubble,      // a fish was painted
    Plink,       // a letter was popped by its key
    WhooshUp,    // the wheel threw flakes up from the bottom edge
    WhooshDown,  // the wheel threw flakes down from the top edge
};
constexpr int SoundKindCount = 5;

struct TSound {
    TSoundKind Kind = TSoundKind::Pop;
    float Size = 0;      // in world units, of the biggest thing of the tick
    float Loudness = 1;  // 1 for one report, a little more for many, capped
    // The popped letter's character ('A'..'Z', '0'..'9'), of the biggest
    // letter of the tick, when a letter was popped by its key or the right
    // button; else 0.
    char Character = 0;
};

class TSoundSink {
public:
    virtual ~TSoundSink() = default;
    // Both are called on the tick's thread at the end of a tick and must
    // never wait.
    virtual void Play(const TSound& sound) = 0;
    // 1 while rain (snow) falls this tick, else 0.
    virtual void Weather(float rain, float snow) = 0;
};

// Written by the platform at start-up, and by tests and benchmarks. Null:
// the world is silent and its reports cost next to nothing.
extern TSoundSink* SoundSink;

// character: that of a letter popped by its key or the right button, else 0.
void SoundPop(double size, char character = 0);
void SoundBubble(double size);
void SoundPlink(double size, char character = 0);
void SoundWhoosh(bool up);
void SoundRain();
void SoundSnow();

// Hands the tick's merged reports to the sink and starts the next tick's
// collection; ProcessTick calls it last.
void SoundsEndTick();
// Drops what has been reported since the last tick (a world reset frees
// every creature, and their bursts are not heard).
void SoundsForget();

// The loudness of `count` reports of one kind in one tick: 1 for one, up by
// a gentle log of the count, never above MaxMergedLoudness.
constexpr float MaxMergedLoudness = 1.5f;
float MergedLoudness(int32_t count);
