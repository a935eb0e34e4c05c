#include "platform/PointerWatch.h"

#include <cstring>

namespace {
// Registered at the first push: an event type no one has pushed yet is no
// one's to read.
Uint32 MotionType = 0, TouchType = 0;

bool Register(Uint32& type) {
    if (type == 0) {
        type = SDL_RegisterEvents(1);
        if (type == static_cast<Uint32>(-1)) type = 0;
    }
    return type != 0;
}

// A float's bits in a pointer's place: SDL's user event carries no numbers
// of its own but its code.
void* Carry(double v) {
    const float f = static_cast<float>(v);
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(bits));
}
double Carried(void* p) {
    const auto bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
}  // namespace

void PushPointerMotion(const TPointerMotion& motion) {
    if (!Register(MotionType)) return;
    SDL_Event e{};
    e.type = MotionType;
    e.user.code = motion.What;
    e.user.data1 = Carry(motion.X);
    e.user.data2 = Carry(motion.Y);
    SDL_PushEvent(&e);
}

bool PointerMotionOf(const SDL_Event& event, TPointerMotion& motion) {
    if (MotionType == 0 || event.type != MotionType) return false;
    motion.What = event.user.code == TPointerMotion::Position ? TPointerMotion::Position : TPointerMotion::Counts;
    motion.X = Carried(event.user.data1);
    motion.Y = Carried(event.user.data2);
    return true;
}

void PushTouchNews(const TTouchNews& news) {
    if (!Register(TouchType)) return;
    SDL_Event e{};
    e.type = TouchType;
    e.user.code = news.What == TTouchNews::Cancelled ? -1 : news.Fingers;
    SDL_PushEvent(&e);
}

bool TouchNewsOf(const SDL_Event& event, TTouchNews& news) {
    if (TouchType == 0 || event.type != TouchType) return false;
    news = event.user.code < 0 ? TTouchNews{TTouchNews::Cancelled, 0} : TTouchNews{TTouchNews::Count, event.user.code};
    return true;
}
