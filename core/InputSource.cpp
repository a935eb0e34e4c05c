#include "core/InputSource.h"

InputSource* Inp = nullptr;

bool InputSource::Take(const TInputEvent& e, std::array<bool, 8>& changed) {
    switch (e.What) {
        case TInputEvent::Motion:
            motionX_ += e.A;
            motionY_ += e.B;
            break;
        case TInputEvent::ButtonDown:
        case TInputEvent::ButtonUp: {
            if (e.A < 0 || e.A >= 8) break;
            const auto b = static_cast<std::size_t>(e.A);
            const bool pressed = e.What == TInputEvent::ButtonDown;
            // The second change of a button in one tick undoes the first:
            // it belongs to the next tick.
            if (changed[b] && (down_[b] == 1) != pressed) return false;
            changed[b] = true;
            down_[b] = pressed ? 1 : 0;
            up_[b] = pressed ? 0 : 1;
            break;
        }
        case TInputEvent::Wheel:
            wheel_ = e.A;
            break;
        case TInputEvent::KeyDown:
            if (e.A < 0 || e.A >= 256) break;
            // A key going down while it is up is a press, even when it goes
            // up again within the tick.
            if (!keys_[static_cast<std::size_t>(e.A)]) pressed_[static_cast<std::size_t>(e.A)] = true;
            keys_[static_cast<std::size_t>(e.A)] = true;
            break;
        case TInputEvent::KeyUp:
            if (e.A >= 0 && e.A < 256) keys_[static_cast<std::size_t>(e.A)] = false;
            break;
        case TInputEvent::Chord:
            if (e.A >= 0 && e.A < ChordCount) chords_[static_cast<std::size_t>(e.A)] = true;
            break;
    }
    return true;
}

void InputSource::Update() {
    BeginUpdate();
    std::array<bool, 8> changed{};
    while (!queue_.empty() && queue_.front().Time <= closeAt_) {
        if (!Take(queue_.front(), changed)) break;
        queue_.pop_front();
    }
}
