#pragma once
// What DeviceIoControl dispatches to, and how the storage layer serves "\\.\" names.
//
// The storage layer is a static library, so every module that links it (the program, Fenduro, the
// vendor libraries) carries its own copy, and modules come and go with LoadLibraryW and FreeLibrary.
// Each copy adds its opener while its module is loaded and removes it before the module goes; the
// newest one serves, and an open in progress finishes before an opener can be removed.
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

void AddDeviceProvider(DeviceOpener opener);
void RemoveDeviceProvider(DeviceOpener opener);

} // namespace platform::win32::detail
