// The texts in the user's language: the title font's character set, the
// compiled catalogues as the program reads them, and the title lines and
// messages each language shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/UnitTex.h"
#include "panel/Overlays.h"
#include "core/Host.h"
#include "core/World.h"
#include "tests/support/WorldFixture.h"
#include "text/Catalogue.h"
#include "text/FontCharset.h"
#include "text/Translation.h"

namespace {
namespace fs = std::filesystem;

std::string Font(std::string_view utf8) {
    std::string out, refused;
    EXPECT_TRUE(ToFontCharset(utf8, out, refused)) << utf8 << " refused at " << refused;
    return out;
}

TEST(FontCharset, PolishAndEveryMarkOfTheFontConvertToTheirBytes) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"ĄĆĘŁŃÓŚŹŻ", "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"},
        {"ąćęłńóśźż", "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz"},
        {"0123456789 .:,?!-/@+=()[]\\';`", "0123456789 .:,?!-/@+=()[]\\';`"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Font(c.utf8), c.bytes) << c.utf8;
}

TEST(FontCharset, EveryGlyphOfTheFontCanBeReachedFromUtf8) {
    // Every byte with a glyph is what some character converts to: the
    // conversion hides nothing the font can draw.
    std::string all;
    for (const char* s : {"ĄĆĘŁŃÓŚŹŻąćęłńóśźż", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
                          "0123456789.:,?!-/@+=()[]\\';`"})
        all += Font(s);
    for (int b = 0; b < 256; ++b)
        if (GlyphCells(uint8_t(b)) >= 0) {
            EXPECT_NE(all.find(char(b)), std::string::npos) << "byte " << b;
        }
    for (char b : all) EXPECT_GE(GlyphCells(uint8_t(b)), 0);
}

TEST(FontCharset, RefusesWhatTheFontCannotDrawAndNamesIt) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string refused;
    };
    const Case cases[] = {
        {"German sharp s", "STRAßE", "ß (U+00DF)"},
        {"umlaut", "ÄPFEL", "Ä (U+00C4)"},
        {"accent", "CAFÉ", "É (U+00C9)"},
        {"Cyrillic", "МЫШЬ", "М (U+041C)"},
        {"ampersand", "COPY & SHARE", "& (U+0026)"},
        {"quotation mark", "\"HI\"", "\" (U+0022)"},
        {"euro sign", "5 €", "€ (U+20AC)"},
        {"tab", "A\tB", "\t (U+0009)"},
        {"line break", "A\nB", "\n (U+000A)"},
        {"emoji", "HI 🙂", "🙂 (U+1F642)"},
        {"the Windows-1250 byte itself", "MYSZK\xA5", "\\xA5"},
        {"lone continuation byte", "A\x80", "\\x80"},
        {"overlong slash", "\xC0\xAF", "\\xC0"},
        {"cut short", "A\xC5", "\\xC5"},
        {"surrogate", "\xED\xA0\x80", "\\xED"},
        {"beyond Unicode", "\xF4\x90\x80\x80", "\\xF4"},
    };
    for (const Case& c : cases) {
        std::string out = "stale", refused;
        EXPECT_FALSE(ToFontCharset(c.utf8, out, refused)) << c.name;
        EXPECT_EQ(refused, c.refused) << c.name;
    }
}

TEST(Fill, PutsTheArgumentsInOrderAndLeavesTheRest) {
    EXPECT_EQ(Fill("Found=%s", {"3"}), "Found=3");
    EXPECT_EQ(Fill("%s: %s!", {"a", "b"}), "a: b!");
    EXPECT_EQ(Fill("%s and %s", {"one"}), "one and %s");
    EXPECT_EQ(Fill("100%", {"x"}), "100%");
    EXPECT_EQ(Fill("%d %s", {"x"}), "%d x");
}

struct Box {
    std::string text, caption;
};
std::vector<Box> Boxes;
void CaptureBox(const std::string& text, const std::string& caption) { Boxes.push_back({text, caption}); }

// The catalogues compiled in this build; the program finds them beside itself.
const std::string LocaleDir = MIGOTEK_LOCALE_DIR;

// Runs the program's start-up of the translations as under a user's locale
// of "C.UTF-8" with LANGUAGE set, which needs no generated locale; puts the
// C locale back afterwards, where every text is English.
class InLanguage : public WorldTest {
protected:
    void Use(const char* language) {
        unsetenv("LC_ALL");
        setenv("LC_MESSAGES", "C.UTF-8", 1);
        setenv("LANGUAGE", language, 1);
        StartTranslations(LocaleDir);
        LoadTitleTexts();
    }
    void TearDown() override {
        unsetenv("LANGUAGE");
        unsetenv("LC_MESSAGES");
        std::setlocale(LC_MESSAGES, "C");
        LoadTitleTexts();
        MessageBoxHook = saved_;
        WorldTest::TearDown();
    }

private:
    void (*saved_)(const std::string&, const std::string&) = MessageBoxHook;
};

// The title as the program has always shown it, in the font's bytes.
const std::array<std::string, 7> PolishTitle = {
    "MIGOTEK",
    "PROGRAM DO ZABAWY MYSZK\xA5",
    "DLA DZIECI W WIEKU 2-4 LATA",
    "WYJ\x8C" "CIE Z PROGRAMU: ALT+F4",
    "NAUKA OBS\xA3UGI MYSZKI PRZEZ ZABAW\xCA",
    "PROGRAM JEST WOLNY I BEZP\xA3" "ATNY",
    "WOLNO GO KOPIOWA\xC6, ZMIENIA\xC6 I ROZDAWA\xC6",
};

TEST_F(InLanguage, PolishTitleIsTheOriginalByteForByteAtItsSizes) {
    Use("pl");
    for (size_t i = 0; i < TitleLines.size(); ++i) {
        EXPECT_EQ(TitleTexts[i], PolishTitle[i]) << "line " << i;
        EXPECT_EQ(TitleHalfSize(TitleLines[i].HalfSize, TitleTexts[i].size()), TitleLines[i].HalfSize);
    }
}

TEST_F(InLanguage, LanguagesWithoutACatalogueShowTheEnglishTitle) {
    for (const char* language : {"de", "en", "fr:de", "C"}) {
        Use(language);
        for (size_t i = 0; i < TitleLines.size(); ++i) {
            EXPECT_EQ(TitleTexts[i], Font(TitleLines[i].Text.Id)) << language << ", line " << i;
            EXPECT_EQ(TitleHalfSize(TitleLines[i].HalfSize, TitleTexts[i].size()), TitleLines[i].HalfSize)
                << "the English line " << i << " fits";
        }
    }
    // A list of languages takes the first that has a catalogue.
    Use("de:pl");
    EXPECT_EQ(TitleTexts[3], PolishTitle[3]);
}

TEST_F(InLanguage, PictureReaderSpeaksPolishAsItAlwaysHasAndEnglishElsewhere) {
    const fs::path missing = fs::temp_directory_path() / "migotek-no-such-picture.tga";
    const fs::path typeThree = fs::temp_directory_path() / ("migotek-type3-" + std::to_string(getpid()) + ".tga");
    {
        std::ofstream f(typeThree, std::ios::binary);
        const char header[18] = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0};
        f.write(header, sizeof header);
    }
    struct Case {
        const char* language;
        std::string missingText, typeText;
    };
    const Case cases[] = {
        {"pl", "Nie mozna otworzyc tekstury! " + missing.string(), "TGA file be type 2 or type 10\r\nJest=3"},
        {"de", "Cannot open the texture! " + missing.string(), "TGA file be type 2 or type 10\r\nFound=3"},
    };
    for (const Case& c : cases) {
        Use(c.language);
        Boxes.clear();
        MessageBoxHook = CaptureBox;
        TgaImage image;
        EXPECT_FALSE(LoadTga(image, missing.string()));
        EXPECT_FALSE(LoadTga(image, typeThree.string()));
        ASSERT_EQ(Boxes.size(), 2u) << c.language;
        EXPECT_EQ(Boxes[0].text, c.missingText);
        EXPECT_EQ(Boxes[0].caption, "ERROR");
        EXPECT_EQ(Boxes[1].text, c.typeText);
        EXPECT_EQ(Boxes[1].caption, "Invalid Image");
    }
    fs::remove(typeThree);
}

TEST_F(InLanguage, MessagesInPolishAreTheOriginalWordsOrPolish) {
    struct Case {
        const char* id;
        const char* polish;
    };
    // The start-up boxes keep their original words in Polish; what was added
    // since is translated.
    const Case cases[] = {
        {"Error", "Error"},
        {"Cant't Find A Suitable PixelFormat.", "Cant't Find A Suitable PixelFormat."},
        {"Can't Set The PixelFormat.", "Can't Set The PixelFormat."},
        {"Can't Create A GL Rendering Context.", "Can't Create A GL Rendering Context."},
        {"Can't activate GLRC.", "Can't activate GLRC."},
        {"Mipmaps were not created", "Nie utworzono mipmap"},
        {"Cannot open display %s", "Nie można otworzyć ekranu %s"},
        {"already running on display %s", "już działa na ekranie %s"},
        {"cannot load the picture dane/%s", "nie można wczytać obrazka dane/%s"},
    };
    Use("pl");
    for (const Case& c : cases) EXPECT_STREQ(Tr(c.id), c.polish);
    Use("de");
    for (const Case& c : cases) EXPECT_STREQ(Tr(c.id), c.id);
}

TEST(Catalogue, EveryCompiledCatalogueHoldsEveryTitleLine) {
    size_t catalogues = 0;
    for (const fs::directory_entry& lang : fs::directory_iterator(LocaleDir)) {
        const fs::path mo = lang.path() / "LC_MESSAGES" / "migotek.mo";
        if (!fs::exists(mo)) continue;
        ++catalogues;
        std::vector<TCatalogueEntry> entries;
        std::string why;
        ASSERT_TRUE(ReadCatalogue(mo.string(), entries, why)) << why;
        for (const TTitleLine& line : TitleLines) {
            bool found = false;
            for (const TCatalogueEntry& e : entries)
                if (e.Context == line.Text.Context && e.Id == line.Text.Id) {
                    found = true;
                    ASSERT_EQ(e.Translations.size(), 1u);
                    std::string bytes, refused;
                    EXPECT_TRUE(ToFontCharset(e.Translations[0], bytes, refused)) << mo << ": " << refused;
                }
            EXPECT_TRUE(found) << mo << " lacks " << line.Text.Id;
        }
    }
    EXPECT_GE(catalogues, 1u) << "no catalogue built in " << LocaleDir;
}

TEST(Catalogue, RefusesAFileThatIsNoCatalogueOrPointsOutsideItself) {
    const fs::path pl = fs::path(LocaleDir) / "pl" / "LC_MESSAGES" / "migotek.mo";
    std::ifstream in(pl, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 28u);
    auto withWord = [&](size_t at, uint32_t value) {
        std::string s = good;
        for (int k = 0; k < 4; ++k) s[at + k] = char((value >> (8 * k)) & 0xFF);
        return s;
    };
    uint32_t originals = 0;
    for (int k = 0; k < 4; ++k) originals |= uint32_t(uint8_t(good[12 + k])) << (8 * k);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not a catalogue", std::string(64, 'x')},
        {"cut after the magic", good.substr(0, 6)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"count past the end", withWord(8, 0x10000000)},
        {"table past the end", withWord(12, uint32_t(good.size()))},
        {"string past the end", withWord(originals + 4, uint32_t(good.size()))},
        {"string without its end", withWord(originals, 0xFFFFFFF0)},
    };
    const fs::path file = fs::temp_directory_path() / ("migotek-bad-" + std::to_string(getpid()) + ".mo");
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::vector<TCatalogueEntry> entries;
        std::string why;
        EXPECT_FALSE(ReadCatalogue(file.string(), entries, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_TRUE(entries.empty()) << c.name;
    }
    fs::remove(file);
}

using TitleSize = WorldTest;

TEST_F(TitleSize, ALineIsDrawnSmallerOnlyWhereItWouldNotFit) {
    ASSERT_EQ(WorldWidth, 800);
    struct Case {
        double halfSize;
        size_t length;
        double expected;
    };
    // 780 units lie between the margins.
    const Case cases[] = {
        {6, 37, 6}, {8, 26, 8}, {10, 7, 10}, {6, 65, 6}, {6, 66, 780.0 / 132}, {8, 100, 3.9}, {10, 0, 10},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TitleHalfSize(c.halfSize, c.length), c.expected) << c.halfSize << " x " << c.length;
}

}  // namespace
