#pragma once
// Separators of stored paths: '/' and the '\\' of paths written for the original platform.
#include <string>

namespace common_path {
inline bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }
inline size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"/\\"); }
} // namespace common_path
