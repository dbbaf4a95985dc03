#pragma once
// The interface language: the stored value of the program's ini ([General] Language: 1 Simplified
// Chinese, 2 English, 3 Japanese, 4 Korean, 5 Traditional Chinese), the default taken from the
// user's locale, and applying a value to the kit and the crash reporter.
#include <string>

struct stLanguageEntry {
    int nValue;
    const wchar_t* pszCode;      // the kit's language code
    const wchar_t* pszFile;      // language file of the skin
    const wchar_t* pszCrashFile; // crash-report language file copied over "crashrpt_lang.ini"
};

// The entry of a value 1 to 5, or null.
const stLanguageEntry* FindLanguage(int nValue);

// The value for a locale code ("zh_CN" 1, "zh_HK" and "zh_TW" 5, "ja_JP" 3, "ko_KR" 4, anything
// else 2).
int DefaultLanguageForLocale(const std::string& strLocale);

// The stored value; when there is none (or -1), the locale's default, which is then stored.
int ChooseLanguage();

// Sets the kit's language, loads its texts from the skin and copies the crash-report language file;
// false (and nothing changed) for a value outside 1 to 5.
bool ApplyLanguage(int nValue);
