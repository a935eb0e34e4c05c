/*
 * Looks texts up through LookUpText, fills in their arguments and finds the catalogues' folder.
 */
#include "text/Translation.h"

#include <filesystem>
#include <system_error>

#include "text/Paths.h"

#ifndef MIGOTEK_LOCALE_FROM_BIN
#define MIGOTEK_LOCALE_FROM_BIN "../share/locale"
#endif

const char* Tr(const char* id) { return LookUpText(id); }

const char* Tr(TMessage message) {
    // A catalogue keys a text with a context as context, EOT, text.
    const std::string key = std::string(message.Context) + '\004' + message.Id;
    const char* found = LookUpText(key.c_str());
    // LookUpText hands back the same pointer when it finds nothing, so pointers are compared.
    // Returning found then would show the context and point into key, which dies here.
    return found == key.c_str() ? message.Id : found;
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Inserted arguments are not scanned again, and a "%s" beyond the last argument stays as
        // written.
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
    std::error_code error;
    // With the error code a failed check does not throw but counts as no folder.
    if (std::filesystem::is_directory(Utf8Path(exeDir + "locale"), error)) return exeDir + "locale";
    return exeDir + MIGOTEK_LOCALE_FROM_BIN;
}
