/*
 * Decides at start-up whether this user already runs a copy on the same display, by holding an
 * flock on a file named after that display. AnotherCopyRuns calls AcquireInstanceLock, which
 * settles on a folder, opens the file through that folder's descriptor and tries the lock without
 * waiting. Two copies notice each other only if both arrive at the same folder and the same
 * DisplayKey. Trouble on the way is carried as text in the result, and the program then runs
 * without a lock.
 */
#include "platform/posix/SingleInstance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text/Translation.h"

namespace {
// With '/' replaced as well, a display name cannot lead out of the lock folder: "/run/wl 1"
// becomes "_run_wl_1".
std::string Sanitized(const std::string& s) {
    std::string out;
    for (char c : s) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-';
        out += plain ? c : '_';
    }
    // Keeps the file name well below any file system's limit.
    if (out.size() > 96) out.resize(96);
    return out;
}

// Reads errno, so call it before close or anything else can overwrite the failed call's value.
std::string Failure(const std::string& what) { return what + ": " + std::strerror(errno); }

// A folder only this user can enter, opened without following a link: no
// one else can plant or swap the lock file inside it.
int OpenPrivateFolder(const std::string& path, uid_t uid, std::string& why) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = Failure(path);
        return -1;
    }
    struct stat st {};
    // Checked on the open descriptor, so the folder examined is the one used later. Mode 0700
    // passes; 0750 leaves 0050 under the mask and is refused.
    if (fstat(fd, &st) != 0 || st.st_uid != uid || (st.st_mode & 077) != 0) {
        why = path + ": not a private folder of this user";
        close(fd);
        return -1;
    }
    return fd;
}
}

std::string DisplayKey(const std::string& display) {
    if (display.empty()) return "none";
    // The last colon splits host from number: "host:10.0" gives "host-x10", ":0.0" gives "x0".
    const auto colon = display.rfind(':');
    if (colon == std::string::npos) return "wl-" + Sanitized(display);
    std::string host = display.substr(0, colon);
    std::string number = display.substr(colon + 1);
    if (const auto dot = number.find('.'); dot != std::string::npos) number.resize(dot);
    if (host == "unix") host.clear();
    return host.empty() ? "x" + Sanitized(number) : Sanitized(host) + "-x" + Sanitized(number);
}

InstanceLock AcquireInstanceLock(const char* runtimeDir, const std::string& fallbackBase, uid_t uid,
                                 const std::string& display) {
    InstanceLock lock;
    std::string folder, why;
    int dirFd = -1;
    if (runtimeDir && runtimeDir[0] == '/') {
        folder = runtimeDir;
        dirFd = OpenPrivateFolder(folder, uid, why);
    }
    if (dirFd < 0) {
        folder = fallbackBase + "/migotek-" + std::to_string(uid);
        // A folder left by an earlier run is fine here; its owner and mode are checked below
        // either way.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            lock.why = Failure(folder);
            return lock;
        }
        dirFd = OpenPrivateFolder(folder, uid, why);
        if (dirFd < 0) {
            lock.why = why;
            return lock;
        }
    }
    const std::string name = "migotek-" + DisplayKey(display) + ".lock";
    lock.path = folder + "/" + name;
    // O_NONBLOCK: a FIFO in its place must not hang the start.
    const int fd = openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    close(dirFd);
    if (fd < 0) {
        lock.why = Failure(lock.path);
        return lock;
    }
    struct stat st {};
    // A FIFO opens without blocking and is turned away here.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        lock.why = lock.path + ": not a plain file";
        close(fd);
        return lock;
    }
    int rc;
    do rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        lock.result = LockResult::Acquired;
        lock.fd = fd;
        return lock;
    }
    lock.result = errno == EWOULDBLOCK ? LockResult::HeldElsewhere : LockResult::Unavailable;
    if (lock.result == LockResult::Unavailable) lock.why = Failure(lock.path);
    close(fd);
    return lock;
}

bool AnotherCopyRuns(const std::string& display) {
    if (display.empty()) return false;  // no display: start-up ends with its own message
    // Call once per process: a second call opens the file anew, and flock would report the first
    // call's own lock as held elsewhere.
    const InstanceLock lock = AcquireInstanceLock(std::getenv("XDG_RUNTIME_DIR"), "/tmp", getuid(), display);
    switch (lock.result) {
        case LockResult::Acquired: return false;  // its descriptor stays open until the process ends
        case LockResult::HeldElsewhere:
            std::fprintf(stderr, "migotek: %s\n", Fill(Tr("already running on display %s"), {display}).c_str());
            return true;
        case LockResult::Unavailable:
            // A toy that will not start is worse than a second copy.
            std::fprintf(stderr, "migotek: %s\n", Fill(Tr("cannot check for another copy: %s"), {lock.why}).c_str());
            return false;
    }
    return false;
}
