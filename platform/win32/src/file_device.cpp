#include "file_device.h"

#include <atomic>

#include "win32/errors.h"

namespace platform::win32::detail {
namespace {
std::atomic<DeviceOpener> g_opener{nullptr};
}

void SetDeviceOpener(DeviceOpener opener) {
    g_opener.store(opener);
}

HANDLE OpenDevice(const DeviceOpenRequest& request) {
    DeviceOpener opener = g_opener.load();
    if (!opener) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return opener(request);
}

} // namespace platform::win32::detail
