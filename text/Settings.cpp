/*
 * Reads yes/no settings from the environment. YesNoSetting fetches the value, ParseYesNo sorts it
 * into yes, no or neither by comparing it with fixed words, and a value that is neither is
 * reported and replaced by the caller's default.
 */
#include "text/Settings.h"

#include <array>
#include <cstdlib>
#include <string>

#include "text/Translation.h"

namespace {
// Only value is folded to small letters, so word must already be in them: "YES" matches "yes", but
// no value would match a word "Yes".
bool SameWord(std::string_view value, std::string_view word) {
    if (value.size() != word.size()) return false;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // ASCII only: the words are English whatever the locale.
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != word[i]) return false;
    }
    return true;
}

bool OneOf(std::string_view value, const std::array<std::string_view, 4>& words) {
    for (std::string_view w : words)
        if (SameWord(value, w)) return true;
    return false;
}
}  // namespace

TYesNo ParseYesNo(std::string_view value) {
    if (OneOf(value, {"1", "true", "yes", "on"})) return TYesNo::Yes;
    if (value.empty() || OneOf(value, {"0", "false", "no", "off"})) return TYesNo::No;
    return TYesNo::Neither;
}

bool YesNoSetting(const char* name, bool unset, std::FILE* err) {
    const char* value = std::getenv(name);
    // Not set and set to nothing differ: the first gives the default, the second parses as no.
    if (!value) return unset;
    switch (ParseYesNo(value)) {
        case TYesNo::Yes: return true;
        case TYesNo::No: return false;
        case TYesNo::Neither: break;
    }
    std::fprintf(err, "migotek: %s\n",
                 Fill(Tr("%s='%s' is neither yes (1, true, yes, on) nor no (0, false, no, off): taken as unset"),
                      {name, value})
                     .c_str());
    return unset;
}
