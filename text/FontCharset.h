#pragma once
// The bitmap font's character set. The font sheet holds digits, one set of
// capitals (small letters are drawn with them), the Polish letters and a few
// marks; text for it is Windows-1250 bytes, one byte per character.
#include <cstdint>
#include <string>
#include <string_view>

// Font cell of a byte, or -1 when the byte has no glyph (a space has none
// and draws as a gap).
int32_t GlyphCells(uint8_t byte);

// Converts UTF-8 text to the font's bytes. Returns false when the text holds
// a character the font cannot draw, or is not UTF-8; refused then names the
// first such character (as UTF-8 with its code point, or the undecodable
// byte in hex).
bool ToFontCharset(std::string_view utf8, std::string& out, std::string& refused);
