// Access tests, existence, the current folder and full path names.
#include <cerrno>
#include <cwchar>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "file_path.h"
#include "win32/errors.h"
#include "win32/file.h"
#include "win32/text.h"

using namespace platform::win32;
using namespace platform::win32::detail;

namespace {
// Windows access modes: 0 exists, 2 write, 4 read. Write also fails for a read-only file (no write bits).
int CheckAccess(const std::string& path, int mode) {
    if (mode & ~6) {
        errno = EINVAL;
        return -1;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOTDIR) errno = ENOENT;
        return -1;
    }
    if ((mode & 2) && (!(st.st_mode & 0222) || access(path.c_str(), W_OK) != 0)) {
        errno = EACCES;
        return -1;
    }
    if ((mode & 4) && access(path.c_str(), R_OK) != 0) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

template <typename Ch> int AccessOf(const Ch* path, int mode) {
    std::string local;
    if (!LocalPath(path, local)) {
        errno = ErrnoForRefusedPath(path);
        return -1;
    }
    return CheckAccess(local, mode);
}

// The Windows buffer protocol: the length without terminator when it fits, else the size needed with it.
DWORD CopyOut(const std::wstring& text, DWORD bufferLength, LPWSTR buffer) {
    if (!buffer || bufferLength <= text.size()) return static_cast<DWORD>(text.size() + 1);
    wmemcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    return static_cast<DWORD>(text.size());
}

// "." and ".." resolved by name, repeated separators folded; a trailing separator stays.
std::string Normalised(const std::string& absolute) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < absolute.size()) {
        size_t slash = absolute.find('/', i);
        if (slash == std::string::npos) slash = absolute.size();
        std::string part = absolute.substr(i, slash - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        i = slash + 1;
    }
    std::string out;
    for (const auto& part : parts)
        out += "/" + part;
    if (out.empty()) return "/";
    if (absolute.back() == '/') out += '/';
    return out;
}
} // namespace

int _waccess(const wchar_t* path, int mode) {
    return AccessOf(path, mode);
}

errno_t _waccess_s(const wchar_t* path, int mode) {
    return AccessOf(path, mode) == 0 ? 0 : errno;
}

int _access(const char* path, int mode) {
    return AccessOf(path, mode);
}

BOOL PathFileExistsW(LPCWSTR path) {
    std::string local;
    if (!LocalPath(path, local)) return FALSE;
    struct stat st;
    if (stat(local.c_str(), &st) != 0) {
        SetLastErrorForPath(errno, local);
        return FALSE;
    }
    return TRUE;
}

LPWSTR PathAddBackslashW(LPWSTR path) {
    if (!path) return nullptr;
    size_t n = wcslen(path);
    if (n == 0 || path[n - 1] == L'/' || path[n - 1] == L'\\') return path + n;
    if (n + 1 >= MAX_PATH) return nullptr;
    path[n] = L'/';
    path[n + 1] = 0;
    return path + n + 1;
}

DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer) {
    std::vector<char> cwd(4096);
    while (!getcwd(cwd.data(), cwd.size())) {
        if (errno != ERANGE) {
            SetLastErrorForFd(errno);
            return 0;
        }
        cwd.resize(cwd.size() * 2);
    }
    return CopyOut(Utf8ToWide(cwd.data()), bufferLength, buffer);
}

BOOL SetCurrentDirectoryW(LPCWSTR pathName) {
    std::string path;
    if (!LocalPath(pathName, path)) return FALSE;
    if (chdir(path.c_str()) != 0) {
        int err = errno;
        struct stat st;
        SetLastError(err == ENOTDIR && stat(path.c_str(), &st) == 0 ? ERROR_DIRECTORY
                                                                    : ErrorForPath(err, path));
        return FALSE;
    }
    return TRUE;
}

DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart) {
    if (filePart) *filePart = nullptr;
    std::string path;
    if (!LocalPath(fileName, path)) return 0;
    std::wstring full = Utf8ToWide(Normalised(path));
    DWORD r = CopyOut(full, bufferLength, buffer);
    if (r == full.size() && filePart && full.back() != L'/') *filePart = buffer + full.rfind(L'/') + 1;
    return r;
}
