// The start of a program through its wWinMain.
#include "win32/module.h"
#include "win32/process.h"
#include "win32/shell.h"

int platform::win32::RunWinMain(int (*entry)(HINSTANCE, HINSTANCE, LPWSTR, int)) {
    LPWSTR line = GetCommandLineW();
    // The program token follows the argument-0 rule: quoted whole, or up to the first blank.
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t') ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return entry(GetModuleHandleW(nullptr), nullptr, line, SW_SHOWDEFAULT);
}
