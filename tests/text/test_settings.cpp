// The yes/no settings a parent writes in the environment: the words taken
// for yes and for no, and what becomes of a value that is neither.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/Settings.h"

namespace {

TEST(YesNo, TakesTheWordsPeopleWriteInAnyCase) {
    struct Case {
        const char* value;
        TYesNo read;
    };
    // Only whole words count, in any case: spaces are not trimmed and "01" is not 1, while an
    // empty value reads as No.
    const Case cases[] = {
        {"1", TYesNo::Yes},       {"true", TYesNo::Yes},     {"yes", TYesNo::Yes},    {"on", TYesNo::Yes},
        {"TRUE", TYesNo::Yes},    {"Yes", TYesNo::Yes},      {"oN", TYesNo::Yes},     {"0", TYesNo::No},
        {"false", TYesNo::No},    {"no", TYesNo::No},        {"off", TYesNo::No},     {"", TYesNo::No},
        {"FALSE", TYesNo::No},    {"No", TYesNo::No},        {"OFF", TYesNo::No},     {"2", TYesNo::Neither},
        {"01", TYesNo::Neither},  {" yes", TYesNo::Neither}, {"no ", TYesNo::Neither}, {"y", TYesNo::Neither},
        {"n", TYesNo::Neither},   {"enabled", TYesNo::Neither}, {"tak", TYesNo::Neither}, {"-1", TYesNo::Neither},
        {"yess", TYesNo::Neither}, {"o", TYesNo::Neither},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseYesNo(c.value), c.read) << "'" << c.value << "'";
}

// What the setting reads as, and what it wrote to err.
struct Read {
    bool value;
    std::string said;
};

// Sets or clears a variable in this process, reads it with a temporary file standing for err, then
// clears it so that no case leaks into the next.
Read ReadSetting(const char* value, bool unset) {
    constexpr const char* Name = "MIGOTEK_TEST_YES_NO";
    if (value)
        setenv(Name, value, 1);
    else
        unsetenv(Name);
    std::FILE* err = std::tmpfile();
    EXPECT_NE(err, nullptr);
    Read r{YesNoSetting(Name, unset, err), {}};
    // Back to the start, as the stream stands after whatever was written; C also requires a
    // repositioning between writing and reading.
    std::rewind(err);
    // `c` is an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(err)) != EOF;) r.said += char(c);
    std::fclose(err);
    unsetenv(Name);
    return r;
}

TEST(YesNo, ASettingNeitherYesNorNoIsNamedOnceAndTakenAsUnset) {
    struct Case {
        const char* value;  // null: unset
        bool unset;
        bool read;
        bool said;
    };
    // "maybe" appears with both defaults to show that the value follows `unset`, whereas an empty
    // value is a plain No even when unset means true.
    const Case cases[] = {
        {nullptr, false, false, false}, {nullptr, true, true, false}, {"ON", false, true, false},
        {"off", true, false, false},    {"", true, false, false},     {"maybe", false, false, true},
        {"maybe", true, true, true},    {"2", false, false, true},
    };
    for (const Case& c : cases) {
        const std::string shown = c.value ? c.value : "(unset)";
        const Read r = ReadSetting(c.value, c.unset);
        EXPECT_EQ(r.value, c.read) << shown << " with " << c.unset << " when unset";
        if (!c.said) {
            EXPECT_EQ(r.said, "") << shown;
            continue;
        }
        // The message has to quote the value as it was written, so the parent can find it.
        EXPECT_NE(r.said.find("MIGOTEK_TEST_YES_NO='" + shown + "'"), std::string::npos) << r.said;
        // Searching backwards from position 0 can match only at the very start.
        EXPECT_EQ(r.said.rfind("migotek: ", 0), 0u) << r.said;
        // The first newline is also the last character, so exactly one line was written.
        EXPECT_EQ(r.said.find('\n'), r.said.size() - 1) << "one line: " << r.said;
    }
}

}  // namespace
