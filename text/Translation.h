#pragma once
// The program's texts in the user's language, through gettext (domain
// "migotek"). Every text is written in English where it is defined and looked
// up where it is shown; a language without a catalogue, and every text before
// StartTranslations, stays English.
#include <initializer_list>
#include <string>
#include <string_view>

// A text that a table defines away from where it is shown, with the context
// that tells its translators where it appears.
struct TMessage {
    const char* Context;
    const char* Id;
};

// Marks a text for extraction where a table defines it; Tr translates it.
constexpr TMessage MessageIn(const char* context, const char* id) { return {context, id}; }

// The context of the title screen's lines: they are drawn with the bitmap
// font, so their translations may hold only what it can draw.
inline constexpr std::string_view TitleContext = "title";

// Follows the user's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) for the
// messages only, and reads the catalogues from folder (folder/LANG/LC_MESSAGES).
// Where none of those variables names a language, gettext takes the locale's
// own; the program's own reader (a system without gettext) takes
// systemLanguage, the system's, named as "pl_PL".
void StartTranslations(const std::string& folder, const std::string& systemLanguage = "");

// The translation of a catalogue's key, or key itself (the same pointer)
// when there is none. Each system's lookup defines it.
const char* LookUpText(const char* key);

// UTF-8, valid until the program ends.
const char* Tr(const char* id);
const char* Tr(TMessage message);

// pattern with each "%s" replaced by the next argument, in order: texts and
// their translations keep their arguments where the language wants them.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);

// Where the catalogues lie: locale/ beside the executable (a build folder),
// else the installed locale folder. exeDir ends with a slash.
std::string CatalogueFolder(const std::string& exeDir);
