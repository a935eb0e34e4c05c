// The desktop's stored answer to the toy's request to keep the keys (to
// inhibit the compositor's shortcuts). GNOME asks the parent once and keeps
// the answer in the permission store on the session bus, table "gnome", id
// "shortcuts-inhibitor", under the toy's desktop entry; a refusal stored
// there is never asked again and the protocol never tells the toy of it.
#pragma once

#include <memory>
#include <optional>
#include <string>

enum class TStoredAnswer {
    NoStore,        // no session bus, no store on it, or no reply in time
    NothingStored,  // the store holds no answer for the toy
    Granted,
    Denied,
};

// The session bus's address as libdbus would take it, but never one that
// would start a bus (X11 autolaunch): DBUS_SESSION_BUS_ADDRESS, else the
// user bus socket in XDG_RUNTIME_DIR; empty when there is none.
std::string SessionBusAddress();

// Both wait for a reply at most timeoutMs and never start a bus; the store
// itself is started by the bus when it is installed.
TStoredAnswer LookUpKeysAnswer(const std::string& busAddress, const char* entry, int timeoutMs);
// True when a refusal was stored and is now forgotten: the desktop asks
// again at the next request of a window it has not answered yet. An answer
// that lets the toy keep the keys is kept.
bool ForgetKeysRefusal(const std::string& busAddress, const char* entry, int timeoutMs);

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
