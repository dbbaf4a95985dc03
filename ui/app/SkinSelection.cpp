#include "app/SkinSelection.h"

#include "Ini.h"
#include "Log.h"

namespace {

int ReadGeneralInt(const std::wstring& path, const wchar_t* key) {
    CIni ini(path.c_str());
    return ini.GetInt(L"General", key, 0, 10);
}

std::wstring LoggedPath(const std::wstring& programFolder, const wchar_t* file) {
    std::wstring path = programFolder + file;
    LogPrintfW(L"ini file: %s", path.c_str());
    return path;
}

} // namespace

int ReadUIType(const std::wstring& programFolder) {
    return ReadGeneralInt(LoggedPath(programFolder, L"UIType.ini"), L"UIType");
}

stSkinChoice ReadSkinChoice(const std::wstring& programFolder) {
    stSkinChoice choice;
    const std::wstring skinIni = LoggedPath(programFolder, L"Skin.ini");
    choice.nSkin = ReadGeneralInt(skinIni, L"Skin");
    choice.nThemeMode = ReadGeneralInt(skinIni, L"ThemeMode");
    choice.nUIType = ReadUIType(programFolder);
    return choice;
}

const wchar_t* SkinArchiveFor(const stSkinChoice& choice) {
    const bool dark = choice.nThemeMode == 1;
    if (choice.nUIType == 0) {
        if (choice.nSkin == 0) return L"skin.dll";
        if (choice.nSkin == 1) return L"skin_Morvessa.dll";
    } else if (choice.nUIType == 1) {
        if (choice.nSkin == 0) return dark ? L"skin_Modern_Dark.dll" : L"skin_Modern.dll";
        if (choice.nSkin == 1) return dark ? L"skin_Modern_Dark_Morvessa.dll" : L"skin_Modern_Morvessa.dll";
    }
    return nullptr;
}
