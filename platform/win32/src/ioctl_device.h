#pragma once
// What DeviceIoControl dispatches to. Device providers (win32/device_provider.h) answer requests
// through handles made by InsertDeviceHandle.
#include "file_device.h"
#include "win32/types.h"

namespace platform::win32::detail {

// A handle object that answers device requests. Buffers are the caller's; `returned` starts at 0.
// On failure the request sets the last error and returns FALSE.
class DeviceControl {
public:
    virtual ~DeviceControl();
    virtual BOOL Control(DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, DWORD& returned) = 0;
};

} // namespace platform::win32::detail
