#include "profile_path.h"

#include "file_path.h"
#include "win32/text.h"

namespace platform::win32::detail {

bool IniPath(const wchar_t* fileName, std::string& path) {
    if (!fileName) return false;
    path = WideToUtf8(fileName);
    for (char& c : path)
        if (c == '\\') c = '/';
    return !path.empty() && path[0] == '/';
}

} // namespace platform::win32::detail
