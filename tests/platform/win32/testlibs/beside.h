#pragma once
// Path of a file in the folder of the calling test library.
#include <afxwin.h>

#include <string>

inline std::wstring BesideThisLibrary(const wchar_t* name) {
    wchar_t self[MAX_PATH];
    DWORD n = GetModuleFileNameW(AfxGetInstanceHandle(), self, MAX_PATH);
    std::wstring path(self, n);
    return path.substr(0, path.rfind(L'/') + 1) + name;
}
