/*
 * Picks the catalogue for the user's language and answers lookups from it. CatalogueLanguages
 * turns the locale variables into an ordered list of folder names, Load keeps the first catalogue
 * of that list which can be read, and Find searches what Load kept.
 */
#include "text/CatalogueTexts.h"

#include <algorithm>

#include "text/Catalogue.h"

namespace {
// "pl_PL.UTF-8@euro" names the folders "pl_PL" and "pl"; C and POSIX none.
void AddNames(const std::string& name, std::vector<std::string>& out) {
    const std::string bare = name.substr(0, name.find_first_of(".@"));
    if (bare.empty() || bare == "C" || bare == "POSIX") return;
    out.push_back(bare);
    const std::string language = bare.substr(0, bare.find_first_of("_-"));
    if (language != bare) out.push_back(language);
}
}  // namespace

std::vector<std::string> CatalogueLanguages(const TLocaleNames& locale, const std::string& system) {
    // An empty variable counts as unset, so the choice falls through to the next one.
    const std::string& named = !locale.All.empty()        ? locale.All
                               : !locale.Messages.empty() ? locale.Messages
                               : !locale.Lang.empty()     ? locale.Lang
                                                          : system;
    std::vector<std::string> own;
    AddNames(named, own);
    if (own.empty()) return {};
    std::vector<std::string> out;
    for (size_t from = 0; from <= locale.Language.size();) {
        // Without a further colon the end of the list stands in for it, and from then passes the
        // size and ends the loop: "de:pl" is cut at 2 and 5. Empty pieces add no names.
        const size_t colon = std::min(locale.Language.find(':', from), locale.Language.size());
        AddNames(locale.Language.substr(from, colon - from), out);
        from = colon + 1;
    }
    out.insert(out.end(), own.begin(), own.end());
    return out;
}

bool TCatalogueTexts::Load(const std::string& folder, const std::string& domain,
                           const std::vector<std::string>& languages) {
    for (const std::string& language : languages) {
        std::vector<TCatalogueEntry> entries;
        std::string why;
        if (!ReadCatalogue(folder + "/" + language + "/LC_MESSAGES/" + domain + ".mo", entries, why)) continue;
        // Cleared only once a catalogue was read: a Load that finds none leaves the earlier texts
        // and language in place.
        texts_.clear();
        for (const TCatalogueEntry& e : entries) {
            // An empty translation keeps the English, as gettext does.
            if (e.Translations.empty() || e.Translations[0].empty()) continue;
            // The key must be joined just as Tr joins it. Only the first plural form is kept.
            texts_[e.Context.empty() ? e.Id : e.Context + '\004' + e.Id] = e.Translations[0];
        }
        language_ = language;
        return true;
    }
    return false;
}

const char* TCatalogueTexts::Find(const std::string& key) const {
    const auto found = texts_.find(key);
    // Points into the map's own string, so it holds only until texts_ is cleared or destroyed.
    return found == texts_.end() ? nullptr : found->second.c_str();
}
