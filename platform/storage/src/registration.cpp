// Serves the "\\.\" names of CreateFileW while this module is loaded.
#include "ioctl_device.h"
#include "storage_device.h"

// Named in the library's link options, so that every module linking the library carries this unit.
extern "C" const char platform_storage_device_names = 1;

namespace {

struct Registration {
    Registration() { platform::win32::detail::AddDeviceProvider(&platform::storage::OpenStorageDevice); }
    ~Registration() { platform::win32::detail::RemoveDeviceProvider(&platform::storage::OpenStorageDevice); }
};

const Registration registration;

} // namespace
