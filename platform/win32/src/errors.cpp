#include "win32/errors.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "win32/heap.h"

namespace {
thread_local DWORD t_lastError = 0;

struct SystemText {
    DWORD code;
    const char* text;
};

constexpr SystemText kTexts[] = {
    {0, "The operation completed successfully."},
    {1, "Incorrect function."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough memory resources are available to process this command."},
    {13, "The data is invalid."},
    {14, "Not enough memory resources are available to complete this operation."},
    {17, "The system cannot move the file to a different disk drive."},
    {18, "There are no more files."},
    {19, "The media is write protected."},
    {21, "The device is not ready."},
    {32, "The process cannot access the file because it is being used by another process."},
    {38, "Reached the end of the file."},
    {50, "The request is not supported."},
    {55, "The specified network resource or device is no longer available."},
    {80, "The file exists."},
    {87, "The parameter is incorrect."},
    {109, "The pipe has been ended."},
    {112, "There is not enough space on the disk."},
    {121, "The semaphore timeout period has expired."},
    {122, "The data area passed to a system call is too small."},
    {123, "The filename, directory name, or volume label syntax is incorrect."},
    {126, "The specified module could not be found."},
    {127, "The specified procedure could not be found."},
    {145, "The directory is not empty."},
    {160, "One or more arguments are not correct."},
    {170, "The requested resource is in use."},
    {183, "Cannot create a file when that file already exists."},
    {193, "%1 is not a valid Win32 application."},
    {206, "The filename or extension is too long."},
    {259, "No more data is available."},
    {267, "The directory name is invalid."},
    {997, "Overlapped I/O operation is in progress."},
    {1004, "Invalid flags."},
    {1113, "No mapping for the Unicode character exists in the target multi-byte code page."},
    {1114, "A dynamic link library (DLL) initialization routine failed."},
    {1117, "The request could not be performed because of an I/O device error."},
    {1167, "The device is not connected."},
    {1400, "Invalid window handle."},
    {1404, "Invalid hook handle."},
    {1406, "Cannot create a top-level child window."},
    {1407, "Cannot find window class."},
    {1408, "Invalid window; it belongs to other thread."},
    {1409, "Hot key is already registered."},
    {1410, "Class already exists."},
    {1413, "Invalid index."},
    {1419, "Hot key is not registered."},
    {1426, "Invalid hook procedure type."},
    {1444, "Invalid thread identifier."},
    {1460, "This operation returned because the timeout period expired."},
    {1813, "The specified resource type cannot be found in the image file."},
    {1814, "The specified resource name cannot be found in the image file."},
    {1816, "Not enough quota is available to process this command."},
};

const char* FindText(DWORD code) {
    for (const auto& t : kTexts)
        if (t.code == code) return t.text;
    return nullptr;
}

// Copies text + "\r\n" into the caller's buffer or a LocalAlloc'd one; returns characters without the terminator.
template <typename Ch>
DWORD Deliver(DWORD flags, const char* text, Ch* buffer, DWORD size) {
    size_t len = std::strlen(text) + 2;
    Ch* out = buffer;
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        out = static_cast<Ch*>(LocalAlloc(LMEM_ZEROINIT, (len + 1) * sizeof(Ch)));
        if (!out) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        *reinterpret_cast<Ch**>(buffer) = out;
    } else if (!buffer || size < len + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    size_t i = 0;
    for (; text[i]; ++i) out[i] = static_cast<Ch>(static_cast<unsigned char>(text[i]));
    out[i++] = '\r';
    out[i++] = '\n';
    out[i] = 0;
    return static_cast<DWORD>(len);
}

template <typename Ch>
DWORD FormatSystemMessage(DWORD flags, DWORD code, Ch* buffer, DWORD size) {
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* text = FindText(code);
    if (!text) {
        SetLastError(317); // the message number is not in the table
        return 0;
    }
    return Deliver(flags, text, buffer, size);
}
} // namespace

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer, DWORD size, void*) {
    return FormatSystemMessage(flags, messageId, buffer, size);
}

DWORD FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size, void*) {
    return FormatSystemMessage(flags, messageId, buffer, size);
}

namespace platform::win32 {
DWORD ErrorFromErrno(int err, bool pathFolderMissing) {
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return pathFolderMissing ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOSPC: return ERROR_DISK_FULL;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBUSY: return ERROR_BUSY;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTDIR: return ERROR_DIRECTORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENODEV:
    case ENXIO: return ERROR_DEV_NOT_EXIST;
    case EIO: return ERROR_IO_DEVICE;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case EPIPE: return ERROR_BROKEN_PIPE;
    default: return ERROR_INVALID_FUNCTION;
    }
}

DWORD SetLastErrorFromErrno(int err) {
    DWORD code = ErrorFromErrno(err);
    SetLastError(code);
    return code;
}
} // namespace platform::win32
