#pragma once
#include <string>

namespace platform::win32::detail {
// The user's private folder for a purpose: the absolute folder named by `envVar` when set, else
// /tmp/win32-<uid>-<suffix>, created 0700 and used only when owned by the user and not a symlink.
// Returns the folder without a trailing '/', or empty when no safe folder exists.
std::string UserPrivateFolder(const char* envVar, const char* suffix);
// $XDG_RUNTIME_DIR or its private fallback: named mutexes and published windows live there.
std::string RuntimeFolder();
// Creates `path` 0700 if missing; true when it is a folder owned by the user and not a symlink.
bool EnsurePrivateFolder(const std::string& path);
} // namespace platform::win32::detail
