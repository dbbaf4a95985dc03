#include <cstdlib>
#include <cstring>
#include <string>

#include "win32/misc.h"

namespace {
struct LocaleLanguage {
    const char* locale;
    LANGID id;
};

constexpr LocaleLanguage kLanguages[] = {
    {"zh_CN", 0x0804}, {"zh_HK", 0x0C04}, {"zh_TW", 0x0404}, {"en_US", 0x0409}, {"ko_KR", 0x0412},
    {"ja_JP", 0x0411}, {"id_ID", 0x0421}, {"de_DE", 0x0407}, {"fr_FR", 0x040C}, {"it_IT", 0x0410},
    {"pt_BR", 0x0416}, {"es_ES", 0x0C0A}, {"ru_RU", 0x0419}, {"tr_TR", 0x041F}, {"vi_VN", 0x042A},
    {"th_TH", 0x041E}, {"en_GB", 0x0809},
};

constexpr LANGID kEnglishUs = 0x0409;
constexpr LANGID kUnknown = 0x0400;

// The first of LC_ALL, LC_MESSAGES, LANG that is set decides, as for the C library's message language.
std::string UserLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}
} // namespace

LANGID GetUserDefaultUILanguage() {
    std::string locale = UserLocale();
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return kEnglishUs;
    std::string base = locale.substr(0, locale.find_first_of(".@"));
    for (const auto& l : kLanguages)
        if (base == l.locale) return l.id;
    return kUnknown;
}

LANGID GetUserDefaultLangID() { return GetUserDefaultUILanguage(); }
