#pragma once
// What the program needs of its mouse and keyboard, read once per tick.
// The platform implements it over its events; tests and the replay tool
// script it.
#include <array>
#include <cstdint>
#include <vector>

class InputSource {
public:
    virtual ~InputSource() = default;

    virtual void Initialise() {}
    // Once per tick: previous keys := current keys, read the keys; reset the
    // motion and wheel, then drain this tick's mouse events.
    virtual void Update() = 0;

    int32_t MotionX() const { return motionX_; }
    int32_t MotionY() const { return motionY_; }  // positive = toward the user
    int32_t WheelValue() const { return wheel_; }
    // State of the last event read for button b since start-up; both 0 before
    // its first event, and for b outside 0..7.
    int32_t LastButtonEventDown(int b) const { return (b >= 0 && b < 8) ? down_[b] : 0; }
    int32_t LastButtonEventUp(int b) const { return (b >= 0 && b < 8) ? up_[b] : 0; }
    // Scan codes are PC set-1 numbers (0x1E is A, 0x02 is 1, ...), of the key
    // that types the character on the user's layout (core/KeyTable.h). True
    // when the key is down now and was up at the previous read, and also when
    // it was pressed since the previous read but is up again or was held at
    // both reads: a quick tap between two ticks still counts.
    bool KeyWentDown(int code) const {
        return code >= 0 && code < 256 && ((keys_[code] && !prevKeys_[code]) || pressed_[code]);
    }

protected:
    // Helpers for implementations of Update.
    void BeginUpdate() {
        prevKeys_ = keys_;
        pressed_.fill(false);
        motionX_ = motionY_ = wheel_ = 0;
    }
    void AddMotion(int32_t dx, int32_t dy) {
        motionX_ += dx;
        motionY_ += dy;
    }
    void SetWheel(int32_t value) { wheel_ = value; }
    void ButtonEvent(int b, bool pressed) {
        if (b < 0 || b >= 8) return;
        down_[b] = pressed ? 1 : 0;
        up_[b] = pressed ? 0 : 1;
    }
    std::array<bool, 256> keys_{};
    std::array<bool, 256> prevKeys_{};
    // Keys pressed (not repeated) since the previous read.
    std::array<bool, 256> pressed_{};

private:
    int32_t motionX_ = 0, motionY_ = 0, wheel_ = 0;
    std::array<int32_t, 8> down_{}, up_{};
};

// A source fed by calls: the headless one that tests and the replay tool use.
// Events queued between two updates are what the next update reads.
class ScriptedInput : public InputSource {
public:
    void Move(int32_t dx, int32_t dy) { pendingX_ += dx; pendingY_ += dy; }
    void Wheel(int32_t value) { pendingWheel_ = value; hasWheel_ = true; }
    void Button(int b, bool pressed) { pendingButtons_.push_back({b, pressed}); }
    // A key going down while it is up is a press, even when it goes up again
    // before the next update.
    void Key(int code, bool down) {
        if (code < 0 || code >= 256) return;
        if (down && !pendingKeys_[code]) pendingPressed_[code] = true;
        pendingKeys_[code] = down;
    }
    void Update() override;

private:
    struct ButtonChange { int b; bool pressed; };
    int32_t pendingX_ = 0, pendingY_ = 0, pendingWheel_ = 0;
    bool hasWheel_ = false;
    std::vector<ButtonChange> pendingButtons_;
    std::array<bool, 256> pendingKeys_{};
    std::array<bool, 256> pendingPressed_{};
};

// The program's input source; set by whoever hosts the world before InitGame.
// Written by: the platform, tests, the replay tool.
extern InputSource* Inp;
