#include "core/InputSource.h"

InputSource* Inp = nullptr;

void ScriptedInput::Update() {
    BeginUpdate();
    AddMotion(pendingX_, pendingY_);
    if (hasWheel_) SetWheel(pendingWheel_);
    for (const ButtonChange& c : pendingButtons_) ButtonEvent(c.b, c.pressed);
    keys_ = pendingKeys_;
    pressed_ = pendingPressed_;
    pendingPressed_.fill(false);
    pendingX_ = pendingY_ = pendingWheel_ = 0;
    hasWheel_ = false;
    pendingButtons_.clear();
}
