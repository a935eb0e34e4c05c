// The text layer alone: the title font's character set, filling in a
// message's arguments, and reading a compiled catalogue that cannot be trusted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <iterator>
#include <string>
#include <vector>

#include "text/Catalogue.h"
#include "text/FontCharset.h"
#include "text/Translation.h"

namespace {
namespace fs = std::filesystem;

// EXPECT rather than ASSERT, since a function returning a value can't use ASSERT; on a refusal the
// test fails but goes on with whatever is in out.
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
    // The space is left out: it converts, but as it is missing from this list the loop below
    // passes only if GlyphCells gives it a negative value.
    for (const char* s : {"ĄĆĘŁŃÓŚŹŻąćęłńóśźż", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
                          "0123456789.:,?!-/@+=()[]\\';`"})
        all += Font(s);
    // An int counter, because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int b = 0; b < 256; ++b)
        if (GlyphCells(uint8_t(b)) >= 0) {
            EXPECT_NE(all.find(char(b)), std::string::npos) << "byte " << b;
        }
    // The other direction: no character converts to a byte without a glyph. The cast turns a
    // possibly negative char such as \xA5 into 165.
    for (char b : all) EXPECT_GE(GlyphCells(uint8_t(b)), 0);
}

TEST(FontCharset, RefusesWhatTheFontCannotDrawAndNamesIt) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string refused;
    };
    // Only the first offender is named: a valid character as itself with its code point, a
    // malformed sequence as its first byte alone. \xED\xA0\x80 would decode to U+D800, and
    // \xF4\x90\x80\x80 to U+110000, one past the last code point.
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
    // A placeholder with no argument left stays as written; below, a surplus argument is dropped,
    // and %d takes none, so x goes to the %s after it.
    EXPECT_EQ(Fill("%s and %s", {"one"}), "one and %s");
    EXPECT_EQ(Fill("100%", {"x"}), "100%");
    EXPECT_EQ(Fill("%d %s", {"x"}), "%d x");
}

// A catalogue this build compiled.
const std::string LocaleDir = MIGOTEK_LOCALE_DIR;

TEST(Catalogue, RefusesAFileThatIsNoCatalogueOrPointsOutsideItself) {
    const fs::path pl = fs::path(LocaleDir) / "pl" / "LC_MESSAGES" / "migotek.mo";
    std::ifstream in(pl, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header of a .mo file is seven 32-bit words, 28 bytes. A file that failed to open reads
    // as empty and stops here, before the indexing below.
    ASSERT_GT(good.size(), 28u);
    // Patches a copy, lowest byte first, so each case carries a single damaged word.
    auto withWord = [&](size_t at, uint32_t value) {
        std::string s = good;
        for (int k = 0; k < 4; ++k) s[at + k] = char((value >> (8 * k)) & 0xFF);
        return s;
    };
    // The word at 12 is the offset of the table of original strings. Its entries are a length,
    // then an offset, so originals addresses the first string's length and originals + 4 its
    // offset.
    uint32_t originals = 0;
    for (int k = 0; k < 4; ++k) originals |= uint32_t(uint8_t(good[12 + k])) << (8 * k);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The length 0xFFFFFFF0 also tests overflow: added in 32 bits to an offset of 16 it gives 0,
    // which would pass a plain bounds check.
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
    const fs::path file = fs::temp_directory_path() / ("migotek-bad-" + std::to_string(std::random_device{}()) + ".mo");
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before ReadCatalogue opens it; opening truncates what the previous case wrote.
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::vector<TCatalogueEntry> entries;
        std::string why;
        EXPECT_FALSE(ReadCatalogue(file.string(), entries, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        // Holds even where the damage is met late: entries read before it must not be handed back.
        EXPECT_TRUE(entries.empty()) << c.name;
    }
    fs::remove(file);
}

}  // namespace
