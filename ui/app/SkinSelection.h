#pragma once
// Which skin archive the installation uses: the edition and theme of Skin.ini and the layout of
// UIType.ini, all read from the program folder.
#include <string>

struct stSkinChoice {
    int nUIType = 0;    // 0 classic, 1 modern
    int nSkin = 0;      // 0 standard edition, 1 partner edition
    int nThemeMode = 0; // 1 dark, anything else light; the classic layout has one theme
};

// Reads Skin.ini [General] Skin and ThemeMode, then UIType.ini [General] UIType from the folder (with
// its trailing separator); missing files and keys read as 0. Each path is logged before it is read.
stSkinChoice ReadSkinChoice(const std::wstring& programFolder);

// Reads UIType.ini [General] UIType alone, logging its path.
int ReadUIType(const std::wstring& programFolder);

// The archive of the choice ("skin.dll", "skin_Modern_Dark.dll", ...), or null when no archive fits
// (a layout or edition index other than 0 and 1).
const wchar_t* SkinArchiveFor(const stSkinChoice& choice);
