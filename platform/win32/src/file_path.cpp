#include "file_path.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "win32/errors.h"
#include "win32/text.h"

namespace platform::win32::detail {
namespace {
bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

std::string CurrentFolder() {
    std::string cwd(PATH_MAX, '\0');
    while (!getcwd(cwd.data(), cwd.size())) {
        if (errno != ERANGE) return {};
        cwd.resize(cwd.size() * 2);
    }
    cwd.resize(std::char_traits<char>::length(cwd.c_str()));
    return cwd;
}
} // namespace

bool IsDeviceName(const wchar_t* path) {
    return path && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] == L'.' && IsSeparator(path[3]);
}

std::wstring DeviceNamePart(const wchar_t* path) {
    return IsDeviceName(path) ? std::wstring(path + 4) : std::wstring();
}

std::string LocalPathFromUtf8(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    if (!out.empty() && out[0] != '/') {
        std::string cwd = CurrentFolder();
        if (!cwd.empty()) out = cwd + (cwd.back() == '/' ? "" : "/") + out;
    }
    return out;
}

bool LocalPath(const wchar_t* path, std::string& out) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (!*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (IsDeviceName(path)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    out = LocalPathFromUtf8(WideToUtf8(path));
    return true;
}

bool LocalPath(const char* path, std::string& out) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (!*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::wstring head;
    for (int i = 0; i < 4 && path[i]; ++i)
        head += static_cast<wchar_t>(path[i]);
    if (IsDeviceName(head.c_str())) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    out = LocalPathFromUtf8(path);
    return true;
}

int ErrnoForRefusedPath(const wchar_t* path) {
    return path ? ENOENT : EINVAL;
}
int ErrnoForRefusedPath(const char* path) {
    return path ? ENOENT : EINVAL;
}

std::string FolderOf(const std::string& path) {
    size_t end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;
    size_t slash = path.rfind('/', end - 1);
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string LastComponent(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

DWORD ErrorForPath(int err, const std::string& path) {
    switch (err) {
    case ENOENT: {
        struct stat st;
        std::string folder = FolderOf(path);
        bool folderThere = stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        return folderThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EFBIG:
    case EDQUOT:
        return ERROR_DISK_FULL;
    default:
        return ErrorFromErrno(err);
    }
}

DWORD SetLastErrorForPath(int err, const std::string& path) {
    DWORD code = ErrorForPath(err, path);
    SetLastError(code);
    return code;
}

DWORD SetLastErrorForFd(int err) {
    DWORD code;
    switch (err) {
    case EFBIG:
    case EDQUOT:
        code = ERROR_DISK_FULL;
        break;
    case EISDIR:
        code = ERROR_ACCESS_DENIED;
        break;
    default:
        code = ErrorFromErrno(err);
        break;
    }
    SetLastError(code);
    return code;
}

} // namespace platform::win32::detail
