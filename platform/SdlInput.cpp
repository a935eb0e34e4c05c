/*
 * Turns SDL's events into the program's input events in two stages. HandleEvent translates each
 * one and appends it to unstamped_ with time 0; Stamp later gives the whole batch its times and
 * hands it to the base class's queue. Motion is also counted in place_ as it comes in, and Update
 * takes it off there once a tick has used it, so that a finger's or pen's position can be turned
 * into the right counts. Losing the focus empties these stores together.
 */
#include "platform/SdlInput.h"

#include <optional>

#include "core/Numeric.h"
#include "platform/PointerWatch.h"

namespace {
int ButtonIndex(Uint8 sdlButton);
int SdlFingersDown(SDL_TouchID device);

// Ctrl+Alt+P locks the panel, Ctrl+Alt+C clears the field; by the key's
// place, as Ctrl+Alt+M is.
std::optional<TChord> ChordOf(const SDL_KeyboardEvent& key) {
    // Each mask covers the left and the right key, so either Ctrl with either Alt will do.
    if (!(key.keysym.mod & KMOD_CTRL) || !(key.keysym.mod & KMOD_ALT)) return std::nullopt;
    if (key.keysym.scancode == SDL_SCANCODE_P) return TChord::LockPanel;
    if (key.keysym.scancode == SDL_SCANCODE_C) return TChord::ClearField;
    return std::nullopt;
}
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYMAPCHANGED) layoutRead_ = false;
    // Releases are handled before the focus test: a hidden key let go while the window is behind
    // must still lose its mark, or its next release in front would be swallowed.
    if (event.type == SDL_KEYUP) {
        const int sc = event.key.keysym.scancode;
        const bool wasHidden = sc >= 0 && sc < SDL_NUM_SCANCODES && hidden_[static_cast<size_t>(sc)];
        if (wasHidden) hidden_[static_cast<size_t>(sc)] = false;
        if (focused_ && !wasHidden) TakeKey(event.key, false);
        return;
    }
    if (!focused_) return;
    if (TTouchNews news{}; TouchNewsOf(event, news)) {
        // From the first such news on, Stamp no longer asks for a finger count of its own.
        fingersCounted_ = true;
        // A zero count also follows ordinary lifts; Cancel then finds no button held and adds
        // nothing.
        if (news.What == TTouchNews::Cancelled || news.Fingers == 0) {
            actions_.clear();
            touch_.Cancel(actions_);
            TakeTouchActions();
        }
        return;
    }
    if (TPointerMotion motion{}; PointerMotionOf(event, motion)) {
        // Without a watch SDL's own motion is taken below, and taking this too would move the
        // pointer twice.
        if (!watched_) return;
        if (motion.What == TPointerMotion::Position)
            MoveTo(motion.X, motion.Y);
        else
            Move(RoundInt(motion.X), RoundInt(motion.Y));
        return;
    }
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // A finger's own events carry it; so does the watch's, where one is kept.
            if (watched_ || event.motion.which == SDL_TOUCH_MOUSEID || Elsewhere(event.motion.windowID)) break;
            // Relative mode: yrel is positive toward the user, as wanted.
            Move(event.motion.xrel, event.motion.yrel);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || Elsewhere(event.button.windowID)) break;
            // The time stays 0 until Stamp fills it in; the event's place in unstamped_ is what
            // keeps buttons and motion in order.
            unstamped_.push_back({0, event.type == SDL_MOUSEBUTTONDOWN ? TInputEvent::ButtonDown : TInputEvent::ButtonUp,
                                  ButtonIndex(event.button.button), 0});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            TakeFinger(event.tfinger, event.type);
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID || Elsewhere(event.wheel.windowID)) break;
            // One notch is 120, positive when turned away from the user.
            int y = event.wheel.y;
            // A flipped wheel reports the opposite sign, so it is turned back before scaling: y =
            // -2 flipped becomes 2, queued as 240.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            if (y != 0) unstamped_.push_back({0, TInputEvent::Wheel, y * 120, 0});
            break;
        }
        case SDL_KEYDOWN:
            // The chord's key pops no letter, now or when it is let go.
            if (const auto chord = ChordOf(event.key)) {
                // Holding the chord repeats its key; the chord is queued once, while the key is
                // marked hidden at every repeat.
                if (event.key.repeat == 0) unstamped_.push_back({0, TInputEvent::Chord, int32_t(*chord), 0});
                HideUntilReleased(event.key.keysym.scancode);
                break;
            }
            // A held key repeats; only its first event is a press.
            if (event.key.repeat == 0) TakeKey(event.key, true);
            break;
        default:
            break;
    }
}

// The size is needed twice: here to scale a finger's fractions to window units, and in place_ to
// scale window units to the world. A windowId of 0 makes Elsewhere let the events of every window
// through.
void SdlInput::SetPlayfield(Uint32 windowId, int width, int height, int32_t worldWidth, int32_t worldHeight) {
    playfield_ = windowId;
    windowWidth_ = width;
    windowHeight_ = height;
    place_.SetSizes(width, height, worldWidth, worldHeight);
}

void SdlInput::Update() {
    // The base's update comes first, since the motion totals read below are those of the tick it
    // has just taken.
    InputSource::Update();
    // All the tick took, also what the world's sum could not hold: past the
    // limit the world's pointer is at the edge all the same, and the counts
    // left queued here would otherwise be taken for motion still to come.
    place_.Took(WholeMotionX(), WholeMotionY());
}

void SdlInput::Move(int32_t dx, int32_t dy) {
    // Each motion goes both into place_ and into unstamped_. One without the other would leave
    // place_ at odds with the world's pointer once Took subtracts the tick's motion.
    place_.Queue(dx, dy);
    unstamped_.push_back({0, TInputEvent::Motion, dx, dy});
}

void SdlInput::MoveTo(double x, double y) {
    // QueueTo has already counted c in place_, so the event is pushed directly; going through Move
    // would count it twice.
    const PointerPlace::TCounts c = place_.QueueTo(x, y);
    if (c.X != 0 || c.Y != 0) unstamped_.push_back({0, TInputEvent::Motion, c.X, c.Y});
}

// SDL gives a finger's place as a part of the window's width and height.
void SdlInput::TakeFinger(const SDL_TouchFingerEvent& finger, Uint32 type) {
    if (Elsewhere(finger.windowID)) return;
    // With a window 800 wide, finger.x = 0.25 becomes 200.
    const double x = double(finger.x) * windowWidth_, y = double(finger.y) * windowHeight_;
    actions_.clear();
    // Must come before Down, which makes Holding true. Later fingers leave the device as it is, so
    // Stamp asks about the one the first finger is on.
    if (type == SDL_FINGERDOWN && !touch_.Holding()) touchDevice_ = finger.touchId;
    if (type == SDL_FINGERDOWN)
        touch_.Down(finger.fingerId, x, y, actions_);
    else if (type == SDL_FINGERMOTION)
        touch_.Move(finger.fingerId, x, y, actions_);
    else
        touch_.Up(finger.fingerId, actions_);
    TakeTouchActions();
}

void SdlInput::TakeTouchActions() {
    // Played in order, so a MoveTo ahead of a Press puts its counts before the button event, and
    // the press falls at the finger's place.
    for (const auto& a : actions_) {
        if (a.What == TouchButtons::TAction::MoveTo)
            MoveTo(a.X, a.Y);
        else
            unstamped_.push_back(
                {0, a.What == TouchButtons::TAction::Press ? TInputEvent::ButtonDown : TInputEvent::ButtonUp, a.Button, 0});
    }
}

void SdlInput::TakeKey(const SDL_KeyboardEvent& key, bool down) {
    const int sc = key.keysym.scancode;
    if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
    // The layout is read at the first key that needs it, and again after a keymap change has
    // cleared the flag. A key whose code is 0 queues nothing.
    if (!layoutRead_) ReadLayout();
    const int code = codes_[static_cast<size_t>(sc)];
    if (code > 0) unstamped_.push_back({0, down ? TInputEvent::KeyDown : TInputEvent::KeyUp, code, 0});
}

// A lost lift is dealt with before the batch is counted, so the releases it adds are stamped last,
// after everything already read. Only a count of exactly 0 lets the buttons go: -1, for a device
// not known, leaves them held.
void SdlInput::Stamp(int64_t now) {
    // A finger whose lift never came holds no button once the system counts
    // none down. SDL's count is read only here: while its events wait in
    // the queue it is ahead of them.
    if (touch_.Holding() && !fingersCounted_ && (countFingers_ ? countFingers_ : SdlFingersDown)(touchDevice_) == 0) {
        actions_.clear();
        touch_.Cancel(actions_);
        TakeTouchActions();
    }
    // On the first call, or when the clock has gone back, there is no span to spread over, and the
    // whole batch gets the time now.
    if (!stamped_ || now < lastStamp_) lastStamp_ = now;
    stamped_ = true;
    const auto n = static_cast<int64_t>(unstamped_.size());
    for (int64_t i = 0; i < n; ++i) {
        TInputEvent e = unstamped_[static_cast<size_t>(i)];
        // The times rise evenly and the last is now itself: four events between 100 and 200 get
        // 125, 150, 175 and 200. An empty batch never reaches the division by n.
        e.Time = lastStamp_ + (now - lastStamp_) * (i + 1) / n;
        Queue(e);
    }
    unstamped_.clear();
    lastStamp_ = now;
}

void SdlInput::SetFocused(bool focused) {
    focused_ = focused;
    if (!focused) {
        // Motion cleared here will never be taken by a tick, so place_ must drop its count too, or
        // later positions would be reckoned from a place the pointer never reaches. The fingers
        // are forgotten without release events, and hidden_ is kept, as releases still clear it
        // while the focus is away.
        unstamped_.clear();
        Forget();
        place_.DropQueued();
        touch_.Forget();
    }
}

namespace {
// SDL numbers the buttons 1 left, 2 middle, 3 right, 4 and 5 extra; the
// program 0 left, 1 right, 2 middle, 3 and 4 extra.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        // Any further button gets -1, which is no button's number.
        default: return -1;
    }
}

// Looked up among the devices SDL knows: asking for another sets SDL's error.
int SdlFingersDown(SDL_TouchID device) {
    for (int i = 0, n = SDL_GetNumTouchDevices(); i < n; ++i)
        if (SDL_GetTouchDevice(i) == device) return SDL_GetNumTouchFingers(device);
    return -1;
}

// What a key types unmodified: SDL names printable keys by their character.
char32_t TypedCharacter(SDL_Keycode key) {
    // Keys that type nothing, such as the arrows, have the mask bit set in their keycode; Return,
    // Tab and Escape fall below 0x20, and 0x7F is Delete. All of them give 0, for no character.
    if ((key & SDLK_SCANCODE_MASK) != 0 || key < 0x20 || key == 0x7F) return 0;
    return static_cast<char32_t>(key);
}
}

// Works in two passes, because MapLayout is given all the keys of the layout at once. The first
// gathers each key's set-1 place and the character it types; the second carries the result back to
// SDL's numbering, so that TakeKey needs only one lookup.
void SdlInput::ReadLayout() {
    std::vector<TLayoutKey> keys;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        const auto code = static_cast<SDL_Scancode>(sc);
        const int place = ScanCodeOf(code);
        if (place > 0) keys.push_back({place, TypedCharacter(SDL_GetKeyFromScancode(code))});
    }
    const TKeyMap map = MapLayout(keys);
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        // The map is indexed by set-1 place, so it has to reach 0xDD, the highest ScanCodeOf
        // returns. Keys without a place get 0, which also clears what an earlier layout left.
        const int place = ScanCodeOf(static_cast<SDL_Scancode>(sc));
        codes_[static_cast<size_t>(sc)] = place > 0 ? map[static_cast<size_t>(place)] : 0;
    }
    layoutRead_ = true;
}

int ScanCodeOf(SDL_Scancode code) {
    // Both numberings run on without a gap over these ranges, so an offset is enough: key 5 is
    // 0x02 + 4 = 0x06, and F10 is 0x3B + 9 = 0x44. F11 and F12 lie outside the run and are listed
    // below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return 0x02 + (code - SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) return 0x3B + (code - SDL_SCANCODE_F1);
    switch (code) {
        // SDL numbers the letters by the alphabet, set 1 by their place in the keyboard's rows (Q,
        // W, E are 0x10, 0x11, 0x12), so each needs its own entry.
        case SDL_SCANCODE_A: return 0x1E;
        case SDL_SCANCODE_B: return 0x30;
        case SDL_SCANCODE_C: return 0x2E;
        case SDL_SCANCODE_D: return 0x20;
        case SDL_SCANCODE_E: return 0x12;
        case SDL_SCANCODE_F: return 0x21;
        case SDL_SCANCODE_G: return 0x22;
        case SDL_SCANCODE_H: return 0x23;
        case SDL_SCANCODE_I: return 0x17;
        case SDL_SCANCODE_J: return 0x24;
        case SDL_SCANCODE_K: return 0x25;
        case SDL_SCANCODE_L: return 0x26;
        case SDL_SCANCODE_M: return 0x32;
        case SDL_SCANCODE_N: return 0x31;
        case SDL_SCANCODE_O: return 0x18;
        case SDL_SCANCODE_P: return 0x19;
        case SDL_SCANCODE_Q: return 0x10;
        case SDL_SCANCODE_R: return 0x13;
        case SDL_SCANCODE_S: return 0x1F;
        case SDL_SCANCODE_T: return 0x14;
        case SDL_SCANCODE_U: return 0x16;
        case SDL_SCANCODE_V: return 0x2F;
        case SDL_SCANCODE_W: return 0x11;
        case SDL_SCANCODE_X: return 0x2D;
        case SDL_SCANCODE_Y: return 0x15;
        case SDL_SCANCODE_Z: return 0x2C;
        case SDL_SCANCODE_0: return 0x0B;
        case SDL_SCANCODE_ESCAPE: return 0x01;
        case SDL_SCANCODE_MINUS: return 0x0C;
        case SDL_SCANCODE_EQUALS: return 0x0D;
        case SDL_SCANCODE_BACKSPACE: return 0x0E;
        case SDL_SCANCODE_TAB: return 0x0F;
        case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
        case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
        case SDL_SCANCODE_RETURN: return 0x1C;
        case SDL_SCANCODE_LCTRL: return 0x1D;
        case SDL_SCANCODE_SEMICOLON: return 0x27;
        case SDL_SCANCODE_APOSTROPHE: return 0x28;
        case SDL_SCANCODE_GRAVE: return 0x29;
        case SDL_SCANCODE_LSHIFT: return 0x2A;
        case SDL_SCANCODE_BACKSLASH: return 0x2B;
        case SDL_SCANCODE_COMMA: return 0x33;
        case SDL_SCANCODE_PERIOD: return 0x34;
        case SDL_SCANCODE_SLASH: return 0x35;
        case SDL_SCANCODE_RSHIFT: return 0x36;
        case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
        case SDL_SCANCODE_LALT: return 0x38;
        case SDL_SCANCODE_SPACE: return 0x39;
        case SDL_SCANCODE_CAPSLOCK: return 0x3A;
        case SDL_SCANCODE_NUMLOCKCLEAR: return 0x45;
        case SDL_SCANCODE_SCROLLLOCK: return 0x46;
        case SDL_SCANCODE_KP_7: return 0x47;
        case SDL_SCANCODE_KP_8: return 0x48;
        case SDL_SCANCODE_KP_9: return 0x49;
        case SDL_SCANCODE_KP_MINUS: return 0x4A;
        case SDL_SCANCODE_KP_4: return 0x4B;
        case SDL_SCANCODE_KP_5: return 0x4C;
        case SDL_SCANCODE_KP_6: return 0x4D;
        case SDL_SCANCODE_KP_PLUS: return 0x4E;
        case SDL_SCANCODE_KP_1: return 0x4F;
        case SDL_SCANCODE_KP_2: return 0x50;
        case SDL_SCANCODE_KP_3: return 0x51;
        case SDL_SCANCODE_KP_0: return 0x52;
        case SDL_SCANCODE_KP_PERIOD: return 0x53;
        case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
        case SDL_SCANCODE_F11: return 0x57;
        case SDL_SCANCODE_F12: return 0x58;
        // The extended keys have 0x80 added, which keeps them apart from the keys they share a
        // code with: keypad Enter is Enter's 0x1C + 0x80 = 0x9C, and Up is keypad 8's 0x48 + 0x80
        // = 0xC8.
        case SDL_SCANCODE_KP_ENTER: return 0x9C;
        case SDL_SCANCODE_RCTRL: return 0x9D;
        case SDL_SCANCODE_KP_DIVIDE: return 0xB5;
        case SDL_SCANCODE_PRINTSCREEN: return 0xB7;
        case SDL_SCANCODE_RALT: return 0xB8;
        case SDL_SCANCODE_PAUSE: return 0xC5;
        case SDL_SCANCODE_HOME: return 0xC7;
        case SDL_SCANCODE_UP: return 0xC8;
        case SDL_SCANCODE_PAGEUP: return 0xC9;
        case SDL_SCANCODE_LEFT: return 0xCB;
        case SDL_SCANCODE_RIGHT: return 0xCD;
        case SDL_SCANCODE_END: return 0xCF;
        case SDL_SCANCODE_DOWN: return 0xD0;
        case SDL_SCANCODE_PAGEDOWN: return 0xD1;
        case SDL_SCANCODE_INSERT: return 0xD2;
        case SDL_SCANCODE_DELETE: return 0xD3;
        case SDL_SCANCODE_LGUI: return 0xDB;
        case SDL_SCANCODE_RGUI: return 0xDC;
        case SDL_SCANCODE_APPLICATION: return 0xDD;
        // ReadLayout leaves such a key out of the layout and gives it code 0, so it never reaches
        // the world.
        default: return 0;
    }
}
