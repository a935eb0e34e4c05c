// The texts' lookup where the C library has gettext (Linux): it follows the
// locale as every other program of the desktop does.
#include <libintl.h>

#include <clocale>

#include "text/Translation.h"

namespace {
constexpr const char* Domain = "migotek";
}  // namespace

void StartTranslations(const std::string& folder, const std::string&) {
    // Only the messages follow the locale: numbers in scripts and logs keep
    // their C form in every language.
    std::setlocale(LC_MESSAGES, "");
    bindtextdomain(Domain, folder.c_str());
    // Message boxes take UTF-8, and the title is converted from it.
    bind_textdomain_codeset(Domain, "UTF-8");
}

const char* LookUpText(const char* key) { return dgettext(Domain, key); }
