// The CRT's file opens with wide or stored ('\\') paths.
#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "file_path.h"
#include "win32/file.h"

using namespace platform::win32::detail;

namespace {
// The CRT mode as a glibc mode: r, w or a, then '+', 'b', 't' (text is binary here), 'x' (with w) and
// 'N' in any order. Descriptors are always close-on-exec; anything else is refused.
template <typename Ch> bool GlibcMode(const Ch* mode, std::string& out) {
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return false;
    bool plus = false, exclusive = false;
    for (const Ch* m = mode + 1; *m; ++m) {
        switch (*m) {
        case '+':
            plus = true;
            break;
        case 'b':
        case 't':
        case 'N':
            break;
        case 'x':
            if (mode[0] != 'w') return false;
            exclusive = true;
            break;
        default:
            return false;
        }
    }
    out = std::string(1, static_cast<char>(mode[0])) + (plus ? "+" : "") + "e" + (exclusive ? "x" : "");
    return true;
}

template <typename Ch> FILE* Open(const Ch* fileName, const Ch* mode) {
    std::string path, glibcMode;
    if (!LocalPath(fileName, path)) {
        errno = ErrnoForRefusedPath(fileName);
        return nullptr;
    }
    if (!GlibcMode(mode, glibcMode)) {
        errno = EINVAL;
        return nullptr;
    }
    FILE* f = std::fopen(path.c_str(), glibcMode.c_str());
    if (!f) return nullptr;
    // glibc opens a folder for reading; the CRT refuses it.
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        errno = EACCES;
        return nullptr;
    }
    return f;
}

template <typename Ch> errno_t OpenInto(FILE** file, const Ch* fileName, const Ch* mode) {
    if (!file) return errno = EINVAL;
    *file = Open(fileName, mode);
    return *file ? 0 : errno;
}
} // namespace

FILE* _wfopen(const wchar_t* fileName, const wchar_t* mode) {
    return Open(fileName, mode);
}

FILE* _wfsopen(const wchar_t* fileName, const wchar_t* mode, int shareFlag) {
    if (shareFlag != _SH_DENYNO) {
        errno = EINVAL;
        return nullptr;
    }
    return Open(fileName, mode);
}

errno_t _wfopen_s(FILE** file, const wchar_t* fileName, const wchar_t* mode) {
    return OpenInto(file, fileName, mode);
}

errno_t fopen_s(FILE** file, const char* fileName, const char* mode) {
    return OpenInto(file, fileName, mode);
}
