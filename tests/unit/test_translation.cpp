// The title lines and the messages each language shows, from the catalogues
// this build compiled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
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

// Turns expected UTF-8 text into the bytes the title font uses, so that it compares directly with
// TitleTexts and KeysNoticeText. A character the font lacks fails the running test through
// EXPECT_TRUE but does not stop it.
std::string Font(std::string_view utf8) {
    std::string out, refused;
    EXPECT_TRUE(ToFontCharset(utf8, out, refused)) << utf8 << " refused at " << refused;
    return out;
}

struct Box {
    std::string text, caption;
};
// Global because MessageBoxHook is a plain function pointer and CaptureBox can carry no state of
// its own. A test clears it before each round of calls it wants to count.
std::vector<Box> Boxes;
void CaptureBox(const std::string& text, const std::string& caption) { Boxes.push_back({text, caption}); }

// The catalogues compiled in this build; the program finds them beside itself.
const std::string LocaleDir = MIGOTEK_LOCALE_DIR;

// Runs the program's start-up of the translations as under a user's locale
// of "C.UTF-8" with LANGUAGE set, which needs no generated locale; puts the
// C locale back afterwards, where every text is English.
class InLanguage : public WorldTest {
protected:
    // LC_ALL must go first, since it would override LC_MESSAGES, and gettext ignores LANGUAGE
    // while the locale is plain "C". The environment has to be set before StartTranslations, and
    // LoadTitleTexts comes last because it fills the title globals from the language then in
    // force. A test may call this repeatedly to switch languages.
    void Use(const char* language, const std::string& folder = LocaleDir) {
        unsetenv("LC_ALL");
        setenv("LC_MESSAGES", "C.UTF-8", 1);
        setenv("LANGUAGE", language, 1);
        StartTranslations(folder);
        LoadTitleTexts();
    }
    // The titles are globals that outlive the test, so they are reloaded here, after setlocale;
    // reloading them earlier would leave this test's language in them for the next one.
    void TearDown() override {
        unsetenv("LANGUAGE");
        unsetenv("LC_MESSAGES");
        std::setlocale(LC_MESSAGES, "C");
        LoadTitleTexts();
        MessageBoxHook = saved_;
        WorldTest::TearDown();
    }

private:
    // Read when the fixture is constructed, which googletest does anew for each test, so it holds
    // the hook from before the test body replaced it. TearDown can therefore restore it even in
    // tests that never touch the hook.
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

// Getting the line's own half size back from TitleHalfSize means that the text was not shrunk to
// fit.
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
            // A text's Id is its English wording, so an untranslated line must equal its own Id in
            // font bytes.
            EXPECT_EQ(TitleTexts[i], Font(TitleLines[i].Text.Id)) << language << ", line " << i;
            EXPECT_EQ(TitleHalfSize(TitleLines[i].HalfSize, TitleTexts[i].size()), TitleLines[i].HalfSize)
                << "the English line " << i << " fits";
        }
    }
    // A list of languages takes the first that has a catalogue.
    Use("de:pl");
    EXPECT_EQ(TitleTexts[3], PolishTitle[3]);
}

TEST_F(InLanguage, TheNoticeOfRefusedKeysIsTranslatedAndFitsAtItsSize) {
    Use("en");
    // A copy, because the next Use overwrites KeysNoticeText.
    const std::string english = KeysNoticeText;
    EXPECT_EQ(english, Font(KeysNotice.Text.Id));
    Use("pl");
    EXPECT_NE(KeysNoticeText, english);
    for (const std::string& text : {english, KeysNoticeText})
        EXPECT_EQ(TitleHalfSize(KeysNotice.HalfSize, text.size()), KeysNotice.HalfSize) << text;
}

TEST_F(InLanguage, PictureReaderSpeaksPolishUnderPolishAndEnglishElsewhere) {
    const fs::path missing = fs::temp_directory_path() / "migotek-no-such-picture.tga";
    // The process ID keeps test programs running at the same time from writing each other's files.
    const std::string own = std::to_string(getpid());
    const fs::path typeThree = fs::temp_directory_path() / ("migotek-type3-" + own + ".tga");
    // A run-length picture of 2 x 1 cut off inside its first run's pixel.
    const fs::path cutShort = fs::temp_directory_path() / ("migotek-short-" + own + ".tga");
    // The stream closes when the lambda returns, so the bytes are on disk before LoadTga opens the
    // file.
    auto write = [](const fs::path& file, std::initializer_list<char> bytes) {
        std::ofstream f(file, std::ios::binary);
        for (char b : bytes) f.put(b);
    };
    // Byte 2 is the type, 3; bytes 12 to 15 give 1 x 1 and byte 16 gives 24 bits. No pixels
    // follow, as the type is refused before any are read.
    write(typeThree, {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0});
    // Packet byte 0x81 announces a run of 0x81 - 0x80 + 1 = 2 pixels, but only one of the pixel's
    // three bytes follows.
    write(cutShort, {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, char(0x81), 7});
    struct Case {
        const char* language;
        std::string missingText, typeText, typeCaption, shortText;
    };
    const Case cases[] = {
        // The open failure keeps the program's original Polish words.
        {"pl", "Nie mozna otworzyc tekstury! " + missing.string(), "Plik TGA musi być typu 2 lub 10\r\nJest=3",
         "Błędny obraz", "Nie udało się odczytać pliku"},
        {"de", "Cannot open the texture! " + missing.string(), "TGA file be type 2 or type 10\r\nFound=3",
         "Invalid Image", "Could not read from file"},
    };
    for (const Case& c : cases) {
        Use(c.language);
        Boxes.clear();
        MessageBoxHook = CaptureBox;
        TgaImage image;
        EXPECT_FALSE(LoadTga(image, missing.string()));
        EXPECT_FALSE(LoadTga(image, typeThree.string()));
        EXPECT_FALSE(LoadTga(image, cutShort.string()));
        // The checks below index Boxes in the order of the three calls, so a missing box has to
        // end the test here.
        ASSERT_EQ(Boxes.size(), 3u) << c.language;
        EXPECT_EQ(Boxes[0].text, c.missingText);
        EXPECT_EQ(Boxes[0].caption, "ERROR");
        EXPECT_EQ(Boxes[1].text, c.typeText);
        EXPECT_EQ(Boxes[1].caption, c.typeCaption);
        EXPECT_EQ(Boxes[2].text, c.shortText);
        EXPECT_EQ(Boxes[2].caption, "ERROR");
    }
    fs::remove(typeThree);
    fs::remove(cutShort);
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
    // Only the last four cases differ between the languages; the first five read the same with or
    // without a catalogue.
    Use("pl");
    for (const Case& c : cases) EXPECT_STREQ(Tr(c.id), c.polish);
    Use("de");
    for (const Case& c : cases) EXPECT_STREQ(Tr(c.id), c.id);
}

// Writes a catalogue as msgfmt does, without its hash table: the texts
// sorted by their keys, the header first.
void WriteCatalogue(const fs::path& file, std::vector<std::pair<std::string, std::string>> texts) {
    // The empty key marks the header entry and sorts before every other key. Its charset tells
    // gettext that the translations are UTF-8.
    texts.emplace_back("", "Content-Type: text/plain; charset=UTF-8\n");
    // With no hash table, gettext finds a key by binary search, which needs sorted keys.
    std::sort(texts.begin(), texts.end());
    const uint32_t n = uint32_t(texts.size());
    // Seven words make the 28-byte header: magic, revision, count, the offsets of the two tables,
    // then an empty hash table. Each table takes 8 bytes a text, so the second starts at 28 + 8n.
    std::vector<uint32_t> words = {0x950412de, 0, n, 28, 28 + 8 * n, 0, 0};
    std::string strings;
    // The strings start behind both tables: with two texts and the header entry, n is 3 and they
    // begin at 28 + 48 = 76.
    uint32_t at = 28 + 16 * n;
    std::vector<uint32_t> tables[2];  // the keys', then the translations' lengths and offsets
    for (int column = 0; column < 2; ++column)
        for (const auto& [key, value] : texts) {
            const std::string& t = column == 0 ? key : value;
            // The stored length leaves out the closing zero byte, while the offset below steps
            // over it.
            tables[column].push_back(uint32_t(t.size()));
            tables[column].push_back(at);
            strings += t + '\0';
            at += uint32_t(t.size()) + 1;
        }
    for (const std::vector<uint32_t>& table : tables) words.insert(words.end(), table.begin(), table.end());
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Words go out lowest byte first whatever the machine's own order; readers recognise the order
    // from the magic.
    for (uint32_t w : words)
        for (int k = 0; k < 4; ++k) out.put(char((w >> (8 * k)) & 0xFF));
    out << strings;
}

TEST_F(InLanguage, ATitleLineTheFontCannotDrawIsShownInEnglishAndSaidSo) {
    // A catalogue made elsewhere, never checked against the font.
    const fs::path folder = fs::temp_directory_path() / ("migotek-locale-" + std::to_string(getpid()));
    const std::string exitLine = TitleLines[3].Text.Id, nameLine = TitleLines[0].Text.Id;
    // The byte \004 separates context from Id in a stored key, as gettext expects. The ß makes the
    // first text undrawable, while the second can be drawn.
    WriteCatalogue(folder / "xx" / "LC_MESSAGES" / "migotek.mo",
                   {{"title\004" + exitLine, "PROGRAMM SCHLIEßEN: ALT+F4"}, {"title\004" + nameLine, "MIGOTEK!"}});
    std::vector<TCatalogueEntry> entries;
    std::string why;
    ASSERT_TRUE(ReadCatalogue((folder / "xx" / "LC_MESSAGES" / "migotek.mo").string(), entries, why)) << why;
    // Three texts were written; the header is not returned as an entry.
    ASSERT_EQ(entries.size(), 2u);

    // Capturing starts before Use, because the complaint is printed while the titles load.
    testing::internal::CaptureStderr();
    Use("xx", folder.string());
    const std::string said = testing::internal::GetCapturedStderr();
    fs::remove_all(folder);
    // One refused line does not cost the others their translation.
    EXPECT_EQ(TitleTexts[0], "MIGOTEK!");
    EXPECT_EQ(TitleTexts[3], Font(exitLine));
    EXPECT_NE(said.find(exitLine), std::string::npos) << said;
    EXPECT_NE(said.find("ß (U+00DF)"), std::string::npos) << said;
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
        std::vector<TTitleLine> lines(TitleLines.begin(), TitleLines.end());
        lines.push_back(KeysNotice);
        for (const TTitleLine& line : lines) {
            bool found = false;
            for (const TCatalogueEntry& e : entries)
                if (e.Context == line.Text.Context && e.Id == line.Text.Id) {
                    found = true;
                    // Exactly one translation means no plural forms, and makes index 0 valid
                    // below.
                    ASSERT_EQ(e.Translations.size(), 1u);
                    std::string bytes, refused;
                    EXPECT_TRUE(ToFontCharset(e.Translations[0], bytes, refused)) << mo << ": " << refused;
                }
            EXPECT_TRUE(found) << mo << " lacks " << line.Text.Id;
        }
    }
    // Without this, an empty locale folder would pass with nothing checked.
    EXPECT_GE(catalogues, 1u) << "no catalogue built in " << LocaleDir;
}

using TitleSize = WorldTest;

TEST_F(TitleSize, ALineIsDrawnSmallerOnlyWhereItWouldNotFit) {
    // The expected sizes below hold only for this width.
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
    // A character is twice the half size wide: 65 at size 6 take 65 x 12 = 780 and just fit, while
    // 66 would take 792 and shrink to 780 / 132. Length 0 keeps its size.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TitleHalfSize(c.halfSize, c.length), c.expected) << c.halfSize << " x " << c.length;
}

}  // namespace
