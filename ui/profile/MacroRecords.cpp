#include "profile/MacroRecords.h"

#include <windows.h>

#include "Log.h"

stMacroProfile::stMacroProfile(const wchar_t* lpstrName) {
    CScopeLog trace("stMacroProfile::stMacroProfile");
    if (lpstrName) wcsncpy_s(sName, lpstrName, _TRUNCATE);
}
