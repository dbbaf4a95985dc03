#pragma once
// The ini file named by a caller: only absolute paths name a file here (a bare name would mean the
// Windows folder, which does not exist).
#include <string>

namespace platform::win32::detail {

// '\\' → '/'; false for NULL and for paths that are not absolute.
bool IniPath(const wchar_t* fileName, std::string& path);

} // namespace platform::win32::detail
