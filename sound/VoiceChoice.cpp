/*
 * Turns each locale name into a lower-case tag and looks it up among the voices, first whole, then
 * cut to its bare language. ChooseVoice gathers the names to try in order, and the first one
 * VoiceFor matches ends the search.
 */
#include "sound/VoiceChoice.h"

#include <algorithm>
#include <cctype>

namespace {
bool Has(const std::vector<std::string>& voices, const std::string& tag) {
    // An empty tag, as from the C locale or an empty LANGUAGE entry, matches nothing.
    return !tag.empty() && std::find(voices.begin(), voices.end(), tag) != voices.end();
}

// "pt_BR.UTF-8@euro" is "pt-br"; the C locale is no language.
std::string TagOf(const std::string& name) {
    std::string tag = name.substr(0, name.find_first_of(".@"));
    if (tag == "C" || tag == "POSIX") return "";
    for (char& c : tag) c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tag;
}

std::string VoiceFor(const std::string& name, const std::vector<std::string>& voices) {
    const std::string tag = TagOf(name);
    if (Has(voices, tag)) return tag;
    const std::string language = tag.substr(0, tag.find('-'));
    return Has(voices, language) ? language : "";
}
}  // namespace

std::string ChooseVoice(const TLocaleVariables& locale, const std::vector<std::string>& voices) {
    const std::string& name = !locale.All.empty() ? locale.All : !locale.Messages.empty() ? locale.Messages : locale.Lang;
    std::vector<std::string> wanted;
    // As gettext: LANGUAGE counts under every locale but the plain C one
    // (C.UTF-8 included).
    const bool plainC = name.empty() || name == "C" || name == "POSIX";
    if (!plainC && !locale.Language.empty()) {
        for (size_t start = 0; start <= locale.Language.size();) {
            // Without the min, npos + 1 would wrap to 0 and the loop never end. For "pl:en" start
            // goes 0, 3, 6, and 6 is past the size of 5.
            const size_t end = std::min(locale.Language.find(':', start), locale.Language.size());
            wanted.push_back(locale.Language.substr(start, end - start));
            start = end + 1;
        }
    } else {
        // A plain C name yields an empty tag, so the search falls through to English.
        wanted.push_back(name);
    }
    for (const std::string& w : wanted)
        if (std::string voice = VoiceFor(w, voices); !voice.empty()) return voice;
    return Has(voices, "en") ? "en" : "";
}
