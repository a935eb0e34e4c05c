// The one-copy lock and the data folder lookup, on real files in a scratch folder.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/posix/DataFolder.h"
#include "platform/posix/SingleInstance.h"

namespace fs = std::filesystem;

namespace {
// Each test gets a folder of its own holding `runtime`, while `root` itself serves as the place
// where the fallback folder is made. Descriptors listed in `open` are closed at teardown, so a
// test that closes one itself must also take it off the list, or the same number is closed twice.
class Scratch : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X's, so it needs this writable string, and
        // `root` can be set only after the call.
        std::string tmpl = (fs::temp_directory_path() / "migotek-posix-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        runtime = root / "runtime";
        fs::create_directory(runtime);
        // The mode given at creation depends on the umask; replacing it makes it exactly 0700.
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override {
        for (int fd : open) close(fd);
        fs::remove_all(root);
    }
    InstanceLock Take(const char* runtimeDir, const std::string& display) {
        InstanceLock lock = AcquireInstanceLock(runtimeDir, root.string(), getuid(), display);
        if (lock.fd >= 0) open.push_back(lock.fd);
        return lock;
    }
    fs::path root, runtime;
    std::vector<int> open;
};
}

TEST(DisplayKey, NamesOfOneDisplayShareAKey) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {":0", ":0.0", true},       {":0", "unix:0", true},         {":0", ":1", false},
        {":1.1", ":1", true},       {":0", "host:0", false},        {"wayland-0", "wayland-0", true},
        {"wayland-0", "wayland-1", false}, {":0", "", false},
    };
    // Only equality of the two keys is compared, so the key's own spelling may change freely.
    for (const auto& c : cases)
        EXPECT_EQ(DisplayKey(c.a) == DisplayKey(c.b), c.same) << c.a << " vs " << c.b;
}

TEST(DisplayKey, GivesASafeFileName) {
    for (const char* name : {"/run/user/1000/wayland-0", "../../etc/x:0", "a b*?:3.0", ""}) {
        const std::string key = DisplayKey(name);
        // Even an empty display name has to give a usable file name.
        EXPECT_FALSE(key.empty()) << name;
        EXPECT_EQ(key.find('/'), std::string::npos) << name;
        EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-"),
                  std::string::npos)
            << name;
    }
}

TEST_F(Scratch, SecondCopyOnTheSameDisplayFindsTheLockTaken) {
    const InstanceLock first = Take(runtime.c_str(), ":0");
    ASSERT_EQ(first.result, LockResult::Acquired) << first.why;
    EXPECT_EQ(fs::path(first.path).parent_path(), runtime);
    // Both takes come from this one process, so the lock has to conflict between two descriptors
    // and not merely between processes.
    EXPECT_EQ(Take(runtime.c_str(), ":0.0").result, LockResult::HeldElsewhere);
    EXPECT_EQ(Take(runtime.c_str(), ":1").result, LockResult::Acquired);
    // Closing the descriptor is what process exit does: the lock is free again.
    close(first.fd);
    // Taken off the list before the next Take, which may well be given the same descriptor number
    // again.
    open.erase(std::find(open.begin(), open.end(), first.fd));
    EXPECT_EQ(Take(runtime.c_str(), ":0").result, LockResult::Acquired);
}

TEST_F(Scratch, FallsBackToAPrivateFolderItMakes) {
    const std::string mine = (root / ("migotek-" + std::to_string(getuid()))).string();
    // No runtime folder, one that is not absolute, and one that does not exist all lead to the
    // fallback. The cast gives the list a single element type.
    for (const char* runtimeDir : {static_cast<const char*>(nullptr), "relative/dir", "/nonexistent/dir"}) {
        const InstanceLock lock = Take(runtimeDir, ":5");
        ASSERT_EQ(lock.result, LockResult::Acquired) << lock.why;
        EXPECT_EQ(fs::path(lock.path).parent_path(), mine);
        struct stat st {};
        ASSERT_EQ(stat(mine.c_str(), &st), 0);
        // The mask drops the file type bits and leaves the permissions: 0700 is the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        close(lock.fd);
        // Take put this descriptor last, so this removes the one just closed. With the lock free
        // again, the next pass can acquire the same display.
        open.pop_back();
    }
    // A runtime folder others can enter is not trusted either.
    fs::permissions(runtime, fs::perms::others_exec, fs::perm_options::add);
    // The folder is now 0701: a single execute bit for others is enough to send the lock to the
    // fallback.
    const InstanceLock lock = Take(runtime.c_str(), ":5");
    EXPECT_EQ(fs::path(lock.path).parent_path(), mine);
}

TEST_F(Scratch, RefusesAFallbackFolderThatIsNotPrivate) {
    const fs::path squat = root / ("migotek-" + std::to_string(getuid()));
    fs::create_directory(squat);
    // Mode 0777 on a folder that already bears the fallback's name: the lock must be refused and
    // no file left inside.
    fs::permissions(squat, fs::perms::all, fs::perm_options::replace);
    const InstanceLock lock = Take(nullptr, ":0");
    EXPECT_EQ(lock.result, LockResult::Unavailable);
    EXPECT_TRUE(fs::is_empty(squat));
    // Nor a link standing where the folder should be.
    fs::remove(squat);
    fs::create_directory(root / "elsewhere");
    // The link's target is itself 0700 and the user's own, so the link is the only thing left to
    // refuse.
    fs::permissions(root / "elsewhere", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directory_symlink(root / "elsewhere", squat);
    EXPECT_EQ(Take(nullptr, ":0").result, LockResult::Unavailable);
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
}

TEST_F(Scratch, NeverFollowsALinkOrOpensAnOddFileAsTheLock) {
    // Has to match the name AcquireInstanceLock builds, or the link and the fifo below would not
    // stand in its way.
    const std::string name = "migotek-" + DisplayKey(":0") + ".lock";
    const fs::path victim = root / "victim";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, runtime / name);
    EXPECT_EQ(Take(runtime.c_str(), ":0").result, LockResult::Unavailable);
    // Still the four bytes of "keep": the file was neither emptied nor written through the link.
    EXPECT_EQ(fs::file_size(victim), 4u);

    fs::remove(runtime / name);
    // Opening a fifo can block until another process opens its other end, which is how a careless
    // open would hang here.
    ASSERT_EQ(mkfifo((runtime / name).c_str(), 0600), 0);
    EXPECT_EQ(Take(runtime.c_str(), ":0").result, LockResult::Unavailable);  // and does not hang
}

TEST_F(Scratch, FindsDaneBesideTheProgramFirstThenInTheInstalledPlace) {
    const fs::path bin = root / "usr" / "bin";
    const fs::path share = root / "usr" / "share" / "migotek";
    fs::create_directories(bin);
    const std::string exeDir = bin.string() + "/";
    EXPECT_EQ(DataFolder(exeDir), exeDir);  // none anywhere: the program reports the missing pictures
    fs::create_directories(share / "dane");
    // Compared as canonical paths, since the answer may be spelt differently, with a trailing
    // slash for instance.
    EXPECT_EQ(fs::canonical(DataFolder(exeDir)), fs::canonical(share));
    fs::create_directories(bin / "dane");
    // Both folders exist now, so this checks the order of the search.
    EXPECT_EQ(DataFolder(exeDir), exeDir);
}
