#pragma once
// Paths of the file functions: caller paths as local UTF-8 paths, and the errors named after a path.
#include <string>
#include <string_view>

#include "win32/types.h"

namespace platform::win32::detail {

// "\\.\X:", "\\.\PHYSICALDRIVEn", "\\.\CDROMn" (either separator): devices, never files.
bool IsDeviceName(const wchar_t* path);
// The part after the "\\.\" prefix of a device name.
std::wstring DeviceNamePart(const wchar_t* path);

// '\\' → '/' and relative paths prefixed with the current folder.
std::string LocalPathFromUtf8(std::string_view path);
// A caller's path as a local path. False with the last error set for NULL (87), an empty path (3) and
// device names (2).
bool LocalPath(const wchar_t* path, std::string& out);
bool LocalPath(const char* path, std::string& out);
// errno for the CRT functions when LocalPath refuses a path.
int ErrnoForRefusedPath(const wchar_t* path);
int ErrnoForRefusedPath(const char* path);

// Win32 code for errno after a call on `path`: ENOENT is 3 when a folder on the way is missing, a path
// through a file (ENOTDIR) is 3, a folder where a file was meant (EISDIR) is 5, a busy executable 32.
DWORD ErrorForPath(int err, const std::string& path);
DWORD SetLastErrorForPath(int err, const std::string& path);
// errno → Win32 for calls on an open descriptor.
DWORD SetLastErrorForFd(int err);

// Folder part of a local path ("/" for a top-level name) and the last component.
std::string FolderOf(const std::string& path);
std::string LastComponent(const std::string& path);

} // namespace platform::win32::detail
