#pragma once
// The keys the program knows, by the character each one types, and how the
// keys of the user's own layout are told apart from those of the US layout
// that the codes are named after.
#include <array>
#include <cstdint>
#include <span>

// Codes are PC set-1 scan codes (0x1E is A, 0x02 is 1, 0x0B is 0).
struct TKeyRow {
    uint16_t Code;
    uint8_t Character;  // Windows-1250
    bool NeedsAltGr;
    bool NeedsShift;
};

// The space bar; A..Z; 0..9 on the main row; the nine Polish letters with
// AltGr; then . , - ! : ; ( ) ' [ ].
extern const std::array<TKeyRow, 57> KeyTable;

// One physical key as the platform sees it: the code of its place on the
// board, and the character it types without modifiers on the user's layout
// (Unicode; 0 when it types none, as Enter, the arrows and the keypad do).
struct TLayoutKey {
    int32_t Place;
    char32_t Types;
};

// For each place code, the code under which the key is reported (0: never).
using TKeyMap = std::array<uint8_t, 256>;

// A key that types a character of a plain (no AltGr, no Shift) row of
// KeyTable is reported under that row's code, wherever it lies: on AZERTY
// the key that types "a" counts as A. The main-row digit keys keep their
// places, as they are digits on every layout even where they need Shift.
// A key that types something no plain row knows reports nothing, so that
// its US place is not taken for another letter; but a letter that no key of
// the layout types (a non-Latin layout) falls back to its US place. Keys
// that type nothing, and places not listed, keep their codes.
TKeyMap MapLayout(std::span<const TLayoutKey> keys);
