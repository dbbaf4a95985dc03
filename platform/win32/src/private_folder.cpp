#include "private_folder.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::win32::detail {

bool EnsurePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

std::string UserPrivateFolder(const char* envVar, const char* suffix) {
    const char* value = std::getenv(envVar);
    if (value && value[0] == '/') {
        std::string folder(value);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    std::string fallback = "/tmp/win32-" + std::to_string(getuid()) + "-" + suffix;
    return EnsurePrivateFolder(fallback) ? fallback : std::string();
}

std::string RuntimeFolder() { return UserPrivateFolder("XDG_RUNTIME_DIR", "run"); }

} // namespace platform::win32::detail
