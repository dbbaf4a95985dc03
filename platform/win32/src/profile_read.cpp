// GetPrivateProfileStringW.
#include <cerrno>
#include <cwchar>
#include <fcntl.h>
#include <unistd.h>

#include "file_path.h"
#include "profile_parse.h"
#include "profile_path.h"
#include "win32/errors.h"
#include "win32/profile.h"
#include "win32/text.h"

using namespace platform::win32;
using namespace platform::win32::detail;

namespace {
bool Lookup(LPCWSTR fileName, LPCWSTR section, LPCWSTR key, std::wstring& value) {
    std::string path;
    if (!IniPath(fileName, path)) return false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    IniFile ini;
    bool read = ReadWholeFile(fd, ini.bytes);
    close(fd);
    if (!read) return false;
    ParseIni(ini);
    auto sections = FindSections(ini, IniName(section));
    size_t line = FindKey(ini, sections, IniName(key));
    if (line == ini.lines.size()) return false;
    value = Utf8ToWide(ini.lines[line].value);
    return true;
}
} // namespace

DWORD GetPrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR defaultValue, LPWSTR returnedString,
                               DWORD size, LPCWSTR fileName) {
    if (!returnedString || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    returnedString[0] = 0;
    if (!appName || !keyName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring value;
    if (Lookup(fileName, appName, keyName, value)) {
        SetLastError(ERROR_SUCCESS);
    } else {
        value = defaultValue ? defaultValue : L"";
        while (!value.empty() && (value.back() == L' ' || value.back() == L'\t'))
            value.pop_back();
        SetLastError(ERROR_FILE_NOT_FOUND);
    }
    size_t n = value.size() < size - 1 ? value.size() : size - 1;
    wmemcpy(returnedString, value.data(), n);
    returnedString[n] = 0;
    return static_cast<DWORD>(n);
}
