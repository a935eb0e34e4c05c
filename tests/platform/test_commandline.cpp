// The command line as a script or a parent in a terminal uses it, and the
// advice a message about a missing picture carries.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/posix/DataFolder.h"

namespace fs = std::filesystem;

namespace {
// The vector is taken by value so the program name can go in front as argv[0]; the tests list only
// what follows it. With {"--help"} the parser gets a count of 2.
CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "migotek");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

// Everything written to a stream, read back.
std::string Contents(std::FILE* f) {
    std::string text;
    // A stream open for both writing and reading needs a repositioning between the two; without it
    // the read would also start at the end of what was written.
    std::rewind(f);
    // The result stays an int until it is compared, since a char could not tell EOF from a byte of
    // 0xFF.
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

// What one run left behind: the returned code and the full text of each stream, kept apart so a
// test can tell which one was written to.
struct Answer {
    int code;
    std::string out, err;
};
Answer AnswerTo(std::vector<const char*> args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The command line is answered here, before either stream is read back; the two texts stay
    // empty until then.
    Answer a{AnswerCommandLine(Parse(std::move(args)), out, err), "", ""};
    a.out = Contents(out);
    a.err = Contents(err);
    std::fclose(out);
    std::fclose(err);
    return a;
}
}

TEST(CommandLine, ReadsWhatIsAsked) {
    const struct {
        std::vector<const char*> args;
        CommandAction action;
        // Empty both when nothing was refused and when the refused argument is itself "", so only
        // the action tells those two rows apart.
        std::string refused;
    } cases[] = {
        {{}, CommandAction::Play, ""},
        {{"--help"}, CommandAction::Help, ""},
        {{"-h"}, CommandAction::Help, ""},
        {{"--version"}, CommandAction::Version, ""},
        {{"--version", "--help"}, CommandAction::Version, ""},
        {{"--help", "--version"}, CommandAction::Help, ""},
        {{"--fullscreen"}, CommandAction::Refuse, "--fullscreen"},
        {{"-help"}, CommandAction::Refuse, "-help"},
        {{"--HELP"}, CommandAction::Refuse, "--HELP"},
        {{"--help="}, CommandAction::Refuse, "--help="},
        {{"picture.tga"}, CommandAction::Refuse, "picture.tga"},
        {{""}, CommandAction::Refuse, ""},
        {{"-"}, CommandAction::Refuse, "-"},
        {{"--"}, CommandAction::Refuse, "--"},
        // A wrong argument is reported even beside a right one.
        {{"--help", "--bogus"}, CommandAction::Refuse, "--bogus"},
        {{"--bogus", "--version"}, CommandAction::Refuse, "--bogus"},
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(c.args);
        std::string shown;
        // The quotes keep an empty argument visible in a failure message, as ''.
        for (const char* a : c.args) shown += std::string("'") + a + "' ";
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.refused, c.refused) << shown;
    }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutputAndSucceed) {
    const Answer help = AnswerTo({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.err, "");
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the usage.
    EXPECT_EQ(help.out.rfind("Usage: migotek", 0), 0u) << help.out;
    for (const char* needed :
         {"Alt+F4", "Ctrl+Alt+M", "Ctrl+Alt+P", "Ctrl+Alt+C", "MIGOTEK_SOUND=0", "MIGOTEK_PANEL_LOCKED=1", "--version"})
        EXPECT_NE(help.out.find(needed), std::string::npos) << needed;

    const Answer version = AnswerTo({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.err, "");
    // The literals are joined at compile time, so MIGOTEK_VERSION has to be a string literal.
    EXPECT_EQ(version.out, "migotek " MIGOTEK_VERSION "\n");
}

TEST(CommandLine, AWrongArgumentIsNamedWithTheUsageOnStandardErrorAndFails) {
    const Answer wrong = AnswerTo({"--fulscreen"});
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err.rfind("migotek: unknown argument '--fulscreen'\n", 0), 0u) << wrong.err;
    EXPECT_NE(wrong.err.find("Usage: migotek"), std::string::npos);
}

TEST(CommandLine, NoArgumentsPlays) {
    const Answer play = AnswerTo({});
    // -1 differs from the 0 of an answered request and the 2 of a refused one: nothing was
    // answered and play goes on.
    EXPECT_EQ(play.code, -1);
    EXPECT_EQ(play.out, "");
    EXPECT_EQ(play.err, "");
}

TEST(PictureAdvice, NamesTheFoldersSearchedUpToTheOneTaken) {
    std::string tmpl = (fs::temp_directory_path() / "migotek-advice-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, hence the writable string. An assertion stops the
    // test on failure, before folders are made or removed under a path that was not created.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path root = tmpl;
    const fs::path bin = root / "usr" / "bin";
    fs::create_directories(bin);
    const std::string exeDir = bin.string() + "/";
    const std::string beside = exeDir + "dane/";
    const std::string installed = (root / "usr" / "share" / "migotek" / "dane").string() + "/";

    // None anywhere: both places were looked at.
    EXPECT_EQ(PictureFoldersSearched(exeDir), (std::vector<std::string>{beside, installed}));
    fs::create_directories(installed);
    // The installed folder now exists, yet the one beside the program is still listed, because it
    // is tried first and is absent.
    EXPECT_EQ(PictureFoldersSearched(exeDir), (std::vector<std::string>{beside, installed}));
    // Found beside the program: the installed folder was never looked at.
    fs::create_directories(beside);
    EXPECT_EQ(PictureFoldersSearched(exeDir), (std::vector<std::string>{beside}));
    // The checks above don't stop the test when they fail, so the temporary tree is removed even
    // then.
    fs::remove_all(root);
}

TEST(PictureAdvice, NamesTheFileTheFoldersAndTheRemedyInOrder) {
    const std::string advice =
        PictureAdvice("/usr/share/migotek/dane/rybki.tga", {"/usr/bin/dane/", "/usr/share/migotek/dane/"});
    const size_t file = advice.find("/usr/share/migotek/dane/rybki.tga");
    const size_t first = advice.find("\n  /usr/bin/dane/\n");
    // The file's own path also contains this folder; the newline and indent make the search find
    // the list entry instead.
    const size_t second = advice.find("\n  /usr/share/migotek/dane/");
    // Without its first letter the word matches whether or not it is capitalised.
    const size_t remedy = advice.find("einstall");
    // npos is the largest size_t, so a missing remedy would pass the last order check below; each
    // text must be found before positions are compared.
    ASSERT_NE(file, std::string::npos) << advice;
    ASSERT_NE(first, std::string::npos) << advice;
    ASSERT_NE(second, std::string::npos) << advice;
    ASSERT_NE(remedy, std::string::npos) << advice;
    EXPECT_LT(file, first);
    EXPECT_LT(first, second);
    EXPECT_LT(second, remedy);
}
