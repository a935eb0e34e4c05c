#pragma once
// A pointer that gives positions (a finger, a pen, a tablet, a remote
// desktop's pointer) reaches the world as the mouse's counts that bring the
// world's pointer there; the world's input stays counts alone. And the
// fingers play as buttons: one finger the left button held where it
// touches, a second finger the right one at the first finger's place.
#include <cstdint>
#include <vector>

// Where the world's pointer will be once the counts queued for it are
// taken: it moves 2 world units a count and stops at the world's edges at
// the end of each tick, as the world moves it.
class PointerPlace {
public:
    struct TCounts {
        int32_t X, Y;  // Y positive toward the user
    };
    // The window in its own units, showing the whole world.
    void SetSizes(double windowWidth, double windowHeight, int32_t worldWidth, int32_t worldHeight);
    // Counts queued for the world.
    void Queue(int32_t dx, int32_t dy);
    // The counts that bring the pointer under the window point (x, y,
    // y downward), within a world unit; they are queued too.
    TCounts QueueTo(double x, double y);
    // A tick took this motion.
    void Took(int64_t dx, int64_t dy);
    // What was queued and not yet taken was dropped.
    void DropQueued() { queuedX_ = queuedY_ = 0; }
    // The world point the pointer will be at.
    double X() const;
    double Y() const;

private:
    double windowWidth_ = 0, windowHeight_ = 0;
    int32_t worldWidth_ = 0, worldHeight_ = 0;
    // Where the world's pointer is after the ticks run so far: the world's
    // starts at its bottom-left corner.
    double x_ = 0, y_ = 0;
    int64_t queuedX_ = 0, queuedY_ = 0;
};

// The fingers on the screen, as the two buttons: the first finger holds the
// left button where it touches and drags the pointer with it; a second
// finger, while the first is down, holds the right button at the first
// finger's place while both are down. Fingers beyond those change nothing.
class TouchButtons {
public:
    struct TAction {
        enum Kind : uint8_t { MoveTo, Press, Release } What;
        int Button;  // 0 left, 1 right
        double X, Y;  // MoveTo's window point
    };
    void Down(int64_t finger, double x, double y, std::vector<TAction>& out);
    void Move(int64_t finger, double x, double y, std::vector<TAction>& out);
    void Up(int64_t finger, std::vector<TAction>& out);
    // The system took the fingers back (a gesture of its own began), or
    // counts none down while one here still is (its lift was lost): every
    // button they hold is let go and every finger forgotten, as if all had
    // lifted at once.
    void Cancel(std::vector<TAction>& out);
    // The fingers are not ours any more (the window left the front): they
    // start afresh, no button held.
    void Forget();
    // A finger holds a button.
    bool Holding() const { return firstDown_; }

private:
    bool firstDown_ = false;
    int64_t first_ = 0;
    bool secondDown_ = false;
    int64_t second_ = 0;
};
