#pragma once
// Which language the letters' names are spoken in: the one the texts follow,
// read from the locale variables as gettext reads them, among the languages
// the synthesizer has a voice for.
#include <string>
#include <vector>

// The variables as the environment holds them; null or empty when unset.
struct TLocaleVariables {
    std::string Language, All, Messages, Lang;
};

// A language tag of `voices` (lower case, like "pl", "en-us", "pt-br"): the
// first of LANGUAGE's list that has a voice (LANGUAGE counts only under a
// locale other than C, as for the texts), else the locale's own (LC_ALL,
// LC_MESSAGES, LANG, the first set); a tag with its country is preferred to
// the bare language. English where none has one; "" when English has none
// either: the names are then not spoken.
std::string ChooseVoice(const TLocaleVariables& locale, const std::vector<std::string>& voices);
