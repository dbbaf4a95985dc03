// DeviceIoControl: hands each request to the device object behind the handle.
#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "file_object.h"
#include "handles.h"
#include "ioctl_device.h"
#include "win32/errors.h"
#include "win32/ioctl.h"

namespace platform::win32::detail {
namespace {

struct Providers {
    std::shared_mutex lock; // shared while an open runs, exclusive while the list changes
    std::vector<DeviceOpener> openers;
    bool installed = false;
};

Providers& TheProviders() {
    static Providers* providers = new Providers; // modules may unload from exit handlers
    return *providers;
}

HANDLE OpenWithNewestProvider(const DeviceOpenRequest& request) {
    Providers& p = TheProviders();
    std::shared_lock guard(p.lock);
    if (p.openers.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return p.openers.back()(request);
}

// A provider's descriptor with the provider's answers to device requests.
class ProvidedDevice final : public FdObject, public DeviceControl {
public:
    ProvidedDevice(int fd, bool canRead, bool canWrite, std::shared_ptr<DeviceRequests> requests)
        : FdObject(fd, canRead, canWrite), m_requests(std::move(requests)) {}

    BOOL Control(DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, DWORD& returned) override {
        return m_requests->Control(code, in, inSize, out, outSize, returned);
    }

private:
    std::shared_ptr<DeviceRequests> m_requests; // released before FdObject closes the descriptor
};

} // namespace

DeviceControl::~DeviceControl() = default;

} // namespace platform::win32::detail

namespace platform::win32 {

using detail::Providers;
using detail::TheProviders;

DeviceRequests::~DeviceRequests() = default;

HANDLE InsertDeviceHandle(int fd, bool canRead, bool canWrite, std::shared_ptr<DeviceRequests> requests) {
    if (!requests) {
        detail::FdObject closer(fd, false, false);
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    return detail::InsertForFd(
        fd, std::make_shared<detail::ProvidedDevice>(fd, canRead, canWrite, std::move(requests)));
}

void AddDeviceProvider(DeviceOpener opener) {
    Providers& p = TheProviders();
    std::unique_lock guard(p.lock);
    p.openers.push_back(opener);
    if (!p.installed) {
        detail::SetDeviceOpener(&detail::OpenWithNewestProvider);
        p.installed = true;
    }
}

void RemoveDeviceProvider(DeviceOpener opener) {
    Providers& p = TheProviders();
    std::unique_lock guard(p.lock);
    auto found = std::find(p.openers.rbegin(), p.openers.rend(), opener);
    if (found != p.openers.rend()) p.openers.erase(std::next(found).base());
}

} // namespace platform::win32

using namespace platform::win32::detail;

BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize,
                     LPVOID outBuffer, DWORD outBufferSize, LPDWORD bytesReturned, LPOVERLAPPED overlapped) {
    if (bytesReturned) *bytesReturned = 0;
    if (overlapped) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<KernelObject> object = Lookup(device);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto target = std::dynamic_pointer_cast<DeviceControl>(object);
    if (!target) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    DWORD returned = 0;
    const BOOL ok =
        target->Control(ioControlCode, inBuffer, inBufferSize, outBuffer, outBufferSize, returned);
    if (bytesReturned) *bytesReturned = returned;
    return ok;
}
