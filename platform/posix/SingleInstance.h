// One copy of the toy per user and display: a lock on a file in the user's
// private runtime folder. The kernel drops it when the process ends, however
// it ends, so there is never a stale lock to clean up.
#pragma once

#include <sys/types.h>

#include <string>

enum class LockResult {
    Acquired,       // this is the one copy
    HeldElsewhere,  // another copy runs for this user and display
    Unavailable,    // no safe place for the lock: run without it
};

struct InstanceLock {
    LockResult result = LockResult::Unavailable;
    int fd = -1;       // held open for the whole run while Acquired
    std::string path;  // the lock file, where one was opened
    std::string why;   // what went wrong, when Unavailable
};

// The part of a display name that tells displays apart: ":0", ":0.0" and
// "unix:0" are one X display; a name without a colon is a Wayland socket.
std::string DisplayKey(const std::string& display);

// Takes the lock in runtimeDir (XDG_RUNTIME_DIR; ignored when null, relative
// or not a private folder of uid), else in fallbackBase/migotek-UID, made
// private if missing. Never follows a symbolic link and never blocks.
InstanceLock AcquireInstanceLock(const char* runtimeDir, const std::string& fallbackBase, uid_t uid,
                                 const std::string& display);

// The program's use: true when another copy already runs, with a line on
// standard error; the lock, when taken, is held until the process ends.
bool AnotherCopyRuns(const std::string& display);
