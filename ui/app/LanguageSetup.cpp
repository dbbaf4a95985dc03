#include "app/LanguageSetup.h"

#include <skinkit/resources.h>

#include "Ini.h"
#include "Log.h"
#include "StaticPubFunc.h"

namespace {

const stLanguageEntry kLanguages[] = {
    {1, L"chs", L"lang\\lan_chs.xml", L"Cr_lang_files\\crashrpt_lang_ZH-CN.ini"},
    {2, L"en", L"lang\\lan_en.xml", L"Cr_lang_files\\crashrpt_lang_EN.ini"},
    {3, L"jp", L"lang\\lan_jp.xml", L"Cr_lang_files\\crashrpt_lang_JA.ini"},
    {4, L"kr", L"lang\\lan_kr.xml", L"Cr_lang_files\\crashrpt_lang_KO.ini"},
    // The crash reporter has no Traditional Chinese file: English stands in.
    {5, L"cht", L"lang\\lan_cht.xml", L"Cr_lang_files\\crashrpt_lang_EN.ini"},
};

std::wstring PlainPath(std::wstring path) {
    for (wchar_t& c : path)
        if (c == L'\\') c = L'/';
    return path;
}

} // namespace

const stLanguageEntry* FindLanguage(int nValue) {
    for (const stLanguageEntry& entry : kLanguages)
        if (entry.nValue == nValue) return &entry;
    return nullptr;
}

int DefaultLanguageForLocale(const std::string& strLocale) {
    if (strLocale == "zh_CN") return 1;
    if (strLocale == "zh_HK" || strLocale == "zh_TW") return 5;
    if (strLocale == "ja_JP") return 3;
    if (strLocale == "ko_KR") return 4;
    return 2;
}

int ChooseLanguage() {
    std::string country, language, locale;
    CStaticPubFunc::GetUILanguage(country, language, locale);
    const int nDefault = DefaultLanguageForLocale(locale);

    const std::wstring path = GetProgramIniPath();
    LogPrintfW(L"ini file: %s", path.c_str());
    CIni ini(path.c_str());
    const int nStored = ini.GetInt(L"General", L"Language", -1, 10);
    if (nStored != -1) return nStored;
    ini.WriteInt(L"General", L"Language", nDefault, 10);
    return nDefault;
}

bool ApplyLanguage(int nValue) {
    const stLanguageEntry* entry = FindLanguage(nValue);
    if (!entry) return false;
    DuiLib::CResourceManager::GetInstance()->SetLanguage(entry->pszCode);
    DuiLib::CResourceManager::GetInstance()->LoadLanguage(entry->pszFile);
    const std::wstring folder = CStaticPubFunc::GetExeDirectory();
    CopyFileW(PlainPath(folder + entry->pszCrashFile).c_str(), (folder + L"crashrpt_lang.ini").c_str(),
              FALSE);
    return true;
}
