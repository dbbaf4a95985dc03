#include <string>

#include "StaticPubFunc.h"

namespace {

struct LanguageRow {
    LANGID id;
    const char* country;
    const char* language;
    const char* locale;
};

// Searched in this order; the texts are the ones the web service and the skins expect.
constexpr LanguageRow kLanguages[] = {
    {0x0804, "CN", "zh", "zh_CN"}, {0x0C04, "HK", "zh", "zh_HK"}, {0x0404, "TW", "zh", "zh_TW"},
    {0x0409, "US", "en", "en_US"}, {0x0412, "KR", "ko", "ko_KR"}, {0x0411, "JP", "ja", "ja_JP"},
    {0x0421, "ID", "en", "en_ID"}, {0x0407, "DE", "de", "de_DE"}, {0x040C, "FR", "fr", "fr_Fr"},
    {0x0410, "IT", "it", "it_IT"}, {0x0416, "BR", "pt", "pt_BR"}, {0x0C0A, "ES", "es", "es_Es"},
    {0x0419, "RU", "ru", "ru_RU"}, {0x041F, "TR", "tr", "tr_TR"}, {0x042A, "VI", "vi", "vi_VI"},
    {0x041E, "TH", "en", "en_TH"}, {0x0809, "GB", "en", "en_US"},
};

} // namespace

bool CStaticPubFunc::GetUILanguage(std::string& strCountry, std::string& strLanguage, std::string& strLocale) {
    LANGID id = GetUserDefaultUILanguage();
    for (const auto& row : kLanguages) {
        if (row.id == id) {
            strCountry = row.country;
            strLanguage = row.language;
            strLocale = row.locale;
            return true;
        }
    }
    strCountry = "US";
    strLanguage = "en";
    strLocale = "en_US";
    return false;
}
