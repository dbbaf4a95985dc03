#pragma once
// Reading the controls' own layout attributes: names without regard to case, integers as the leading
// decimal digits (0 when there are none), sizes as two integers with one separator between them.
#include <skinkit/duistring.h>

#include <cwchar>

namespace controls {

inline bool SameName(LPCTSTR a, LPCTSTR b) {
    return a && b && DuiLib::CDuiString(a).CompareNoCase(b) == 0;
}

inline int ParseInt(LPCTSTR text) {
    if (!text) return 0;
    return static_cast<int>(std::wcstol(text, nullptr, 10));
}

// Hexadecimal ARGB, with or without a leading '#'.
inline DWORD ParseColor(LPCTSTR text) {
    if (!text) return 0;
    if (*text == L'#') ++text;
    return static_cast<DWORD>(std::wcstoul(text, nullptr, 16));
}

// "w,h" (any one separator); false leaves `size` unchanged.
inline bool ParseSize(LPCTSTR text, SIZE& size) {
    if (!text) return false;
    wchar_t* end = nullptr;
    const long cx = std::wcstol(text, &end, 10);
    if (end == text || !*end) return false;
    const wchar_t* second = end + 1;
    wchar_t* last = nullptr;
    const long cy = std::wcstol(second, &last, 10);
    if (last == second) return false;
    size = SIZE{static_cast<LONG>(cx), static_cast<LONG>(cy)};
    return true;
}

} // namespace controls
