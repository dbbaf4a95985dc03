#pragma once
// What the layer offers a module that serves the "\\.\" device names of CreateFileW itself (the storage
// layer): the open request and the opener's registration, handles for the descriptors it opens, and
// the sysfs readings the device functions share (under umockdev, its test bed's sysfs).
//
// Such a module may be a static library linked into several modules that come and go with
// LoadLibraryW and FreeLibrary. Each copy adds its opener while its module is loaded and removes it
// before the module goes; the newest one serves, and an open in progress finishes before an opener can
// be removed. Without an opener, CreateFileW on a device name fails with 2.
#include <memory>
#include <string>
#include <vector>

#include "win32/types.h"

namespace platform::win32 {

struct DeviceOpenRequest {
    std::wstring name; // the part after "\\.\": "X:", "PHYSICALDRIVE0", "CDROM0"
    DWORD access;
    DWORD share;
    DWORD disposition;
    DWORD flagsAndAttributes;
    bool inheritable;
};

// Returns a handle (usually from InsertDeviceHandle) or INVALID_HANDLE_VALUE with the last error set.
using DeviceOpener = HANDLE (*)(const DeviceOpenRequest& request);

void AddDeviceProvider(DeviceOpener opener);
void RemoveDeviceProvider(DeviceOpener opener);

// What DeviceIoControl on a provided handle hands its requests to. Buffers are the caller's;
// `returned` starts at 0. On failure a request sets the last error and returns FALSE.
class DeviceRequests {
public:
    virtual ~DeviceRequests();
    virtual BOOL Control(DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, DWORD& returned) = 0;
};

// A handle for the open descriptor `fd`, which it owns from here on: ReadFile, WriteFile, the pointer
// functions and CloseHandle work on it as on a file, and DeviceIoControl goes to `requests`. The
// handle's hold on `requests` ends before the descriptor is closed. INVALID_HANDLE_VALUE (the
// descriptor closed) when `requests` is null.
HANDLE InsertDeviceHandle(int fd, bool canRead, bool canWrite, std::shared_ptr<DeviceRequests> requests);

// The entries of /sys/block, sorted by name.
std::vector<std::string> BlockDeviceNames();
// The resolved path of a sysfs entry; empty when it does not exist.
std::string SysfsRealPath(const std::string& path);
// An attribute's first line; empty when it cannot be read.
std::string SysfsAttribute(const std::string& path);

} // namespace platform::win32
