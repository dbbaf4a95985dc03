// Deleting files, attributes and folders.
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "file_object.h"
#include "file_path.h"
#include "win32/errors.h"
#include "win32/file.h"

using namespace platform::win32;
using namespace platform::win32::detail;

namespace {
BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}
} // namespace

BOOL DeleteFileW(LPCWSTR fileName) {
    std::string path;
    if (!LocalPath(fileName, path)) return FALSE;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return Fail(ErrorForPath(errno, path));
    if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    // A file without write permission is read-only, which Windows refuses to delete.
    if (S_ISREG(st.st_mode) && !(st.st_mode & 0222)) return Fail(ERROR_ACCESS_DENIED);
    if (!ShareAllows(st.st_dev, st.st_ino, kShareAccessDelete,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE))
        return Fail(ERROR_SHARING_VIOLATION);
    if (unlink(path.c_str()) != 0) return Fail(ErrorForPath(errno, path));
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR fileName) {
    std::string path;
    if (!LocalPath(fileName, path)) return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        SetLastErrorForPath(errno, path);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(st.st_mode & 0222)) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes) {
    std::string path;
    if (!LocalPath(fileName, path)) return FALSE;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return Fail(ErrorForPath(errno, path));
    mode_t mode = st.st_mode & 07777;
    if (fileAttributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(0222);
    else if (!(mode & 0222))
        mode |= S_IWUSR; // no longer read-only: the owner may write again
    if (mode != (st.st_mode & 07777) && chmod(path.c_str(), mode) != 0)
        return Fail(ErrorForPath(errno, path));
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) {
    std::string path;
    if (!LocalPath(pathName, path)) return FALSE;
    if (mkdir(path.c_str(), 0777) != 0) {
        if (errno == ENOENT) return Fail(ERROR_PATH_NOT_FOUND);
        return Fail(ErrorForPath(errno, path));
    }
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR pathName) {
    std::string path;
    if (!LocalPath(pathName, path)) return FALSE;
    if (rmdir(path.c_str()) != 0) {
        switch (errno) {
        case ENOTEMPTY:
        case EEXIST:
            return Fail(ERROR_DIR_NOT_EMPTY);
        case ENOTDIR: {
            // The path itself names a file (267), or a folder on the way is one (3).
            struct stat st;
            if (lstat(path.c_str(), &st) == 0) return Fail(ERROR_DIRECTORY);
            return Fail(ERROR_PATH_NOT_FOUND);
        }
        default:
            return Fail(ErrorForPath(errno, path));
        }
    }
    return TRUE;
}
