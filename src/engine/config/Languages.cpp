// The table of the game's languages and the rules that pick one.
#include "engine/config/Languages.h"

#include <strings.h>

namespace {

const std::vector<GameLanguage> kLanguages = {
    {"ENGLISH", "en"},
    {"GERMAN", "de"},
    {"FRENCH", "fr"},
};

// The language part of a locale name: what comes before '_', '.' or '@' ("de" of "de_AT@euro").
std::string LocaleCode(const std::string& locale) {
    return locale.substr(0, locale.find_first_of("_.@"));
}

}  // namespace

const std::vector<GameLanguage>& GameLanguages() { return kLanguages; }

const GameLanguage& DefaultLanguage() { return kLanguages.front(); }

const GameLanguage& LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value == nullptr || *value == '\0') continue;
        const std::string code = LocaleCode(value);
        for (const GameLanguage& language : kLanguages) {
            if (strcasecmp(code.c_str(), language.localeCode) == 0) return language;
        }
        return DefaultLanguage();   // the first variable set decides, whatever it names
    }
    return DefaultLanguage();
}

const GameLanguage* FindLanguage(const std::string& name) {
    for (const GameLanguage& language : kLanguages) {
        if (strcasecmp(name.c_str(), language.section) == 0) return &language;
    }
    return nullptr;
}

const GameLanguage& NextLanguage(const std::string& name) {
    for (size_t i = 0; i < kLanguages.size(); ++i) {
        if (strcasecmp(name.c_str(), kLanguages[i].section) == 0) return kLanguages[(i + 1) % kLanguages.size()];
    }
    return DefaultLanguage();
}
