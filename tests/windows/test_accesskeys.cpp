// The accessibility hot keys switched off for a run and put back after it,
// with a stand-in for the system's settings and the saved file in a folder of
// the test's own, named as a Polish user's profile might be.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/windows/AccessKeys.h"

namespace fs = std::filesystem;

namespace {
// As a fresh Windows has them: every feature off, its shortcut on and asking
// first. Each FILTERKEYS and MOUSEKEYS field differs so that a swapped field
// shows.
constexpr TAccessKeys Usual{0x1FE, {0x7E, 1000, 1001, 502, 7}, 0x3E, 0x7E, {0xBE, 80, 3000, 81}};
// Usual with 0x04 (the shortcut) and 0x08 (asking first) cleared in all five flag words, for
// instance 0x1FE to 0x1F2 and 0xBE to 0xB2. The times and speeds stay the same.
constexpr TAccessKeys UsualOff{0x1F2, {0x72, 1000, 1001, 502, 7}, 0x32, 0x72, {0xB2, 80, 3000, 81}};
// The sign-in the stand-in runs in, unless a test signs in anew.
const std::string ThisSignIn = "logon-00000000000a1b2c-1dc6f0e5a3b2c00";
// The file for Usual, as this version of the layout writes it; a later
// program still has to read it.
const std::string UsualFile =
    "migotek accesskeys 2\nsignin logon-00000000000a1b2c-1dc6f0e5a3b2c00\nsticky 510\n"
    "filter 126 1000 1001 502 7\ntoggle 62\nhighcontrast 126\nmousekeys 190 80 3000 81\n";

// Keeps what was set, as the system would. A refused change changes the
// sticky flags alone, as a Set refused after its first call would.
class FakeSystem final : public TAccessSystem {
public:
    explicit FakeSystem(const TAccessKeys& now) : Now(now) {}

    bool Get(TAccessKeys& keys) override {
        if (!Readable) return false;
        keys = Now;
        return true;
    }
    // OnSet runs before the change is recorded or applied, so a hook sees what is on disk at the
    // moment the change is asked for. Refused calls go into Sets too, which lets a test compare
    // the whole order of attempts.
    bool Set(const TAccessKeys& keys) override {
        if (OnSet) OnSet();
        Sets.push_back(keys);
        bool accepted = true;
        if (!Answers.empty()) {
            accepted = Answers.front();
            Answers.pop_front();
        }
        // A refusal leaves a mix: on the way from Usual to UsualOff, Now would have sticky 0x1F2
        // and the other four words unchanged. Code that took a refusal to mean that nothing
        // happened would leave the user with that.
        if (accepted)
            Now = keys;
        else
            Now.StickyFlags = keys.StickyFlags;
        return accepted;
    }
    // Tests change Signed to play another sign-in; it decides whether a saved file belongs to the
    // present one.
    std::string SignIn() override { return Signed; }

    TAccessKeys Now;
    std::string Signed = ThisSignIn;
    bool Readable = true;
    std::deque<bool> Answers;  // one per Set, in turn; accepted once they run out
    std::vector<TAccessKeys> Sets;
    std::function<void()> OnSet;
};

// u8string gives char8_t text, which does not convert to std::string by itself. Copying the units
// keeps the Polish letters as UTF-8, whatever the system's code page.
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Same order and nesting as the initialisers in the tables, but in decimal like the saved file:
// 0x1FE shows as 510.
std::string Printed(const TAccessKeys& k) {
    return "{" + std::to_string(k.StickyFlags) + ", {" + std::to_string(k.Filter.Flags) + ", " +
           std::to_string(k.Filter.WaitMSec) + ", " + std::to_string(k.Filter.DelayMSec) + ", " +
           std::to_string(k.Filter.RepeatMSec) + ", " + std::to_string(k.Filter.BounceMSec) + "}, " +
           std::to_string(k.ToggleFlags) + ", " + std::to_string(k.HighContrastFlags) + ", {" +
           std::to_string(k.Mouse.Flags) + ", " + std::to_string(k.Mouse.MaxSpeed) + ", " +
           std::to_string(k.Mouse.TimeToMaxSpeed) + ", " + std::to_string(k.Mouse.CtrlSpeed) + "}}";
}
}

// GoogleTest finds this by argument-dependent lookup, so it stands outside the unnamed namespace.
// Without it a failed comparison would show raw bytes.
void PrintTo(const TAccessKeys& keys, std::ostream* out) {
    *out << Printed(keys);
}

class AccessKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps tests that run at the same time apart. create_directory returns
        // false for a folder that already exists, so a clash stops the test instead of mixing
        // files.
        std::random_device random;
        root_ = fs::temp_directory_path() / (u8"Łucja-" + fs::path(std::to_string(random())).u8string());
        ASSERT_TRUE(fs::create_directory(root_));
        // Not made yet, as on a first start.
        folder_ = root_ / u8"Żółw Migotek";
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so leftovers in the
        // temporary folder do not fail a test.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    std::string Folder() const { return Utf8(folder_); }
    fs::path File() const { return folder_ / AccessKeysFileName; }
    bool Saved() const { return fs::exists(File()); }
    // Binary, so that line ends are compared byte for byte. A missing file reads as an empty
    // string.
    std::string SavedText() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Makes the folder if needed and replaces what the file held. The stream is a temporary,
    // closed at the end of the statement, so the text is written out before the next call reads
    // it.
    void Leave(const fs::path& file, const std::string& text) const {
        fs::create_directories(folder_);
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path root_, folder_;
};

// Each feature is judged alone by bit 0 of its flags. Set means in use, and the word stays whole;
// clear means that 0x04 and 0x08 go. So 0x1FF stays, 0x1FE becomes 0x1F2, and 0xFFFF01FE becomes
// 0xFFFF01F2 with its high bits kept.
TEST_F(AccessKeys, SwitchesOffOnlyTheShortcutsOfFeaturesNotInUse) {
    const struct {
        const char* what;
        TAccessKeys before, during;
    } cases[] = {
        {"every feature off", Usual, UsualOff},
        {"Sticky Keys in use", {0x1FF, Usual.Filter, 0x3E, 0x7E, Usual.Mouse},
         {0x1FF, UsualOff.Filter, 0x32, 0x72, UsualOff.Mouse}},
        {"Filter Keys in use", {0x1FE, {0x7F, 1000, 1001, 502, 7}, 0x3E, 0x7E, Usual.Mouse},
         {0x1F2, {0x7F, 1000, 1001, 502, 7}, 0x32, 0x72, UsualOff.Mouse}},
        {"Toggle Keys in use", {0x1FE, Usual.Filter, 0x3F, 0x7E, Usual.Mouse},
         {0x1F2, UsualOff.Filter, 0x3F, 0x72, UsualOff.Mouse}},
        {"High Contrast in use", {0x1FE, Usual.Filter, 0x3E, 0x7F, Usual.Mouse},
         {0x1F2, UsualOff.Filter, 0x32, 0x7F, UsualOff.Mouse}},
        {"Mouse Keys in use", {0x1FE, Usual.Filter, 0x3E, 0x7E, {0xBF, 80, 3000, 81}},
         {0x1F2, UsualOff.Filter, 0x32, 0x72, {0xBF, 80, 3000, 81}}},
        {"only the questions left", {0x0A, {0x0A, 1, 2, 3, 4}, 0x0A, 0x0A, {0x0A, 5, 6, 7}},
         {0x02, {0x02, 1, 2, 3, 4}, 0x02, 0x02, {0x02, 5, 6, 7}}},
        {"shortcuts that do not ask", {0x06, {0x06, 1, 2, 3, 4}, 0x06, 0x06, {0x06, 5, 6, 7}},
         {0x02, {0x02, 1, 2, 3, 4}, 0x02, 0x02, {0x02, 5, 6, 7}}},
        {"other bits kept", {0xFFFF01FE, {0xFFFFFFFE, 0, 0, 0, 0}, 0xF0000004, 0x100C, {0xF300000C, 0, 0, 0}},
         {0xFFFF01F2, {0xFFFFFFF2, 0, 0, 0, 0}, 0xF0000000, 0x1000, {0xF3000000, 0, 0, 0}}},
        {"only the High Contrast shortcut", {0, {}, 0, 0x7E, {}}, {0, {}, 0, 0x72, {}}},
        {"only the Mouse Keys shortcut", {0, {}, 0, 0, {0xBE, 1, 2, 3}}, {0, {}, 0, 0, {0xB2, 1, 2, 3}}},
        {"one shortcut left", {0x1FF, {0x7F, 1, 2, 3, 4}, 0x3E, 0x7F, {0x3F, 1, 2, 3}},
         {0x1FF, {0x7F, 1, 2, 3, 4}, 0x32, 0x7F, {0x3F, 1, 2, 3}}},
        {"every feature in use", {0x1FF, {0x7F, 1, 2, 3, 4}, 0x3F, 0x7F, {0x3F, 1, 2, 3}},
         {0x1FF, {0x7F, 1, 2, 3, 4}, 0x3F, 0x7F, {0x3F, 1, 2, 3}}},
        {"shortcuts off already", UsualOff, UsualOff},
        {"nothing at all (as Wine 8 reports)", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSystem system(c.before);
        // Where the two are equal, the system must not be touched nor a file written, and the
        // answer is Unneeded.
        const bool change = !(c.during == c.before);
        // The originals are kept before anything is changed.
        system.OnSet = [&] { EXPECT_TRUE(Saved()); };

        EXPECT_EQ(TakeAccessKeys(system, Folder()), change ? TAccessTake::Off : TAccessTake::Unneeded);
        EXPECT_EQ(system.Now, c.during);
        EXPECT_EQ(system.Sets, change ? std::vector{c.during} : std::vector<TAccessKeys>{});
        EXPECT_EQ(Saved(), change);

        // Emptied so that the check below sees the giving back alone: one Set with the full
        // originals, or none where nothing was taken.
        system.Sets.clear();
        EXPECT_TRUE(GiveBackAccessKeys(system, Folder()));
        EXPECT_EQ(system.Now, c.before);
        EXPECT_EQ(system.Sets, change ? std::vector{c.before} : std::vector<TAccessKeys>{});
        EXPECT_FALSE(Saved());
        // Nor is an empty folder of the toy's left behind.
        EXPECT_FALSE(fs::exists(folder_));
    }
}

// The values pass through a text file, so they are chosen to overflow a signed or narrower type:
// UINT32_MAX is 4294967295, and 4000000000 is past 2^31. Each row has a feature that is off with
// 0x04 or 0x08 set; otherwise the answer would be Unneeded and nothing would be saved.
TEST_F(AccessKeys, PutsBackEveryFieldAsItWasRead) {
    const TAccessKeys cases[] = {
        Usual,
        {0xFFFFFFFE, {0xFFFFFFFE, UINT32_MAX, 0, UINT32_MAX - 1, 1}, UINT32_MAX - 1, UINT32_MAX - 1,
         {UINT32_MAX - 1, UINT32_MAX, 0, UINT32_MAX - 2}},
        {0x4, {0x8, 0, 0, 0, 0}, 0, 0, {}},
        {0, {0, 4000000000, 1, 20000, 999999}, 0x3E, 0, {0, 4000000001, 2, 3}},
        {0, {}, 0, 0, {0x8, 360, 5000, 3}},
    };
    for (const TAccessKeys& before : cases) {
        SCOPED_TRACE(Printed(before));
        FakeSystem system(before);
        ASSERT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Off);
        // The numbers beside the flags must stay the same during the run too, not just come back
        // at the end.
        EXPECT_EQ(system.Now.Filter.WaitMSec, before.Filter.WaitMSec);
        EXPECT_EQ(system.Now.Filter.BounceMSec, before.Filter.BounceMSec);
        EXPECT_EQ(system.Now.Mouse.MaxSpeed, before.Mouse.MaxSpeed);
        EXPECT_EQ(system.Now.Mouse.CtrlSpeed, before.Mouse.CtrlSpeed);
        // In this file 0x1FE is written as 510, 0x7E as 126, 0x3E as 62 and 0xBE as 190.
        if (before == Usual) {
            EXPECT_EQ(SavedText(), UsualFile);
        }

        EXPECT_TRUE(GiveBackAccessKeys(system, Folder()));
        EXPECT_EQ(system.Now, before);
        ASSERT_FALSE(system.Sets.empty());
        EXPECT_EQ(system.Sets.back(), before);
    }
}

TEST_F(AccessKeys, ARunThatCrashedIsMadeGoodByTheNext) {
    FakeSystem system(Usual);
    // Checked at each Set, the final give-back included: the file must stay whole until the
    // originals have been set, and may go only after that.
    system.OnSet = [&] { EXPECT_EQ(SavedText(), UsualFile); };
    // Half of a save that a crash cut short is never read.
    Leave(folder_ / (std::string(AccessKeysFileName) + ".part"), "migotek accesskeys 2\nsignin logon-1\nsticky 5");
    ASSERT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Off);
    EXPECT_EQ(system.Sets, std::vector{UsualOff});

    // Twice in a row no end is reached: each start first puts back what the
    // user had, so the second crash loses nothing either.
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        system.Sets.clear();
        // Nothing was given back, so the system still has UsualOff. Saving that as the originals
        // would lose the user's own settings, which is why Usual is set first and the file still
        // says 510 afterwards.
        ASSERT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Off);
        EXPECT_EQ(system.Sets, (std::vector{Usual, UsualOff}));
        EXPECT_EQ(SavedText(), UsualFile);
    }
    EXPECT_TRUE(GiveBackAccessKeys(system, Folder()));
    EXPECT_EQ(system.Now, Usual);
    EXPECT_FALSE(Saved());
}

TEST_F(AccessKeys, CrashedRunsOriginalsKeptWhenTheyCannotBePutBackAtTheStart) {
    FakeSystem system(Usual);
    ASSERT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Off);

    // The put-back at the start is refused, the Set after it accepted. The refused call brought
    // back the sticky flags alone, so the system now holds a mix; the file has to keep the older
    // originals and not take that mix.
    system.Answers = {false};
    system.Sets.clear();
    EXPECT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Off);
    EXPECT_EQ(system.Sets, (std::vector{Usual, UsualOff}));
    EXPECT_EQ(SavedText(), UsualFile);

    EXPECT_TRUE(GiveBackAccessKeys(system, Folder()));
    EXPECT_EQ(system.Now, Usual);
}

TEST_F(AccessKeys, AGiveBackRefusedIsTriedAgainAtTheNextStart) {
    FakeSystem system(Usual);
    ASSERT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Off);
    system.Answers = {false};
    // The system is left partly switched off, so the file must stay: it is the record from which
    // the next start puts back what the user had.
    EXPECT_FALSE(GiveBackAccessKeys(system, Folder()));
    EXPECT_EQ(SavedText(), UsualFile);

    system.Sets.clear();
    ASSERT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Off);
    EXPECT_EQ(system.Sets.front(), Usual);
    EXPECT_TRUE(GiveBackAccessKeys(system, Folder()));
    EXPECT_EQ(system.Now, Usual);
    EXPECT_FALSE(Saved());
}

// Reporting the failure is not enough, as the refused Set has already made the sticky flags 0x1F2.
// A second Set with the originals follows at once. If it is accepted, the file goes; if not, the
// file stays and the give-back at the end uses it. The answer is Failed either way.
TEST_F(AccessKeys, ARefusedSwitchIsUndoneAtOnce) {
    const struct {
        const char* what;
        std::deque<bool> answers;
        bool kept;  // the file stays for the end to put the settings back
    } cases[] = {
        {"undone", {false, true}, false},
        {"undoing refused too", {false, false}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSystem system(Usual);
        system.Answers = c.answers;
        EXPECT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Failed);
        EXPECT_EQ(system.Sets, (std::vector{UsualOff, Usual}));
        EXPECT_EQ(Saved(), c.kept);

        EXPECT_TRUE(GiveBackAccessKeys(system, Folder()));
        EXPECT_EQ(system.Now, Usual);
        EXPECT_FALSE(Saved());
    }
}

TEST_F(AccessKeys, NothingChangedWhenTheSettingsCannotBeRead) {
    FakeSystem system(Usual);
    system.Readable = false;
    EXPECT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Failed);
    EXPECT_TRUE(system.Sets.empty());
    EXPECT_FALSE(fs::exists(folder_));

    // Nor is a crashed run's file touched: the next start may read them.
    const std::string crashed = "migotek accesskeys 2\nsignin " + ThisSignIn +
                                "\nsticky 126\nfilter 126 1 2 3 4\ntoggle 62\nhighcontrast 0\nmousekeys 0 1 2 3\n";
    // A well-formed file of this sign-in whose numbers differ from Usual, so that a put-back or a
    // rewrite would show.
    Leave(File(), crashed);
    EXPECT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Failed);
    EXPECT_TRUE(system.Sets.empty());
    EXPECT_EQ(SavedText(), crashed);
}

// Saving comes before changing: when the file cannot be written, the settings are left alone,
// since a crash would leave no way back. Giving back still returns true, as nothing was taken.
TEST_F(AccessKeys, NothingChangedWhenTheOriginalsCannotBeSaved) {
    // The folder's place is taken by a file.
    std::ofstream(folder_) << "x";
    FakeSystem system(Usual);
    EXPECT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Failed);
    EXPECT_TRUE(system.Sets.empty());
    EXPECT_EQ(system.Now, Usual);
    EXPECT_TRUE(GiveBackAccessKeys(system, Folder()));
    EXPECT_TRUE(system.Sets.empty());
    // The file in the folder's place is no folder of the toy's.
    EXPECT_TRUE(fs::is_regular_file(folder_));
}

TEST_F(AccessKeys, AFileNotAsWrittenIsNeverUsedAndIsRemoved) {
    // Replaces the first place where the text stands. If it is not in UsualFile, find gives npos
    // and replace throws, so a mistyped case cannot slip through as the unchanged file.
    const auto with = [](const std::string& from, const std::string& to) {
        std::string text = UsualFile;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // A number has one accepted spelling, the lines one order, and nothing may follow the last.
    // 4294967296 is UINT32_MAX + 1. The zero-byte row passes the length 9, or the string would end
    // before the zero. The last row is well formed, but with all five features in use there would
    // have been nothing to switch off, and then no file is written.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"one byte more", UsualFile + "x"},
        {"an empty line more", UsualFile + "\n"},
        {"twice over", UsualFile + UsualFile},
        {"oversized", UsualFile + std::string(1 << 16, '0')},
        {"Windows line ends", with("\nsticky", "\r\nsticky")},
        {"another version", with("accesskeys 2", "accesskeys 3")},
        {"no sign-in", with(ThisSignIn, "")},
        {"a sign-in with a space", with(ThisSignIn, "logon 1")},
        {"a sign-in with a slash", with(ThisSignIn, "logon/1")},
        {"a sign-in too long", with(ThisSignIn, std::string(65, 'a'))},
        {"the sign-in line missing", with("signin " + ThisSignIn + "\n", "")},
        {"too big a number", with("sticky 510", "sticky 4294967296")},
        {"eleven digits", with("sticky 510", "sticky 10000000000")},
        {"a leading zero", with("sticky 510", "sticky 0510")},
        {"negative", with("toggle 62", "toggle -62")},
        {"a plus sign", with("toggle 62", "toggle +62")},
        {"hexadecimal", with("toggle 62", "toggle 0x3e")},
        {"two spaces", with("1000 1001", "1000  1001")},
        {"a tab", with("1000 1001", "1000\t1001")},
        {"a field missing", with(" 1001 502", " 1001")},
        {"a field more", with(" 502 7", " 502 7 8")},
        {"lines swapped", with("sticky 510\nfilter 126 1000 1001 502 7", "filter 126 1000 1001 502 7\nsticky 510")},
        {"a Mouse Keys field missing", with("mousekeys 190 80 3000 81", "mousekeys 190 80 3000")},
        {"the High Contrast line missing", with("highcontrast 126\n", "")},
        // As the first version wrote it, which could not tell its sign-in.
        {"the first version", "migotek accesskeys 1\nsticky 510\nfilter 126 1000 1001 502 7\ntoggle 62\n"},
        {"a zero byte", with("toggle 62", std::string("toggle 6\0", 9))},
        {"nothing it would have changed", "migotek accesskeys 2\nsignin " + ThisSignIn +
                                              "\nsticky 511\nfilter 127 1 2 3 4\ntoggle 63\nhighcontrast 127\n"
                                              "mousekeys 3 1 2 3\n"},
    };
    // Each shorter beginning of the file, from the empty one to the one that lacks just the final
    // line end; even that last byte is needed.
    for (std::size_t length = 0; length < UsualFile.size(); ++length)
        cases.emplace_back("cut after " + std::to_string(length) + " bytes", UsualFile.substr(0, length));
    // Read from the file, each would put back settings the user never had.
    const TAccessKeys now{0x1FA, {0x7A, 500, 500, 500, 0}, 0x3A, 0x7A, {0x3A, 40, 1000, 40}};
    // Of the two bits only 0x08 was set here, so 0x1FA becomes 0x1F2. The times and speeds differ
    // from those in the files, so a Set taken from a file would stand out.
    const TAccessKeys nowOff{0x1F2, {0x72, 500, 500, 500, 0}, 0x32, 0x72, {0x32, 40, 1000, 40}};

    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        {
            FakeSystem system(now);
            Leave(File(), text);
            EXPECT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Off);
            // A file that was believed would be put back first and show as an extra Set before
            // this one.
            EXPECT_EQ(system.Sets, std::vector{nowOff});
            EXPECT_TRUE(GiveBackAccessKeys(system, Folder()));
            EXPECT_EQ(system.Now, now);
        }
        {
            SCOPED_TRACE("nothing to switch off");
            FakeSystem system(nowOff);
            Leave(File(), text);
            // There is nothing to switch off, yet the start still has to clear the file away, or a
            // later run would meet it again.
            EXPECT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Unneeded);
            EXPECT_TRUE(system.Sets.empty());
            EXPECT_FALSE(Saved());
        }
        {
            SCOPED_TRACE("found at the end");
            FakeSystem system(nowOff);
            Leave(File(), text);
            // No start came before this. The end must refuse the file by itself, set nothing,
            // remove it and still return true.
            EXPECT_TRUE(GiveBackAccessKeys(system, Folder()));
            EXPECT_TRUE(system.Sets.empty());
            EXPECT_FALSE(Saved());
        }
    }
}

// The toy ended by the Task Manager, the parent signs out and in again and
// changes the settings: the file the ended run left holds nothing of this
// sign-in's, and the parent's new settings are what the next run keeps and
// puts back.
TEST_F(AccessKeys, AFileFromAnotherSignInChangesNothing) {
    // The earlier sign-in's run, never ended.
    FakeSystem earlier(Usual);
    // The last part is one lower than in ThisSignIn, 2bff against 2c00 at its end. Even so near a
    // value has to count as another sign-in.
    earlier.Signed = "logon-00000000000a1b2c-1dc6f0e5a3b2bff";
    ASSERT_EQ(TakeAccessKeys(earlier, Folder()), TAccessTake::Off);
    const std::string left = SavedText();

    // Sticky Keys and High Contrast switched on since, Mouse Keys' shortcut
    // set not to ask.
    const TAccessKeys parents{0x1FF, Usual.Filter, 0x3E, 0x7F, {0xB6, 80, 3000, 81}};
    // Sticky Keys (0x1FF) and High Contrast (0x7F) are in use and stay as they are. Mouse Keys has
    // no 0x08 to lose, so 0xB6 becomes 0xB2 by 0x04 alone.
    const TAccessKeys parentsOff{0x1FF, UsualOff.Filter, 0x32, 0x7F, {0xB2, 80, 3000, 81}};
    const struct {
        const char* what;
        std::string signIn;
    } cases[] = {
        {"another sign-in's logon time", ThisSignIn},
        {"the same session number after a restart", "boot-00000000000a1b2c-1d2e3f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Laid down anew for each case, because the give-back of the round before removed the file
        // and its folder.
        Leave(File(), left);
        FakeSystem system(parents);
        system.Signed = c.signIn;
        EXPECT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Off);
        // A single Set: putting back the old file's Usual first would switch Sticky Keys off
        // again, 0x1FF to 0x1FE.
        EXPECT_EQ(system.Sets, std::vector{parentsOff});
        // The new file carries the present sign-in, so that after a crash the next start can tell
        // that it may be used.
        EXPECT_NE(SavedText().find("signin " + c.signIn + "\n"), std::string::npos) << SavedText();

        system.Sets.clear();
        EXPECT_TRUE(GiveBackAccessKeys(system, Folder()));
        EXPECT_EQ(system.Sets, std::vector{parents});
        EXPECT_EQ(system.Now, parents);
        EXPECT_FALSE(fs::exists(folder_));
    }

    {
        SCOPED_TRACE("found at the end of a run that could not read the settings");
        Leave(File(), left);
        FakeSystem system(parents);
        system.Readable = false;
        EXPECT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Failed);
        // Even after a failed start, the end must recognise the file as another sign-in's: nothing
        // is set from it, and it goes together with its folder.
        EXPECT_TRUE(GiveBackAccessKeys(system, Folder()));
        EXPECT_TRUE(system.Sets.empty());
        EXPECT_FALSE(fs::exists(folder_));
    }
}

TEST_F(AccessKeys, NothingChangedWhenTheSignInCannotBeTold) {
    // The same names are refused when read from a file: empty, with a space or line end, or 65
    // characters long. Originals saved under one of them could not be used after a crash, so
    // nothing is switched off or saved.
    const std::string unusable[] = {"", "logon 1", std::string(65, '1'), "logon-1\n"};
    for (const std::string& signIn : unusable) {
        SCOPED_TRACE(signIn);
        FakeSystem system(Usual);
        system.Signed = signIn;
        EXPECT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Failed);
        EXPECT_TRUE(system.Sets.empty());
        EXPECT_FALSE(fs::exists(folder_));
        EXPECT_TRUE(GiveBackAccessKeys(system, Folder()));
        EXPECT_TRUE(system.Sets.empty());
    }
}

// Giving back removes the program's own file, and then the folder only if that leaves it empty;
// what others put there must survive.
TEST_F(AccessKeys, TheFolderStaysWhileSomethingElseIsInIt) {
    const fs::path other = folder_ / u8"notatki rodzica.txt";
    Leave(other, "x");
    FakeSystem system(Usual);
    ASSERT_EQ(TakeAccessKeys(system, Folder()), TAccessTake::Off);
    EXPECT_TRUE(GiveBackAccessKeys(system, Folder()));
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(fs::exists(other));
}
