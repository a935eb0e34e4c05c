// The desktop's stored answer about the keys, read from and forgotten in the
// real permission store, which a private session bus of the test starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/posix/PermissionStore.h"

// Starts a real dbus-daemon on a socket in a scratch folder, writes answers into its permission
// store with gdbus, and checks what the lookup, forget and watch functions make of them. Tests
// that need a bus build a PrivateBus of their own, so no stored answer carries over from one to
// the next. The plain functions are handed the bus address, while the watch, the entry search and
// the session address depend on environment variables, which have to be set before the call. The
// machine needs dbus-daemon, gdbus and an installed permission store.
extern char** environ;
namespace fs = std::filesystem;

namespace {
// An environment variable set (or unset, for null) for as long as it lives.
class ScopedEnv {
public:
    // The old value is copied before the change, since setenv and unsetenv may invalidate the
    // pointer getenv gave. had_ keeps a variable that was unset apart from one set to an empty
    // string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Objects of one scope end in reverse order, so several of them unwind to the values before
    // the first.
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, at the end of its own life.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Not copied: the name has to outlive the object, as the string literals passed here do.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

constexpr const char* Entry = "org.migotek.Migotek.desktop";
// In milliseconds: the longest a call may wait for the bus, not a wait that is expected.
constexpr int Timeout = 5000;

// A session bus of its own in a scratch folder. With services, it starts
// the installed permission store, which keeps its data in the folder too.
class PrivateBus {
public:
    // gtest's ASSERT macros cannot be used in a constructor, so a failed start is left for the
    // tests to notice by looking for the socket file.
    explicit PrivateBus(bool services) {
        std::string tmpl = (fs::temp_directory_path() / "migotek-bus-XXXXXX").string();
        // mkdtemp writes the folder's real name over the XXXXXX, hence the writable buffer. On
        // failure root stays empty and pid_ stays -1, and the destructor has nothing to stop or
        // delete.
        if (!mkdtemp(tmpl.data())) return;
        root = tmpl;
        const fs::path config = root / "bus.conf";
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the daemon reads it. Without the service folders the bus runs but has no store it could
        // start.
        std::ofstream(config) << "<busconfig><type>session</type><listen>unix:path=" << (root / "bus").string()
                              << "</listen><auth>EXTERNAL</auth>"
                              << (services ? "<standard_session_servicedirs/>" : "")
                              << "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        const std::string configArg = "--config-file=" + config.string();
        const std::string dataHome = "XDG_DATA_HOME=" + (root / "data").string();
        // With --nofork the daemon stays the direct child, so pid_ is the process to signal and to
        // wait for.
        const char* argv[] = {"dbus-daemon", configArg.c_str(), "--nofork", nullptr};
        // Services started by the bus inherit its environment: this XDG_DATA_HOME keeps the store
        // away from the user's own data.
        const char* envp[] = {"PATH=/usr/bin:/bin", dataHome.c_str(), nullptr};
        // The error comes as the return value and the pid is then unspecified, so it is put back
        // to -1.
        if (posix_spawnp(&pid_, "dbus-daemon", nullptr, nullptr, const_cast<char**>(argv),
                         const_cast<char**>(envp)) != 0)
            pid_ = -1;
        address = "unix:path=" + (root / "bus").string();
        // The daemon makes its socket some time after the spawn. The wait ends after 500 rounds of
        // 10 ms, about five seconds, whether the socket is there or not.
        for (int i = 0; i < 500 && !fs::exists(root / "bus"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~PrivateBus() {
        // The store the bus started ends with the bus.
        if (pid_ > 0) {
            // Only for a real child: kill with -1 would signal every process the user may signal.
            kill(pid_, SIGTERM);
            // Reaps the child, and makes sure that the daemon has ended before its folder is
            // deleted.
            waitpid(pid_, nullptr, 0);
        }
        if (!root.empty()) fs::remove_all(root);
    }
    // Sets the toy's entry (or another's) as GNOME does when a parent answers.
    void Store(const std::string& app, const std::string& word) const {
        // The word true lets the call create the gnome table, which a fresh store lacks. The
        // answer is an array of strings in GVariant text, such as ['DENIED'], within double quotes
        // for the shell. app and word go in unescaped, so they must be free of shell characters.
        const std::string command = "DBUS_SESSION_BUS_ADDRESS='" + address +
                                    "' gdbus call --session -d org.freedesktop.impl.portal.PermissionStore"
                                    " -o /org/freedesktop/impl/portal/PermissionStore"
                                    " -m org.freedesktop.impl.portal.PermissionStore.SetPermission gnome true"
                                    " shortcuts-inhibitor " +
                                    app + " \"['" + word + "']\" >/dev/null";
        // A failure here returns from Store only; the calling test is marked failed but runs on.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    fs::path root;
    std::string address;

private:
    pid_t pid_ = -1;
};

TEST(PermissionStore, ReadsTheToysOwnStoredAnswer) {
    PrivateBus bus(true);
    ASSERT_TRUE(fs::exists(bus.root / "bus")) << "no private bus";
    // Nothing asked yet: the store has no such table.
    EXPECT_EQ(LookUpKeysAnswer(bus.address, Entry, Timeout), TStoredAnswer::NothingStored);
    // Another program's answer is not the toy's.
    bus.Store("org.example.Other.desktop", "DENIED");
    // Unlike the lookup before, the table now exists, but holds no answer under the toy's name.
    EXPECT_EQ(LookUpKeysAnswer(bus.address, Entry, Timeout), TStoredAnswer::NothingStored);
    const struct {
        const char* word;
        TStoredAnswer answer;
    } cases[] = {{"DENIED", TStoredAnswer::Denied},
                 {"GRANTED", TStoredAnswer::Granted},
                 {"ASK", TStoredAnswer::NothingStored}};
    // Each word replaces the one before. ASK therefore gives NothingStored with an entry present,
    // not for want of one.
    for (const auto& c : cases) {
        bus.Store(Entry, c.word);
        EXPECT_EQ(LookUpKeysAnswer(bus.address, Entry, Timeout), c.answer) << c.word;
    }
}

// True comes back only when a refusal was there to remove: not on an empty store, not on a grant,
// and not on the second call after a removal.
TEST(PermissionStore, ForgetsARefusalOnceAndLeavesOthersAlone) {
    PrivateBus bus(true);
    ASSERT_TRUE(fs::exists(bus.root / "bus")) << "no private bus";
    EXPECT_FALSE(ForgetKeysRefusal(bus.address, Entry, Timeout)) << "nothing stored, nothing forgotten";
    bus.Store(Entry, "GRANTED");
    EXPECT_FALSE(ForgetKeysRefusal(bus.address, Entry, Timeout)) << "a grant is no refusal";
    EXPECT_EQ(LookUpKeysAnswer(bus.address, Entry, Timeout), TStoredAnswer::Granted);
    bus.Store(Entry, "DENIED");
    bus.Store("org.example.Other.desktop", "DENIED");
    EXPECT_TRUE(ForgetKeysRefusal(bus.address, Entry, Timeout));
    EXPECT_EQ(LookUpKeysAnswer(bus.address, Entry, Timeout), TStoredAnswer::NothingStored);
    EXPECT_FALSE(ForgetKeysRefusal(bus.address, Entry, Timeout));
    // The other program's refusal stays.
    EXPECT_EQ(LookUpKeysAnswer(bus.address, "org.example.Other.desktop", Timeout), TStoredAnswer::Denied);
}

TEST(PermissionStore, NoBusOrNoStoreIsNoStoreAtOnce) {
    PrivateBus bare(false);
    ASSERT_TRUE(fs::exists(bare.root / "bus")) << "no private bus";
    // A socket nobody listens on.
    const fs::path dead = bare.root / "dead";
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    // sun_path is a short fixed array; the bound keeps the path and its closing zero inside it.
    std::snprintf(name.sun_path, sizeof name.sun_path, "%s", dead.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&name), sizeof name), 0);
    // Closing does not remove the socket file, so the path still exists but a connection to it is
    // refused.
    close(fd);
    for (const std::string& address : {std::string(), "unix:path=" + dead.string(), bare.address}) {
        // One clock for both calls: lookup and forget together must stay under the 5000 ms.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(LookUpKeysAnswer(address, Entry, Timeout), TStoredAnswer::NoStore) << address;
        EXPECT_FALSE(ForgetKeysRefusal(address, Entry, Timeout)) << address;
        // An answer that cannot come does not wait for the timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(Timeout)) << address;
    }
}

TEST(PermissionStore, TheWatchForgetsThenTellsWhatIsLeft) {
    PrivateBus bus(true);
    ASSERT_TRUE(fs::exists(bus.root / "bus")) << "no private bus";
    bus.Store(Entry, "DENIED");
    // The watch is given no address, so the private bus must be in the environment before the
    // watch is made.
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
    // The toy's entry where GNOME finds it: only then is a stored answer heeded.
    const ScopedEnv dataHome("XDG_DATA_HOME", (bus.root / "entries").c_str());
    // This folder is never created, so an entry installed on the machine cannot stand in for the
    // scratch one.
    const ScopedEnv dataDirs("XDG_DATA_DIRS", (bus.root / "none").c_str());
    fs::create_directories(bus.root / "entries" / "applications");
    std::ofstream(bus.root / "entries" / "applications" / Entry) << "[Desktop Entry]\n";
    KeysAnswerWatch watch(Entry);
    // Take returns empty while no reply is ready, so it is polled, 1000 times at 10 ms: about ten
    // seconds, twice Timeout.
    auto next = [&] {
        for (int i = 0; i < 1000; ++i) {
            if (auto reply = watch.Take()) return reply;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Spelled out because both returns of the lambda must have the same type.
        return std::optional<TKeysReply>();
    };
    EXPECT_FALSE(watch.Take()) << "a reply before any question";
    watch.LookUp();
    auto reply = next();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->Forgot);
    EXPECT_EQ(reply->Answer, TStoredAnswer::Denied);
    // Answer is what remains after the removal: the refusal read a moment ago is now
    // NothingStored.
    watch.ForgetThenLookUp();
    reply = next();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->Forgot);
    EXPECT_EQ(reply->Answer, TStoredAnswer::NothingStored);
    EXPECT_FALSE(watch.Take()) << "one reply per question";
    // Without the entry GNOME asks at every start whatever is stored: a
    // refusal there is none to tell.
    bus.Store(Entry, "DENIED");
    // The refusal was stored again just before, so the NothingStored below comes from the missing
    // entry file, not from an empty store.
    fs::remove(bus.root / "entries" / "applications" / Entry);
    watch.LookUp();
    reply = next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Answer, TStoredAnswer::NothingStored);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST(PermissionStore, TheEntryIsFoundWhereDesktopsLook) {
    std::string tmpl = (fs::temp_directory_path() / "migotek-entries-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path root = tmpl;
    for (const char* folder : {"home/.local/share/applications", "data/applications", "one/applications",
                               "two/applications", "empty/applications/" /* a folder named as the entry */})
        fs::create_directories(root / folder);
    // Existence alone is not enough: a folder of the entry's name must not be found, as the
    // $/empty case checks.
    fs::create_directories(root / "empty/applications" / Entry);
    const auto put = [&](const char* folder) { std::ofstream(root / folder / "applications" / Entry) << "[Desktop Entry]\n"; };
    // A set XDG_DATA_HOME replaces HOME/.local/share instead of adding to it: the first two rows
    // differ only in that, and only the first is found.
    const struct {
        const char* where;   // the folder holding the entry, if any
        const char* home;    // HOME, under the root
        const char* data;    // XDG_DATA_HOME, under the root; "" unset; "rel" a relative one
        const char* dirs;    // XDG_DATA_DIRS as given, $ being the root
        bool found;
    } cases[] = {
        {"home/.local/share", "home", "", "$/none", true},
        {"home/.local/share", "home", "data", "$/none", false},
        {"data", "home", "data", "$/none", true},
        {"data", "home", "rel", "$/none", false},
        {"two", "home", "", "$/one:$/two", true},
        {"two", "home", "", "$/one::two", false},
        {"two", "home", "", "$/two/", true},
        {nullptr, "home", "", "$/empty", false},
        {nullptr, "home", "", "$/one", false},
    };
    const auto withRoot = [&](std::string s) {
        // Searches from the start after each replacement, so it ends only if root itself contains
        // no $.
        for (size_t at; (at = s.find('$')) != std::string::npos;) s.replace(at, 1, root.string());
        return s;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.where ? c.where : "nowhere") << " data " << c.data << " dirs " << c.dirs);
        // Removing a file that is not there is no error, so all four places are cleared without
        // asking which held the entry.
        for (const char* folder : {"home/.local/share", "data", "one", "two"}) fs::remove(root / folder / "applications" / Entry);
        if (c.where) put(c.where);
        const ScopedEnv home("HOME", (root / c.home).c_str());
        const std::string data = std::string(c.data) == "rel" ? "data" : (root / c.data).string();
        // For an empty c.data the path built above goes unused: null makes ScopedEnv unset the
        // variable.
        const ScopedEnv dataHome("XDG_DATA_HOME", *c.data ? data.c_str() : nullptr);
        const ScopedEnv dataDirs("XDG_DATA_DIRS", withRoot(c.dirs).c_str());
        EXPECT_EQ(DesktopEntryFound(Entry), c.found);
    }
    fs::remove_all(root);
}

TEST(PermissionStore, TheSessionBusIsNeverOneToBeStarted) {
    std::string tmpl = (fs::temp_directory_path() / "migotek-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path runtime = tmpl;
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied before the variable changes; from then on saved is only tested for null.
    const std::string savedAddress = saved ? saved : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(SessionBusAddress(), "") << "no user bus in the runtime folder";
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    std::snprintf(name.sun_path, sizeof name.sun_path, "%s", (runtime / "bus").c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&name), sizeof name), 0);
    // bind alone made the socket file and nothing listens on it, so its presence is enough for the
    // address.
    EXPECT_EQ(SessionBusAddress(), "unix:path=" + (runtime / "bus").string());
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/elsewhere", 1);
    // The socket in the runtime folder is still there: the variable goes first, and is returned as
    // it stands.
    EXPECT_EQ(SessionBusAddress(), "unix:path=/elsewhere");
    close(fd);
    fs::remove_all(runtime);
    if (saved)
        setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_RUNTIME_DIR");
}
}  // namespace
