/*
 * Translates a user's keyboard layout into the key codes the program knows. MapLayout starts with
 * every place keeping its own code, then looks up what each listed key types through PlainRowFor
 * and redirects or silences its place. The last pass over KeyTable must follow the whole list,
 * because it restores letters that no key turned out to type.
 */
#include "core/KeyTable.h"

namespace {
constexpr TKeyRow Plain(uint16_t code, char c) { return {code, static_cast<uint8_t>(c), false, false}; }
constexpr TKeyRow AltGr(uint16_t code, uint8_t c) { return {code, c, true, false}; }
constexpr TKeyRow Shift(uint16_t code, char c) { return {code, static_cast<uint8_t>(c), false, true}; }

constexpr int32_t FirstDigitKey = 0x02;  // 1
constexpr int32_t LastDigitKey = 0x0B;   // 0
}

const std::array<TKeyRow, 57> KeyTable = {{
    Plain(0x39, ' '),
    Plain(0x1E, 'A'), Plain(0x30, 'B'), Plain(0x2E, 'C'), Plain(0x20, 'D'), Plain(0x12, 'E'),
    Plain(0x21, 'F'), Plain(0x22, 'G'), Plain(0x23, 'H'), Plain(0x17, 'I'), Plain(0x24, 'J'),
    Plain(0x25, 'K'), Plain(0x26, 'L'), Plain(0x32, 'M'), Plain(0x31, 'N'), Plain(0x18, 'O'),
    Plain(0x19, 'P'), Plain(0x10, 'Q'), Plain(0x13, 'R'), Plain(0x1F, 'S'), Plain(0x14, 'T'),
    Plain(0x16, 'U'), Plain(0x2F, 'V'), Plain(0x11, 'W'), Plain(0x2D, 'X'), Plain(0x15, 'Y'),
    Plain(0x2C, 'Z'),
    Plain(0x0B, '0'), Plain(0x02, '1'), Plain(0x03, '2'), Plain(0x04, '3'), Plain(0x05, '4'),
    Plain(0x06, '5'), Plain(0x07, '6'), Plain(0x08, '7'), Plain(0x09, '8'), Plain(0x0A, '9'),
    // Windows-1250: Ą Ć Ę Ł Ń Ó Ś Ź Ż.
    AltGr(0x1E, 165), AltGr(0x2E, 198), AltGr(0x12, 202), AltGr(0x26, 163), AltGr(0x31, 209),
    AltGr(0x18, 211), AltGr(0x1F, 140), AltGr(0x2D, 143), AltGr(0x2C, 175),
    Plain(0x34, '.'), Plain(0x33, ','), Plain(0x0C, '-'), Shift(0x02, '!'), Shift(0x27, ':'),
    Plain(0x27, ';'), Shift(0x0A, '('), Shift(0x0B, ')'), Plain(0x28, '\''), Plain(0x1A, '['),
    Plain(0x1B, ']'),
}};

namespace {
bool IsMainRowDigitKey(int32_t place) { return place >= FirstDigitKey && place <= LastDigitKey; }

// The plain row for a typed character, or null. Lower-case letters type
// their capitals.
const TKeyRow* PlainRowFor(char32_t typed) {
    if (typed >= U'a' && typed <= U'z') typed = typed - U'a' + U'A';
    // Only ASCII numbers mean the same in Unicode and in the table's Windows-1250, so higher ones
    // are refused before comparing.
    if (typed == 0 || typed > 0x7F) return nullptr;
    for (const TKeyRow& row : KeyTable)
        if (!row.NeedsAltGr && !row.NeedsShift && row.Character == typed) return &row;
    return nullptr;
}
}

TKeyMap MapLayout(std::span<const TLayoutKey> keys) {
    TKeyMap map{};
    for (int32_t code = 0; code < 256; ++code) map[static_cast<size_t>(code)] = static_cast<uint8_t>(code);

    std::array<bool, 256> typedSomewhere{};
    // Indexed by place, while typedSomewhere goes by the code reported; the last pass reads both
    // at a letter's US place.
    std::array<bool, 256> typesUnknown{};
    for (const TLayoutKey& key : keys) {
        if (key.Place <= 0 || key.Place > 255 || key.Types == 0) continue;
        const size_t place = static_cast<size_t>(key.Place);
        if (IsMainRowDigitKey(key.Place)) {
            typedSomewhere[place] = true;
            continue;
        }
        if (const TKeyRow* row = PlainRowFor(key.Types)) {
            // On AZERTY place 0x10 types 'a', folded to 'A', so map[0x10] becomes 0x1E and A
            // counts as typed.
            map[place] = static_cast<uint8_t>(row->Code);
            typedSomewhere[row->Code] = true;
        } else {
            map[place] = 0;
            typesUnknown[place] = true;
        }
    }
    // On a Cyrillic layout place 0x1E types no known character and was set to 0; no key types A,
    // so it gets 0x1E back. A place that types a known character keeps that mapping, even if its
    // US letter is typed nowhere.
    for (const TKeyRow& row : KeyTable) {
        const bool letter = row.Character >= 'A' && row.Character <= 'Z';
        if (letter && !row.NeedsAltGr && !row.NeedsShift && !typedSomewhere[row.Code] &&
            typesUnknown[row.Code])
            map[row.Code] = static_cast<uint8_t>(row.Code);
    }
    return map;
}
