// The languages the game speaks: each is a section of language.ini, named in config.ini's
// "LANGUAGE"/"Name". The choice on a first start follows the desktop's locale; the options
// screen steps through the table; a name the table does not know falls back to English.
#pragma once

#include <string>
#include <vector>

struct GameLanguage {
    const char* section;      // the section of language.ini, as config.ini keeps it
    const char* localeCode;   // the ISO 639-1 code of the desktop's locale names
};

// In the options screen's order; English first.
const std::vector<GameLanguage>& GameLanguages();
// The language used when nothing else is known.
const GameLanguage& DefaultLanguage();

// The language of the desktop's locale variables, read in POSIX order: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty decides ("de_DE.UTF-8" German, "fr_CA" French,
// "C", "POSIX" or any other English). Null means unset.
const GameLanguage& LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);
// The table's entry of a name, letter case ignored (ini section names are); null when unknown.
const GameLanguage* FindLanguage(const std::string& name);
// The language after name in the table, wrapping around; the first for an unknown name.
const GameLanguage& NextLanguage(const std::string& name);
