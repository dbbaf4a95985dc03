// Reading, writing, sizes and the file pointer of descriptor-backed handles.
#include <cerrno>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_object.h"
#include "file_path.h"
#include "win32/errors.h"
#include "win32/file.h"

using namespace platform::win32;
using namespace platform::win32::detail;

namespace {
std::shared_ptr<FdObject> Object(HANDLE h) {
    auto object = LookupAs<FdObject>(h);
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

// Regular files and disks are read until the count or the end; pipes, sockets and terminals answer with
// what one read gives, as their Windows counterparts do.
bool ReadsWhole(const struct stat& st) {
    return S_ISREG(st.st_mode) || S_ISBLK(st.st_mode);
}

bool SizeOf(int fd, int64_t& size) {
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    if (S_ISBLK(st.st_mode)) {
        uint64_t bytes = 0;
        if (ioctl(fd, BLKGETSIZE64, &bytes) != 0) return false;
        size = static_cast<int64_t>(bytes);
        return true;
    }
    size = st.st_size;
    return true;
}

bool Seek(HANDLE h, int64_t distance, DWORD method, int64_t& position) {
    auto object = Object(h);
    if (!object) return false;
    int whence;
    switch (method) {
    case FILE_BEGIN:
        whence = SEEK_SET;
        break;
    case FILE_CURRENT:
        whence = SEEK_CUR;
        break;
    case FILE_END:
        whence = SEEK_END;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    off_t r = lseek(object->Fd(), distance, whence);
    if (r < 0) {
        SetLastErrorForFd(errno); // a position before the start is EINVAL: 87
        return false;
    }
    position = r;
    return true;
}
} // namespace

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
    if (bytesRead) *bytesRead = 0;
    auto object = Object(file);
    if (!object) return FALSE;
    if (overlapped || (!buffer && bytesToRead)) return Fail(ERROR_INVALID_PARAMETER);
    if (!object->CanRead()) return Fail(ERROR_ACCESS_DENIED);
    struct stat st;
    if (fstat(object->Fd(), &st) != 0) return Fail(SetLastErrorForFd(errno));
    auto* out = static_cast<char*>(buffer);
    DWORD done = 0;
    while (done < bytesToRead) {
        ssize_t n = read(object->Fd(), out + done, bytesToRead - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            if (bytesRead) *bytesRead = done;
            return Fail(SetLastErrorForFd(err));
        }
        if (n == 0) {
            // The writer of a pipe has gone: Windows reports a broken pipe, not an empty read.
            if (done == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) return Fail(ERROR_BROKEN_PIPE);
            break;
        }
        done += static_cast<DWORD>(n);
        if (!ReadsWhole(st)) break;
    }
    if (bytesRead) *bytesRead = done;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped) {
    if (bytesWritten) *bytesWritten = 0;
    auto object = Object(file);
    if (!object) return FALSE;
    if (overlapped || (!buffer && bytesToWrite)) return Fail(ERROR_INVALID_PARAMETER);
    if (!object->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
    const auto* in = static_cast<const char*>(buffer);
    DWORD done = 0;
    while (done < bytesToWrite) {
        ssize_t n = write(object->Fd(), in + done, bytesToWrite - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            if (bytesWritten) *bytesWritten = done;
            return Fail(SetLastErrorForFd(err));
        }
        done += static_cast<DWORD>(n);
    }
    if (bytesWritten) *bytesWritten = done;
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
    auto object = Object(file);
    if (!object) return INVALID_FILE_SIZE;
    int64_t size;
    if (!SizeOf(object->Fd(), size)) {
        SetLastErrorForFd(errno);
        return INVALID_FILE_SIZE;
    }
    if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(size) >> 32);
    SetLastError(ERROR_SUCCESS); // INVALID_FILE_SIZE may be a real low part
    return static_cast<DWORD>(size);
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER fileSize) {
    auto object = Object(file);
    if (!object) return FALSE;
    if (!fileSize) return Fail(ERROR_INVALID_PARAMETER);
    int64_t size;
    if (!SizeOf(object->Fd(), size)) return Fail(SetLastErrorForFd(errno));
    fileSize->QuadPart = size;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod) {
    // Without a high part the distance is a signed 32-bit value; with one, the two form a 64-bit distance.
    int64_t distance =
        distanceToMoveHigh
            ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceToMoveHigh)) << 32) |
                                   static_cast<uint32_t>(distanceToMove))
            : distanceToMove;
    int64_t position;
    if (!Seek(file, distance, moveMethod, position)) return INVALID_SET_FILE_POINTER;
    if (distanceToMoveHigh) *distanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
    SetLastError(ERROR_SUCCESS); // INVALID_SET_FILE_POINTER may be a real low part
    return static_cast<DWORD>(position);
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distanceToMove, PLARGE_INTEGER newFilePointer,
                      DWORD moveMethod) {
    int64_t position;
    if (!Seek(file, distanceToMove.QuadPart, moveMethod, position)) return FALSE;
    if (newFilePointer) newFilePointer->QuadPart = position;
    return TRUE;
}

BOOL SetEndOfFile(HANDLE file) {
    auto object = Object(file);
    if (!object) return FALSE;
    if (!object->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
    off_t position = lseek(object->Fd(), 0, SEEK_CUR);
    if (position < 0 || ftruncate(object->Fd(), position) != 0) return Fail(SetLastErrorForFd(errno));
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
    auto object = Object(file);
    if (!object) return FALSE;
    if (!object->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
    // Pipes and terminals have nothing to make durable (EINVAL).
    if (fsync(object->Fd()) != 0 && errno != EINVAL) return Fail(SetLastErrorForFd(errno));
    return TRUE;
}
