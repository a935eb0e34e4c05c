// The texts' lookup where the C library has no gettext (Windows): the
// program reads its catalogues itself.
#include <cstdlib>

#include "text/CatalogueTexts.h"
#include "text/Translation.h"

namespace {
TCatalogueTexts Texts;

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

void StartTranslations(const std::string& folder, const std::string& systemLanguage) {
    const TLocaleNames locale{Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
    Texts.Load(folder, "migotek", CatalogueLanguages(locale, systemLanguage));
}

const char* LookUpText(const char* key) {
    const char* found = Texts.Find(key);
    return found ? found : key;
}
