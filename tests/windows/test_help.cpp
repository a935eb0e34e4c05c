// The help a Windows user reads: what Ctrl+Alt+K does there, in English and
// in Polish, and nothing about a desktop Windows does not have.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/CommandLine.h"
#include "text/Translation.h"

namespace {
std::string Help() {
    std::FILE* out = std::tmpfile();
    if (!out) return "";
    CommandLine line;
    line.action = CommandAction::Help;
    const int code = AnswerCommandLine(line, out, stderr);
    EXPECT_EQ(code, 0);
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}
}  // namespace

TEST(WindowsHelp, SaysWhatHoldsOnWindowsInEachLanguage) {
    // The system's language alone picks the catalogue.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) _putenv_s(name, "");
    const struct {
        const char* language;
        const char* start;
        const char* chord;
        const char* end;
    } cases[] = {
        // English first: a language without a catalogue keeps the texts read before.
        {"en_US", "Usage: migotek", "  Ctrl+Alt+K  hold the keyboard again, should Windows have let it go\n",
         "  --version    show the version and exit\n"},
        {"pl_PL", "Użycie: migotek", "  Ctrl+Alt+K  znowu trzyma klawiaturę, gdyby Windows ją puścił",
         "  --version    pokazuje wersję i kończy\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        StartTranslations(MIGOTEK_LOCALE_DIR, c.language);
        const std::string help = Help();
        EXPECT_EQ(help.rfind(c.start, 0), 0u) << help;
        EXPECT_NE(help.find(c.chord), std::string::npos) << help;
        EXPECT_EQ(help.find("Ctrl+Alt+K"), help.rfind("Ctrl+Alt+K")) << help;
        // The chord's line sits among the other keys, the settings after it.
        EXPECT_LT(help.find("Ctrl+Alt+C"), help.find("Ctrl+Alt+K"));
        EXPECT_LT(help.find("Ctrl+Alt+K"), help.find("MIGOTEK_SOUND"));
        EXPECT_EQ(help.substr(help.size() - std::string(c.end).size()), c.end);
        for (const char* other : {"GNOME", "Super", "desktop", "pulpit"})
            EXPECT_EQ(help.find(other), std::string::npos) << other << " in\n" << help;
    }
}
