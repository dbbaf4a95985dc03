// Finding, opening and closing the controller, its endpoints and its report size.
#include "transport/HidReportDescriptor.h"
#include "transport/UsbMonitor.h"
#include "transport/UsbSendThread.h"

#include "protocol/PacketFormat.h"

#include "Log.h"

#include <libusb.h>

#include <vector>

namespace {

constexpr uint8_t kDirectionIn = 0x80;
constexpr uint8_t kGetReportDescriptorType = 0x81;  // device to host, standard, interface
constexpr uint16_t kReportDescriptorValue = 0x2200;
constexpr uint16_t kDescriptorBufferSize = 2048;
constexpr unsigned kDescriptorTimeoutMs = 1000;

UsbOpenResult ResultOf(int libusbError) {
    switch (libusbError) {
    case LIBUSB_ERROR_ACCESS: return UsbOpenResult::AccessDenied;
    case LIBUSB_ERROR_BUSY: return UsbOpenResult::Busy;
    case LIBUSB_ERROR_NO_DEVICE: return UsbOpenResult::Gone;
    case LIBUSB_ERROR_NOT_FOUND: return UsbOpenResult::NotFound;
    default: return UsbOpenResult::Failed;
    }
}

const char* Describe(UsbOpenResult result) {
    switch (result) {
    case UsbOpenResult::Opened: return "opened";
    case UsbOpenResult::NotFound: return "no such device";
    case UsbOpenResult::AccessDenied: return "no permission for its device node (a udev rule for the controller grants it)";
    case UsbOpenResult::Busy: return "another program holds its interface";
    case UsbOpenResult::Gone: return "it left the bus";
    case UsbOpenResult::NoEndpoints: return "no interrupt endpoints of the controller's form";
    case UsbOpenResult::BadReportSize: return "its report descriptor gives no usable report size";
    case UsbOpenResult::StillMonitoring: return "the threads of the lost device still run";
    case UsbOpenResult::Failed: break;
    }
    return "the USB layer failed";
}

DWORD LastErrorOf(UsbOpenResult result) {
    switch (result) {
    case UsbOpenResult::Opened: return ERROR_SUCCESS;
    case UsbOpenResult::NotFound: return ERROR_DEV_NOT_EXIST;
    case UsbOpenResult::AccessDenied: return ERROR_ACCESS_DENIED;
    case UsbOpenResult::Busy:
    case UsbOpenResult::StillMonitoring: return ERROR_BUSY;
    case UsbOpenResult::Gone: return ERROR_DEVICE_NOT_CONNECTED;
    case UsbOpenResult::NoEndpoints:
    case UsbOpenResult::BadReportSize: return ERROR_NOT_SUPPORTED;
    case UsbOpenResult::Failed: break;
    }
    return ERROR_IO_DEVICE;
}

// Opens the first device of the list with the ids (a libusb error when none or when opening fails).
int OpenByIds(uint16_t vendorId, uint16_t productId, libusb_device_handle** handle) {
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(nullptr, &list);
    if (count < 0) return int(count);
    int result = LIBUSB_ERROR_NOT_FOUND;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor desc{};
        if (libusb_get_device_descriptor(list[i], &desc) < 0) continue;
        if (desc.idVendor != vendorId || desc.idProduct != productId) continue;
        result = libusb_open(list[i], handle);
        break;
    }
    libusb_free_device_list(list, 1);
    return result;
}

}  // namespace

bool CUsbMonitor::DetectDevice(std::vector<UsbIdPair>& ids) {
    CScopeLog trace("CUsbMonitor::DetectDevice");
    if (!m_bLibusbReady) return false;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(nullptr, &list);
    if (count < 1) {
        if (count == 0) libusb_free_device_list(list, 1);
        return false;
    }
    std::vector<UsbIdPair> present;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor desc{};
        if (libusb_get_device_descriptor(list[i], &desc) < 0) continue;
        LogPrintfW(L"desc.idVendor(0x%08X, %d), desc.idProduct(0x%08X, %d)", desc.idVendor, desc.idVendor,
                   desc.idProduct, desc.idProduct);
        for (const UsbIdPair& id : ids)
            if (id.first == desc.idVendor && id.second == desc.idProduct) present.push_back(id);
    }
    libusb_free_device_list(list, 1);
    ids = std::move(present);
    return !ids.empty();
}

bool CUsbMonitor::OpenDevice(uint16_t vendorId, uint16_t productId) {
    CScopeLog trace("CUsbMonitor::OpenDevice");
    if (IsConnected()) {
        m_openResult = UsbOpenResult::Opened;
        return true;
    }
    m_nVendorId = vendorId;
    m_nProductId = productId;
    if (m_pSendThread->IsRunning()) {
        // A lost device's threads still use its handle; the removal's StopMonitoring comes first.
        Refuse(UsbOpenResult::StillMonitoring, "open", 0);
        SetLastError(LastErrorOf(m_openResult));
        return false;
    }
    ClearDeviceState();
    if (!m_bLibusbReady) {
        Refuse(UsbOpenResult::Failed, "libusb_init", 0);
        SetLastError(LastErrorOf(m_openResult));
        return false;
    }

    libusb_device_handle* handle = nullptr;
    const int result = OpenByIds(vendorId, productId, &handle);
    if (result < 0 || !handle) {
        Refuse(ResultOf(result), "libusb_open", result);
    } else {
        m_hDevice = handle;
        if (!GetEndPoint() && !GetEndPoint_Bulk()) Refuse(UsbOpenResult::NoEndpoints, "endpoint search", 0);
        else if (GetHidRecordSize()) m_bOpen.store(true);
    }
    if (!m_bOpen.load()) {
        ClearDeviceState();
        SetLastError(LastErrorOf(m_openResult));
        return false;
    }
    m_openResult = UsbOpenResult::Opened;
    LogPrintfA("%s, %04X:%04X, interface(%d), endpoint in(0x%02X) out(0x%02X), bulk_size(%d)",
               "CUsbMonitor::OpenDevice", vendorId, productId, m_nInterface, m_nEndpointIn, m_nEndpointOut,
               m_nBulkSize);
    return true;
}

bool CUsbMonitor::Refuse(UsbOpenResult result, const char* step, int libusbError) {
    m_openResult = result;
    LogPrintfA("%s, cannot open %04X:%04X at %s: %s%s%s", "CUsbMonitor::OpenDevice", m_nVendorId, m_nProductId,
               step, Describe(result), libusbError ? ", libusb " : "",
               libusbError ? libusb_error_name(libusbError) : "");
    return false;
}

bool CUsbMonitor::IsConnected() {
    CScopeLog trace("CUsbMonitor::IsConnected");
    // libusb answers a repeated claim from its own records, so the probe asks the kernel which
    // driver holds the interface: a device that left the bus answers that it is gone.
    if (m_bOpen.load() && m_hDevice &&
        libusb_kernel_driver_active(m_hDevice, m_nInterface) == LIBUSB_ERROR_NO_DEVICE)
        m_bOpen.store(false);
    return m_bOpen.load();
}

bool CUsbMonitor::GetEndPoint() {
    CScopeLog trace("CUsbMonitor::GetEndPoint");
    if (!m_hDevice) return false;
    if (m_nEndpointIn && m_nEndpointOut) return true;
    // Interrupt or bulk (not control) endpoints with numbers 3, 7, 11 or 15.
    return SearchEndPoints([](uint8_t attributes, uint8_t address) {
        return (attributes & LIBUSB_TRANSFER_TYPE_MASK) != 0 && (address & 3) == 3;
    });
}

bool CUsbMonitor::GetEndPoint_Bulk() {
    CScopeLog trace("CUsbMonitor::GetEndPoint_Bulk");
    if (!m_hDevice) return false;
    m_nEndpointIn = m_nEndpointOut = 0;
    // Bulk or interrupt endpoints with numbers 2, 3, 6, 7, 10, 11, 14 or 15.
    return SearchEndPoints([](uint8_t attributes, uint8_t address) { return (attributes & 2) && (address & 2); });
}

bool CUsbMonitor::SearchEndPoints(bool (*qualifies)(uint8_t attributes, uint8_t address)) {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_config_descriptor(libusb_get_device(m_hDevice), 0, &config) < 0 || !config) return false;
    bool tookIn = false, tookOut = false;
    for (int i = 0; i < config->bNumInterfaces; ++i) {
        const libusb_interface& interface = config->interface[i];
        for (int a = 0; a < interface.num_altsetting; ++a) {
            const libusb_interface_descriptor& setting = interface.altsetting[a];
            for (int e = 0; e < setting.bNumEndpoints; ++e) {
                const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
                if (!qualifies(endpoint.bmAttributes, endpoint.bEndpointAddress)) continue;
                if (endpoint.bEndpointAddress & kDirectionIn) {
                    if (!m_nEndpointIn) {
                        m_nEndpointIn = endpoint.bEndpointAddress;
                        tookIn = true;
                    }
                } else if (!m_nEndpointOut) {
                    m_nEndpointOut = endpoint.bEndpointAddress;
                    tookOut = true;
                    // The interface that is claimed: the one the OUT endpoint belongs to.
                    m_nInterface = setting.bInterfaceNumber;
                }
            }
        }
    }
    libusb_free_config_descriptor(config);
    return tookIn && tookOut;
}

bool CUsbMonitor::GetHidRecordSize() {
    CScopeLog trace("CUsbMonitor::GetHidRecordSize");
    if (!m_hDevice) return false;

    // The kernel's HID driver holds the interface: take this one interface from it, and give it back
    // when the device is closed.
    int result = libusb_kernel_driver_active(m_hDevice, m_nInterface);
    if (result == 1) {
        result = libusb_detach_kernel_driver(m_hDevice, m_nInterface);
        if (result < 0) return Refuse(ResultOf(result), "libusb_detach_kernel_driver", result);
        m_bDriverDetached = true;
    } else if (result < 0 && result != LIBUSB_ERROR_NOT_SUPPORTED) {
        return Refuse(ResultOf(result), "libusb_kernel_driver_active", result);
    }
    LogPrintfA("call libusb_claim_interface");
    result = libusb_claim_interface(m_hDevice, m_nInterface);
    if (result < 0) return Refuse(ResultOf(result), "libusb_claim_interface", result);
    m_bClaimed = true;

    std::vector<uint8_t> descriptor(kDescriptorBufferSize, 0);
    LogPrintfA("call libusb_control_transfer");
    const int length = libusb_control_transfer(m_hDevice, kGetReportDescriptorType, LIBUSB_REQUEST_GET_DESCRIPTOR,
                                               kReportDescriptorValue, uint16_t(m_nInterface), descriptor.data(),
                                               kDescriptorBufferSize, kDescriptorTimeoutMs);
    if (length < 0) {
        return Refuse(length == LIBUSB_ERROR_NO_DEVICE ? UsbOpenResult::Gone : UsbOpenResult::BadReportSize,
                      "the report descriptor read", length);
    }
    // The framing needs room for a payload byte in every frame and a frame length that fits a byte.
    const int reportSize = HidInputReportBytes(descriptor.data(), size_t(length));
    if (!IsUsableReportSize(reportSize)) {
        LogPrintfA("%s, report size(%d) outside %d to %d", "CUsbMonitor::GetHidRecordSize", reportSize,
                   kMinReportSize, kMaxReportSize);
        return Refuse(UsbOpenResult::BadReportSize, "the report descriptor", 0);
    }
    m_nBulkSize = reportSize;
    return true;
}

void CUsbMonitor::ClearDeviceState() {
    if (m_hDevice) {
        if (m_bClaimed) libusb_release_interface(m_hDevice, m_nInterface);
        if (m_bDriverDetached) {
            const int result = libusb_attach_kernel_driver(m_hDevice, m_nInterface);
            if (result < 0 && result != LIBUSB_ERROR_NO_DEVICE)
                LogPrintfA("%s, libusb_attach_kernel_driver(%d - %s)", "CUsbMonitor::ClearDeviceState", result,
                           libusb_error_name(result));
        }
        libusb_close(m_hDevice);
    }
    m_hDevice = nullptr;
    m_nEndpointIn = m_nEndpointOut = 0;
    m_nInterface = 0;
    m_bOpen.store(false);
    m_bClaimed = false;
    m_bDriverDetached = false;
}
