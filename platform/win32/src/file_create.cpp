// CreateFileW: opens and creates files with the Windows dispositions and in-process share modes.
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "file_device.h"
#include "file_object.h"
#include "file_path.h"
#include "win32/errors.h"
#include "win32/file.h"

using namespace platform::win32;
using namespace platform::win32::detail;

namespace {
constexpr DWORD kKnownAccess = GENERIC_READ | GENERIC_WRITE | GENERIC_ALL;
constexpr DWORD kKnownShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool HasNoWriteBits(const struct stat& st) {
    return S_ISREG(st.st_mode) && !(st.st_mode & 0222);
}

int OpenRetrying(const char* path, int flags, mode_t mode) {
    int fd;
    do {
        fd = open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

HANDLE Fail(DWORD code) {
    SetLastError(code);
    return INVALID_HANDLE_VALUE;
}
} // namespace

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
    const bool inheritable = security && security->bInheritHandle;
    if ((desiredAccess & ~kKnownAccess) || (shareMode & ~kKnownShare) || templateFile)
        return Fail(ERROR_INVALID_PARAMETER);
    if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING)
        return Fail(ERROR_INVALID_PARAMETER);
    if (IsDeviceName(fileName))
        return OpenDevice({DeviceNamePart(fileName), desiredAccess, shareMode, creationDisposition,
                           flagsAndAttributes, inheritable});

    const bool read = desiredAccess & (GENERIC_READ | GENERIC_ALL);
    const bool write = desiredAccess & (GENERIC_WRITE | GENERIC_ALL);
    if (creationDisposition == TRUNCATE_EXISTING && !write) return Fail(ERROR_INVALID_PARAMETER);

    std::string path;
    if (!LocalPath(fileName, path)) return INVALID_HANDLE_VALUE;

    int common = O_NOCTTY | (inheritable ? 0 : O_CLOEXEC);
    if (flagsAndAttributes & FILE_FLAG_WRITE_THROUGH) common |= O_DSYNC;
    // An open without read or write access only queries: O_PATH needs no permission on the file.
    const int openExisting = common | (read && write ? O_RDWR : write ? O_WRONLY : read ? O_RDONLY : O_PATH);
    const int create = common | O_CREAT | O_EXCL | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
    const mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;

    int fd = -1;
    bool existed = false;
    switch (creationDisposition) {
    case CREATE_NEW:
        fd = OpenRetrying(path.c_str(), create, mode);
        if (fd < 0) return Fail(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorForPath(errno, path));
        break;
    case OPEN_EXISTING:
    case TRUNCATE_EXISTING:
        fd = OpenRetrying(path.c_str(), openExisting, 0);
        if (fd < 0) return Fail(ErrorForPath(errno, path));
        existed = true;
        break;
    default: // CREATE_ALWAYS, OPEN_ALWAYS: open what is there, else create; a racing creator makes us retry
        for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
            fd = OpenRetrying(path.c_str(), openExisting, 0);
            if (fd >= 0) {
                existed = true;
                break;
            }
            if (errno != ENOENT) return Fail(ErrorForPath(errno, path));
            fd = OpenRetrying(path.c_str(), create, mode);
            if (fd < 0 && errno != EEXIST) return Fail(ErrorForPath(errno, path));
        }
        if (fd < 0) return Fail(ERROR_SHARING_VIOLATION);
        break;
    }

    struct stat st;
    if (fstat(fd, &st) != 0) {
        int err = errno;
        close(fd);
        return Fail(ErrorFromErrno(err));
    }
    if (S_ISDIR(st.st_mode) && !(flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS)) {
        close(fd);
        return Fail(ERROR_ACCESS_DENIED);
    }
    const bool truncate =
        creationDisposition == TRUNCATE_EXISTING || (creationDisposition == CREATE_ALWAYS && existed);
    // Emptying needs write access, and a read-only file refuses both.
    if (existed && (write || truncate) && (HasNoWriteBits(st) || !write)) {
        close(fd);
        return Fail(ERROR_ACCESS_DENIED);
    }

    unsigned access = (read ? unsigned(kShareAccessRead) : 0u) | (write ? unsigned(kShareAccessWrite) : 0u);
    ShareEntry share;
    if (!EnterShare(st.st_dev, st.st_ino, access, shareMode, share)) {
        close(fd);
        return Fail(ERROR_SHARING_VIOLATION);
    }
    // Only now that the share check passed may an existing file lose its contents.
    if (truncate && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) {
        int err = errno;
        close(fd);
        return Fail(ErrorFromErrno(err));
    }
    if (flagsAndAttributes & FILE_FLAG_SEQUENTIAL_SCAN) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (flagsAndAttributes & FILE_FLAG_RANDOM_ACCESS) posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);

    HANDLE h = InsertForFd(fd, std::make_shared<FileObject>(fd, read, write, std::move(share)));
    const bool reportsExisting = creationDisposition == OPEN_ALWAYS || creationDisposition == CREATE_ALWAYS;
    SetLastError(existed && reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}
