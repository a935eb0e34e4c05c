// A browser keeps no answer about the keys: Keyboard Lock is asked for by
// the page in full screen and needs nobody's leave, so there is never a reply.
#include "platform/KeysAnswers.h"

struct KeysAnswerWatch::Shared {};

KeysAnswerWatch::KeysAnswerWatch(const char* entry) : entry_(entry) {}
void KeysAnswerWatch::LookUp() {}
void KeysAnswerWatch::ForgetThenLookUp() {}
void KeysAnswerWatch::Start(bool) {}
std::optional<TKeysReply> KeysAnswerWatch::Take() { return std::nullopt; }
