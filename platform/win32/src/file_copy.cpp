// Copying and moving files; a move across file systems is a copy into place and a delete.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "file_object.h"
#include "file_path.h"
#include "win32/errors.h"
#include "win32/file.h"

using namespace platform::win32;
using namespace platform::win32::detail;

namespace {
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
bool ReadOnlyFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && !(st.st_mode & 0222);
}

// Copies everything from `in` (at its start) to `out`; false with errno set.
bool CopyBytes(int in, int out) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += w;
        }
    }
}

// Mode (without set-id bits, which Windows has not) and times of the source.
bool KeepModeAndTimes(int out, const struct stat& source) {
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    return fchmod(out, source.st_mode & 0777) == 0 && futimens(out, times) == 0;
}

int RenameNoReplace(const char* from, const char* to) {
    int r = renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    if (r == 0 || (errno != EINVAL && errno != ENOSYS)) return r;
    // File systems without the flag: check, then rename.
    struct stat st;
    if (lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(from, to);
}

// The source is a regular file on another file system: the copy is written beside the destination and
// renamed into place, so an interrupted move never leaves a partial destination.
BOOL MoveByCopy(const std::string& from, const std::string& to, const struct stat& source, DWORD flags) {
    if (!S_ISREG(source.st_mode)) return Fail(ERROR_NOT_SAME_DEVICE);
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (in < 0) return Fail(ErrorForPath(errno, from));
    std::string temp = FolderOf(to) + "/." + LastComponent(to) + ".XXXXXX";
    int out = mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        int err = errno;
        close(in);
        return Fail(ErrorForPath(err, to));
    }
    bool ok = CopyBytes(in, out) && KeepModeAndTimes(out, source) &&
              (!(flags & MOVEFILE_WRITE_THROUGH) || fsync(out) == 0);
    int err = errno;
    close(in);
    if (close(out) != 0 && ok) ok = false, err = errno;
    if (ok) {
        int r = (flags & MOVEFILE_REPLACE_EXISTING) ? rename(temp.c_str(), to.c_str())
                                                    : RenameNoReplace(temp.c_str(), to.c_str());
        ok = r == 0;
        err = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        return Fail(err == EEXIST ? ERROR_ALREADY_EXISTS : ErrorForPath(err, to));
    }
    if (unlink(from.c_str()) != 0) return Fail(ErrorForPath(errno, from));
    return TRUE;
}
} // namespace

BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists) {
    std::string from, to;
    if (!LocalPath(existingFileName, from) || !LocalPath(newFileName, to)) return FALSE;
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (in < 0) return Fail(ErrorForPath(errno, from));
    struct stat source, target;
    auto failWith = [&](DWORD code) {
        close(in);
        return Fail(code);
    };
    if (fstat(in, &source) != 0) return failWith(ErrorFromErrno(errno));
    if (S_ISDIR(source.st_mode)) return failWith(ERROR_ACCESS_DENIED);
    if (!ShareAllows(source.st_dev, source.st_ino, kShareAccessRead, kShareAll))
        return failWith(ERROR_SHARING_VIOLATION);
    if (stat(to.c_str(), &target) == 0) {
        if (failIfExists) return failWith(ERROR_FILE_EXISTS);
        if (SameFile(source, target)) return failWith(ERROR_SHARING_VIOLATION); // would empty the source
        if (S_ISDIR(target.st_mode) || ReadOnlyFile(target)) return failWith(ERROR_ACCESS_DENIED);
        if (!ShareAllows(target.st_dev, target.st_ino, kShareAccessWrite, kShareAll))
            return failWith(ERROR_SHARING_VIOLATION);
    }
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (failIfExists ? O_EXCL : O_TRUNC),
                   source.st_mode & 0777);
    if (out < 0) return failWith(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorForPath(errno, to));
    bool ok = CopyBytes(in, out) && KeepModeAndTimes(out, source);
    int err = errno;
    close(in);
    if (close(out) != 0 && ok) ok = false, err = errno;
    if (!ok) {
        unlink(to.c_str()); // a partial copy is no copy
        return Fail(ErrorForPath(err, to));
    }
    return TRUE;
}

BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags) {
    constexpr DWORD kKnown = MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH;
    if ((flags & ~kKnown) || !newFileName) return Fail(ERROR_INVALID_PARAMETER);
    std::string from, to;
    if (!LocalPath(existingFileName, from) || !LocalPath(newFileName, to)) return FALSE;
    struct stat source, target;
    if (lstat(from.c_str(), &source) != 0) return Fail(ErrorForPath(errno, from));
    if (!ShareAllows(source.st_dev, source.st_ino, kShareAccessDelete, kShareAll))
        return Fail(ERROR_SHARING_VIOLATION);
    const bool replace = flags & MOVEFILE_REPLACE_EXISTING;
    bool same = false;
    if (lstat(to.c_str(), &target) == 0) {
        same = SameFile(source, target);
        if (!same) {
            if (!replace) return Fail(ERROR_ALREADY_EXISTS);
            if (S_ISDIR(target.st_mode) || ReadOnlyFile(target) ||
                !ShareAllows(target.st_dev, target.st_ino, kShareAccessDelete, kShareAll))
                return Fail(ERROR_ACCESS_DENIED);
        }
    }
    int r = (replace || same) ? rename(from.c_str(), to.c_str()) : RenameNoReplace(from.c_str(), to.c_str());
    if (r == 0) return TRUE;
    switch (errno) {
    case EEXIST:
    case ENOTEMPTY:
        return Fail(replace ? ERROR_ACCESS_DENIED : ERROR_ALREADY_EXISTS);
    case EXDEV:
        if (!(flags & MOVEFILE_COPY_ALLOWED)) return Fail(ERROR_NOT_SAME_DEVICE);
        return MoveByCopy(from, to, source, flags);
    default:
        return Fail(ErrorForPath(errno, to));
    }
}

BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName) {
    return MoveFileExW(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}
