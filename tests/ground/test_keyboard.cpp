// The keyboard side: the key table, the mapping of the user's layout onto it,
// and the per-tick key edges of the input source.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/InputSource.h"
#include "core/KeyTable.h"

namespace {

// Place codes of the four rows of a PC board, left to right, as far as the
// rows below need them.
constexpr int32_t DigitRow[] = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D};
constexpr int32_t TopRow[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B};
constexpr int32_t HomeRow[] = {0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2B};
constexpr int32_t BottomRow[] = {0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35};

// A layout from what the keys of each row type unmodified, plus the space
// bar and the keypad digits, which type nothing.
std::vector<TLayoutKey> Layout(std::u32string_view digits, std::u32string_view top, std::u32string_view home,
                               std::u32string_view bottom) {
    std::vector<TLayoutKey> keys;
    auto row = [&](const int32_t* places, std::u32string_view typed) {
        for (size_t i = 0; i < typed.size(); ++i) keys.push_back({places[i], typed[i]});
    };
    row(DigitRow, digits);
    row(TopRow, top);
    row(HomeRow, home);
    row(BottomRow, bottom);
    keys.push_back({0x39, U' '});
    for (int32_t kp : {0x47, 0x48, 0x49, 0x4B, 0x4C, 0x4D, 0x4F, 0x50, 0x51, 0x52}) keys.push_back({kp, 0});
    keys.push_back({0x1C, 0});  // Enter
    return keys;
}

int32_t CodeOf(char c) {
    for (const TKeyRow& row : KeyTable)
        if (!row.NeedsAltGr && !row.NeedsShift && row.Character == static_cast<uint8_t>(c)) return row.Code;
    return -1;
}

TEST(KeyTableTest, RowsInOrderWithTheirModifiers) {
    ASSERT_EQ(KeyTable.size(), 57u);
    EXPECT_EQ(KeyTable[0].Code, 0x39);
    EXPECT_EQ(KeyTable[0].Character, ' ');
    for (int i = 0; i < 26; ++i) EXPECT_EQ(KeyTable[size_t(1 + i)].Character, 'A' + i);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(KeyTable[size_t(27 + i)].Character, '0' + i);
    EXPECT_EQ(CodeOf('A'), 0x1E);
    EXPECT_EQ(CodeOf('Q'), 0x10);
    EXPECT_EQ(CodeOf('M'), 0x32);
    EXPECT_EQ(CodeOf('Z'), 0x2C);
    EXPECT_EQ(CodeOf('0'), 0x0B);
    EXPECT_EQ(CodeOf('1'), 0x02);
    EXPECT_EQ(CodeOf('9'), 0x0A);
    // The Polish letters need AltGr on A, C, E, L, N, O, S, X, Z.
    const uint8_t polish[] = {165, 198, 202, 163, 209, 211, 140, 143, 175};
    const char base[] = {'A', 'C', 'E', 'L', 'N', 'O', 'S', 'X', 'Z'};
    for (int i = 0; i < 9; ++i) {
        const TKeyRow& row = KeyTable[size_t(37 + i)];
        EXPECT_EQ(row.Character, polish[i]);
        EXPECT_EQ(row.Code, CodeOf(base[i]));
        EXPECT_TRUE(row.NeedsAltGr);
        EXPECT_FALSE(row.NeedsShift);
    }
    const std::string rest = ".,-!:;()'[]";
    const std::string shifted = "!:()";
    for (size_t i = 0; i < rest.size(); ++i) {
        const TKeyRow& row = KeyTable[46 + i];
        EXPECT_EQ(row.Character, static_cast<uint8_t>(rest[i]));
        EXPECT_FALSE(row.NeedsAltGr);
        EXPECT_EQ(row.NeedsShift, shifted.find(rest[i]) != std::string::npos) << rest[i];
    }
    EXPECT_EQ(KeyTable[49].Code, 0x02);  // "!" is Shift+1
    EXPECT_EQ(KeyTable[50].Code, KeyTable[51].Code);  // ":" is Shift+";"
}

TEST(KeyLayoutTest, EachKeyCountsAsTheCharacterItTypes) {
    const auto us = Layout(U"1234567890-=", U"qwertyuiop[]", U"asdfghjkl;'\\", U"zxcvbnm,./");
    const auto azerty = Layout(U"&é\"'(-è_çà)=", U"azertyuiop^$", U"qsdfghjklmù*", U"wxcvbn,;:!");
    const auto qwertz = Layout(U"1234567890ß´", U"qwertzuiopü+", U"asdfghjklöä#", U"yxcvbnm,.-");
    const auto dvorak = Layout(U"1234567890[]", U"',.pyfgcrl/=", U"aoeuidhtns-\\", U";qjkxbmwvz");
    const auto russian = Layout(U"1234567890-=", U"йцукенгшщзхъ", U"фывапролджэ\\", U"ячсмитьбю.");
    struct Case {
        const char* layout;
        const std::vector<TLayoutKey>& keys;
        int32_t place;
        int32_t want;  // the code reported, 0 for none
    };
    const Case cases[] = {
        {"us", us, 0x1E, CodeOf('A')},
        {"us", us, 0x10, CodeOf('Q')},
        {"us", us, 0x02, CodeOf('1')},
        {"us", us, 0x0B, CodeOf('0')},
        {"us", us, 0x4F, 0x4F},  // keypad 1 is no digit key
        {"us", us, 0x39, 0x39},
        {"us", us, 0x1C, 0x1C},  // types nothing: keeps its code
        {"azerty", azerty, 0x10, CodeOf('A')},  // the key printed A
        {"azerty", azerty, 0x1E, CodeOf('Q')},
        {"azerty", azerty, 0x11, CodeOf('Z')},
        {"azerty", azerty, 0x2C, CodeOf('W')},
        {"azerty", azerty, 0x27, CodeOf('M')},
        {"azerty", azerty, 0x32, CodeOf(',')},   // US M place types ","
        {"azerty", azerty, 0x02, CodeOf('1')},   // "&" unshifted, 1 with Shift
        {"azerty", azerty, 0x0B, CodeOf('0')},
        {"azerty", azerty, 0x28, 0},             // "ù": no row
        {"azerty", azerty, 0x4F, 0x4F},
        {"qwertz", qwertz, 0x15, CodeOf('Z')},
        {"qwertz", qwertz, 0x2C, CodeOf('Y')},
        {"qwertz", qwertz, 0x27, 0},             // "ö"
        {"qwertz", qwertz, 0x35, CodeOf('-')},
        {"dvorak", dvorak, 0x24, CodeOf('H')},
        {"dvorak", dvorak, 0x1F, CodeOf('O')},
        {"dvorak", dvorak, 0x2C, CodeOf(';')},
        // No key types a Latin letter: the letters fall back to their US
        // places, the rest keep what they type.
        {"russian", russian, 0x1E, CodeOf('A')},
        {"russian", russian, 0x2C, CodeOf('Z')},
        {"russian", russian, 0x34, 0},  // "ю" at the place of "."
        {"russian", russian, 0x35, CodeOf('.')},
        {"russian", russian, 0x1A, 0},  // "х" at the place of "[", which has a row
    };
    for (const Case& c : cases) {
        const TKeyMap map = MapLayout(c.keys);
        EXPECT_EQ(map[size_t(c.place)], c.want) << c.layout << " place " << std::hex << c.place;
    }
}

TEST(KeyLayoutTest, EveryLetterAndDigitIsReachableOnEachLayout) {
    const std::vector<std::vector<TLayoutKey>> layouts = {
        Layout(U"1234567890-=", U"qwertyuiop[]", U"asdfghjkl;'\\", U"zxcvbnm,./"),
        Layout(U"&é\"'(-è_çà)=", U"azertyuiop^$", U"qsdfghjklmù*", U"wxcvbn,;:!"),
        Layout(U"1234567890ß´", U"qwertzuiopü+", U"asdfghjklöä#", U"yxcvbnm,.-"),
        Layout(U"1234567890-=", U"йцукенгшщзхъ", U"фывапролджэ\\", U"ячсмитьбю."),
    };
    for (size_t l = 0; l < layouts.size(); ++l) {
        const TKeyMap map = MapLayout(layouts[l]);
        for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
            int keys = 0;
            for (const TLayoutKey& k : layouts[l]) keys += map[size_t(k.Place)] == CodeOf(c);
            EXPECT_EQ(keys, 1) << "layout " << l << " character " << c;
        }
    }
}

TEST(KeyLayoutTest, PlacesNotListedKeepTheirCodes) {
    const TKeyMap map = MapLayout({});
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(map[i], i);
    // Nonsense from the platform is skipped.
    const TLayoutKey odd[] = {{-1, U'a'}, {0, U'a'}, {300, U'a'}};
    EXPECT_EQ(MapLayout(odd), map);
}

// Key edges of the scripted source, which stands for the platform's.
TEST(KeyEdgesTest, APressCountsOnceWhetherHeldOrTappedBetweenTwoReads) {
    ScriptedInput in;
    constexpr int A = 0x1E;
    struct Step {
        std::vector<bool> events;  // the key's events before this read, down or up
        bool want;
    };
    const Step steps[] = {
        {{}, false},
        {{true}, true},                    // pressed
        {{}, false},                       // held: no more edges
        {{true}, false},                   // a repeat of a held key
        {{false}, false},                  // released
        {{true, false}, true},             // tapped between two reads
        {{}, false},
        {{true, false, true, false}, true},  // two taps in one tick: one edge
        {{true}, true},
        {{false, true}, true},             // released and pressed again while held
        {{}, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        for (bool down : steps[i].events) in.Key(A, down);
        in.Update();
        EXPECT_EQ(in.KeyWentDown(A), steps[i].want) << "read " << i;
        EXPECT_FALSE(in.KeyWentDown(0x30)) << "read " << i;
    }
    EXPECT_FALSE(in.KeyWentDown(-1));
    EXPECT_FALSE(in.KeyWentDown(256));
}

}  // namespace
