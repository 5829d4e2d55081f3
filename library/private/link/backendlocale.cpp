/*
 * backendlocale.cpp: a UTF-8 character type for the back end, chosen from
 * the environment's locale settings without touching the program's locale
 * (newlocale builds a locale object of its own; setlocale is never called).
 */
#include "private/link/backendlocale.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <langinfo.h>
#include <locale.h>

namespace {

// The UTF-8 locale that every glibc system has.
const char* const UTF8_LOCALE = "C.UTF-8";

// The variables of the categories that setlocale(LC_ALL, "") reads, as the
// JVM calls it at start: a setting the system lacks in any of them leaves
// the JVM in the "C" locale, whose character set is ASCII.
const char* const CATEGORY_VARIABLES[] = {
    "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES",
    "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION",
};

std::string nameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// The value of the first entry of that name, as getenv finds it; "" when there is none.
std::string valueOf(const std::vector<std::string>& environment, const std::string& name) {
    for (const std::string& entry : environment) {
        if (nameOf(entry) == name && entry.size() > name.size()) return entry.substr(name.size() + 1);
    }
    return "";
}

bool isCategoryVariable(const std::string& name) {
    for (const char* variable : CATEGORY_VARIABLES) {
        if (name == variable) return true;
    }
    return false;
}

// The locale a category takes from the environment: LC_ALL, then the
// category's own variable, then LANG, then "C" (an empty value counts as none).
std::string localeOf(const std::vector<std::string>& environment, const char* variable) {
    for (const std::string& name : {std::string("LC_ALL"), std::string(variable), std::string("LANG")}) {
        std::string value = valueOf(environment, name);
        if (!value.empty()) return value;
    }
    return "C";
}

bool hasUtf8CharacterSet(locale_t loaded) {
    return std::strcmp(nl_langinfo_l(CODESET, loaded), "UTF-8") == 0;
}

// Whether the locale loads for every category; when it does and utf8 is
// given, that tells whether its character set is UTF-8.
bool installed(const std::string& locale, bool* utf8 = nullptr) {
    locale_t loaded = newlocale(LC_ALL_MASK, locale.c_str(), static_cast<locale_t>(0));
    if (loaded == static_cast<locale_t>(0)) return false;
    if (utf8 != nullptr) *utf8 = hasUtf8CharacterSet(loaded);
    freelocale(loaded);
    return true;
}

bool isUtf8(const std::string& locale) {
    locale_t loaded = newlocale(LC_CTYPE_MASK, locale.c_str(), static_cast<locale_t>(0));
    if (loaded == static_cast<locale_t>(0)) return false;
    bool utf8 = hasUtf8CharacterSet(loaded);
    freelocale(loaded);
    return utf8;
}

// True when the JVM would start with a UTF-8 character set as things are.
bool alreadyUtf8(const std::vector<std::string>& environment) {
    // Most often one locale serves every category: loading one reads all of
    // its files, so each name is loaded once, the character type's included.
    const std::string characterType = localeOf(environment, "LC_CTYPE");
    bool utf8 = false;
    std::vector<std::string> found;
    for (const char* variable : CATEGORY_VARIABLES) {
        std::string locale = localeOf(environment, variable);
        if (std::find(found.begin(), found.end(), locale) != found.end()) continue;
        if (!installed(locale, locale == characterType ? &utf8 : nullptr)) return false;
        found.push_back(locale);
    }
    return utf8;
}

// Whether a locale setting stays for the back end, with LC_ALL (allLocale) given or not.
bool keeps(const std::string& entry, const std::string& allLocale) {
    std::string name = nameOf(entry);
    if (name == "LC_ALL" || name == "LC_CTYPE") return false;
    bool localeSetting = name == "LANG" || isCategoryVariable(name);
    if (!localeSetting) return true;
    // LC_ALL overrode them: its locale takes their place.
    if (!allLocale.empty()) return false;
    std::string value = entry.size() > name.size() ? entry.substr(name.size() + 1) : "";
    return value.empty() || installed(value);
}

}  // namespace

std::vector<std::string> withUtf8CharacterType(const std::vector<std::string>& environment) {
    if (alreadyUtf8(environment) || !isUtf8(UTF8_LOCALE)) return environment;
    std::string allLocale = valueOf(environment, "LC_ALL");
    std::vector<std::string> result;
    for (const std::string& entry : environment) {
        if (keeps(entry, allLocale)) result.push_back(entry);
    }
    if (!allLocale.empty() && installed(allLocale)) result.push_back("LANG=" + allLocale);
    result.push_back(std::string("LC_CTYPE=") + UTF8_LOCALE);
    return result;
}
