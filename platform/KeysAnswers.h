// The desktop's stored answer to the toy's request to keep the keys, looked
// up off the frame loop's thread. Only a desktop that keeps such answers
// (GNOME's permission store) gives any; elsewhere there is never a reply.
#pragma once

#include <memory>
#include <optional>
#include <string>

enum class TStoredAnswer {
    NoStore,        // no session bus, no store on it, or no reply in time
    NothingStored,  // the store holds no answer for the toy, or none the desktop heeds
    Granted,
    Denied,
};

// The same off the caller's thread: the frame loop starts a question and
// takes its reply on a later turn, never waiting for the bus.
struct TKeysReply {
    bool Forgot = false;  // a ForgetThenLookUp removed a stored refusal
    TStoredAnswer Answer = TStoredAnswer::NoStore;
};
class KeysAnswerWatch {
public:
    explicit KeysAnswerWatch(const char* entry);
    void LookUp();
    void ForgetThenLookUp();
    // The replies that came since the last call, oldest first, folded into
    // the latest answer; a forget among them is kept.
    std::optional<TKeysReply> Take();

private:
    struct Shared;
    void Start(bool forget);
    std::string entry_;
    std::shared_ptr<Shared> shared_;
};
