// The title lines and the messages each language shows, from the catalogues
// this build compiled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/World.h"
#include "graphics/UnitTex.h"
#include "panel/Overlays.h"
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

TEST(TitleCatalogue, EveryCompiledCatalogueHoldsEveryTitleLineTheFontCanDraw) {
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
