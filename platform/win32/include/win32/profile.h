#pragma once
// Ini files (UTF-8, LF or CRLF) read and written by section and key.
#include "win32/types.h"

// The value of key in section of the file at an absolute path: sections and keys are found without
// regard to case, blanks around the value and one pair of enclosing quotes are dropped, the first
// occurrence wins. Returns the characters copied without the terminator; a value that does not fit is
// cut to size − 1 characters and size − 1 is returned. A missing file, section or key gives the default
// with its trailing blanks removed. Listing sections or keys (a NULL section or key) is not offered (87).
DWORD GetPrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR defaultValue, LPWSTR returnedString,
                               DWORD size, LPCWSTR fileName);

// Sets key in section, creating the file (not its folder), the section (at the end) and the key (after the
// section's last key); an existing key's line is replaced and every other byte stays. A NULL value deletes
// the key, a NULL key the section. A section, key or value holding CR or LF is refused (87). The file is
// replaced atomically and keeps its mode and its line end (new files use LF).
BOOL WritePrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR value, LPCWSTR fileName);
