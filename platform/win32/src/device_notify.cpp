// RegisterDeviceNotificationW: registrations as handles, and the send of each notification.
#include <cstddef>
#include <functional>
#include <mutex>

#include "device_internal.h"
#include "handles.h"
#include "win32/errors.h"
#include "win32/window.h"

namespace platform::win32::detail {
namespace {

using Sink = std::function<LRESULT(HWND, WPARAM, const DEV_BROADCAST_DEVICEINTERFACE_W*)>;

std::mutex g_sinkLock;
Sink g_sink;

class DeviceNotification : public KernelObject {
public:
    explicit DeviceNotification(std::shared_ptr<UsbNotifier> notifier) : m_notifier(std::move(notifier)) {}
    ~DeviceNotification() override { StopUsbNotifier(*m_notifier); }

private:
    std::shared_ptr<UsbNotifier> m_notifier;
};

} // namespace

LRESULT DeliverDeviceChange(HWND window, WPARAM event, const DEV_BROADCAST_DEVICEINTERFACE_W* record) {
    Sink sink;
    {
        std::lock_guard g(g_sinkLock);
        sink = g_sink;
    }
    if (sink) return sink(window, event, record);
    return SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(record));
}

} // namespace platform::win32::detail

using namespace platform::win32;
using namespace platform::win32::detail;

HDEVNOTIFY RegisterDeviceNotificationW(HANDLE recipient, LPVOID filter, DWORD flags) {
    auto* f = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(filter);
    if (!recipient || !f || flags != DEVICE_NOTIFY_WINDOW_HANDLE ||
        f->dbcc_size < offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) ||
        f->dbcc_devicetype != DBT_DEVTYP_DEVICEINTERFACE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!(f->dbcc_classguid == GUID_DEVINTERFACE_USB_DEVICE)) {
        SetLastError(ERROR_NOT_SUPPORTED); // only USB devices are watched
        return nullptr;
    }
    HWND window = static_cast<HWND>(recipient);
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto notifier = StartUsbNotifier(window);
    if (!notifier) return nullptr;
    return Insert(std::make_shared<DeviceNotification>(std::move(notifier)));
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY handle) {
    if (!LookupAs<DeviceNotification>(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The object stops its notifier when the table lets go of it.
    Remove(handle);
    return TRUE;
}

void platform::test::SetDeviceChangeSink(
    std::function<LRESULT(HWND window, WPARAM event, const DEV_BROADCAST_DEVICEINTERFACE_W* record)> sink) {
    std::lock_guard g(g_sinkLock);
    g_sink = std::move(sink);
}
