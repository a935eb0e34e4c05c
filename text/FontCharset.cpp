/*
 * Converts UTF-8 to the bitmap font's Windows-1250 bytes and maps those bytes to font cells.
 * ToFontCharset walks the text: Decode takes one character and FontByte finds its byte or refuses
 * it. GlyphCells decides which ASCII characters count as drawable, so a mark added there is
 * accepted in texts as well, while a letter above ASCII also needs a row in PolishLetters.
 */
#include "text/FontCharset.h"

#include <array>
#include <cstdio>

int32_t GlyphCells(uint8_t b) {
    if (b >= '0' && b <= '9') return b - '0';
    // Both cases share the cells 10 to 35: 'A' and 'a' give 10, 'Z' and 'z' give 35.
    if (b >= 'A' && b <= 'Z') return 10 + (b - 'A');
    if (b >= 'a' && b <= 'z') return 10 + (b - 'a');
    switch (b) {
        case '.': return 36;
        case ':': return 37;
        case ',': return 38;
        case '?': return 39;
        case '!': return 40;
        case 165: case 185: return 41;  // Ą ą
        case 198: case 230: return 42;  // Ć ć
        case 202: case 234: return 43;  // Ę ę
        case 163: case 179: return 44;  // Ł ł
        case 209: case 241: return 45;  // Ń ń
        case 211: case 243: return 46;  // Ó ó
        case 140: case 156: return 47;  // Ś ś
        case 143: case 159: return 48;  // Ź ź
        case 175: case 191: return 49;  // Ż ż
        case '-': return 50;
        case '/': return 51;
        case '@': return 52;
        case '+': return 53;
        case '=': return 54;
        case '(': return 55;
        case ')': return 56;
        case '[': return 57;
        case ']': return 58;
        case '\\': return 59;
        case '\'': return 60;
        case ';': return 61;
        case '`': return 62;
        default: return -1;
    }
}

namespace {
// FontByte returns this byte without asking GlyphCells, so each byte in the table needs a case
// there.
struct Letter {
    char32_t code;
    uint8_t byte;
};
// The letters above ASCII that the font draws, with their Windows-1250 bytes.
constexpr std::array<Letter, 18> PolishLetters = {{
    {U'Ą', 165}, {U'ą', 185}, {U'Ć', 198}, {U'ć', 230}, {U'Ę', 202}, {U'ę', 234},
    {U'Ł', 163}, {U'ł', 179}, {U'Ń', 209}, {U'ń', 241}, {U'Ó', 211}, {U'ó', 243},
    {U'Ś', 140}, {U'ś', 156}, {U'Ź', 143}, {U'ź', 159}, {U'Ż', 175}, {U'ż', 191},
}};

// Decodes the character at text[i] and advances i; false on anything that is
// not shortest-form UTF-8 of a scalar value.
bool Decode(std::string_view text, size_t& i, char32_t& code) {
    // The caller ensures i < text.size(). The high bits of the first byte give the sequence's
    // length, and least is the smallest code that needs that length.
    const uint8_t first = static_cast<uint8_t>(text[i]);
    size_t length;
    char32_t least;
    if (first < 0x80) {
        code = first;
        ++i;
        return true;
    } else if ((first & 0xE0) == 0xC0) {
        length = 2, code = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, code = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, code = first & 0x07, least = 0x10000;
    } else {
        // A continuation byte with no lead before it, or a byte from 0xF8 up.
        return false;
    }
    if (text.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = static_cast<uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) return false;
        // Each further byte adds six bits: Ą is C4 84, so 4 becomes 4 * 64 + 4 = 0x104.
        code = (code << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, such as C0 AF, whose 0x2F is below 0x80, and surrogates. On failure
    // i has not moved, though code may have changed.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
    return true;
}

int32_t FontByte(char32_t code) {
    // Space comes first because GlyphCells gives -1 for it, which would refuse every text with a
    // gap.
    if (code == U' ') return ' ';
    if (code < 0x80) return GlyphCells(uint8_t(code)) >= 0 ? int32_t(code) : -1;
    for (const Letter& l : PolishLetters)
        if (l.code == code) return l.byte;
    return -1;
}
}  // namespace

bool ToFontCharset(std::string_view utf8, std::string& out, std::string& refused) {
    out.clear();
    refused.clear();
    for (size_t i = 0; i < utf8.size();) {
        // Decode moves i past the character, so its start is kept for quoting it in refused.
        const size_t start = i;
        char32_t code = 0;
        if (!Decode(utf8, i, code)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(static_cast<uint8_t>(utf8[start])));
            refused = hex;
            return false;
        }
        const int32_t byte = FontByte(code);
        if (byte < 0) {
            // Room for the longest case, " (U+10FFFF)": 11 characters and the NUL.
            char name[16];
            std::snprintf(name, sizeof name, " (U+%04X)", unsigned(code));
            refused = std::string(utf8.substr(start, i - start)) + name;
            return false;
        }
        // On a later refusal out keeps the bytes converted so far, so callers go by the return
        // value.
        out += char(byte);
    }
    return true;
}
