#pragma once
// The launcher's per-edition names and settings read at start-up.
#include <string>

#include <windows.h>

namespace launcher {

// Skin.ini [General] Skin beside the program; 0 when the file or the key is missing.
int ReadEditionIndex();
// "<prefix>_Skin<index>": the single-instance mutex, the hidden window's class and its title.
std::wstring EditionName(const wchar_t* prefix, int editionIndex);
std::wstring MutexName(int editionIndex);
std::wstring WindowClassName(int editionIndex);
std::wstring WindowTitle(int editionIndex);
// The crash-report endpoint. It comes from the build settings: the URLs.ini beside the program is a
// downloaded file, and a report (which holds the user's logs) must not go wherever that file says.
// The file's value is only logged when it differs.
std::wstring CrashReportEndpoint(int editionIndex);

} // namespace launcher
