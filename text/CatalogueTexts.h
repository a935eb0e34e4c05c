#pragma once
// The program's own lookup of its texts in compiled catalogues, for systems
// without gettext: the language is chosen from the locale variables as
// gettext chooses it, else from the system's own language.
#include <map>
#include <string>
#include <vector>

// The locale variables as the environment holds them; empty when unset.
struct TLocaleNames {
    std::string Language, All, Messages, Lang;
};

// The catalogue folders to try, best first ("pl_PL", "pl"): LANGUAGE's
// list, then the first of LC_ALL, LC_MESSAGES and LANG, else `system` (a
// name like "pl_PL"). Under the C locale none: the texts stay English, and
// LANGUAGE is then ignored, as gettext ignores it.
std::vector<std::string> CatalogueLanguages(const TLocaleNames& locale, const std::string& system);

class TCatalogueTexts {
public:
    // Reads folder/LANG/LC_MESSAGES/domain.mo for the first of `languages`
    // that has one. False when none could be read: every text stays English.
    bool Load(const std::string& folder, const std::string& domain, const std::vector<std::string>& languages);
    // The translation of a key (context, EOT, text, for a text with a
    // context), valid while this lives; null when there is none.
    const char* Find(const std::string& key) const;
    const std::string& Language() const { return language_; }

private:
    std::map<std::string, std::string> texts_;
    std::string language_;
};
