#include "text/Translation.h"

#include <libintl.h>
#include <sys/stat.h>

#include <clocale>

#ifndef MIGOTEK_LOCALE_FROM_BIN
#define MIGOTEK_LOCALE_FROM_BIN "../share/locale"
#endif

namespace {
constexpr const char* Domain = "migotek";

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

void StartTranslations(const std::string& folder) {
    // Only the messages follow the locale: numbers in scripts and logs keep
    // their C form in every language.
    std::setlocale(LC_MESSAGES, "");
    bindtextdomain(Domain, folder.c_str());
    // Message boxes take UTF-8, and the title is converted from it.
    bind_textdomain_codeset(Domain, "UTF-8");
}

const char* Tr(const char* id) { return dgettext(Domain, id); }

const char* Tr(TMessage message) {
    // A catalogue keys a text with a context as context, EOT, text.
    const std::string key = std::string(message.Context) + '\004' + message.Id;
    const char* found = dgettext(Domain, key.c_str());
    return found == key.c_str() ? message.Id : found;
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string CatalogueFolder(const std::string& exeDir) {
    if (IsFolder(exeDir + "locale")) return exeDir + "locale";
    return exeDir + MIGOTEK_LOCALE_FROM_BIN;
}
