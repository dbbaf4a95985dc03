#pragma once
// The controller's USB interface: finds and opens the controller through libusb (default context,
// synchronous API), learns its report size, and runs the send and receive threads that move commands,
// replies and reports.
#include "transport/Cmd.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

struct libusb_device_handle;
class CUsbSendThread;
class CUsbRecvThread;

// Called with every report the controller sends (a short packet, or a reassembled long packet).
using RecvCallback = std::function<bool(const uint8_t* data, int32_t size)>;

// Vendor and product id.
using UsbIdPair = std::pair<uint16_t, uint16_t>;

// Why the last OpenDevice failed, so that the user can be told the cause.
enum class UsbOpenResult {
    Opened,
    NotFound,       // no device with the ids
    AccessDenied,   // no permission for its device node (a udev rule grants it)
    Busy,           // another program holds its interface
    Gone,           // it left the bus while being opened
    NoEndpoints,    // no interrupt endpoint pair of the controller's form
    BadReportSize,  // the report descriptor could not be read or gives a size outside 6 to 255
    StillMonitoring,  // the threads of a lost device still run: stop them first
    Failed,         // any other libusb error
};

class CUsbMonitor {
public:
    CUsbMonitor();
    ~CUsbMonitor();
    CUsbMonitor(const CUsbMonitor&) = delete;
    CUsbMonitor& operator=(const CUsbMonitor&) = delete;

    // Replaces the wanted pairs by those present, in device-list order (a device matching twice is
    // listed twice); true when any is present.
    bool DetectDevice(std::vector<UsbIdPair>& ids);
    // Opens the first device with the ids, finds its endpoints, takes its interface from the kernel
    // driver, claims it and reads the report size. On failure everything is given back, the cause is
    // logged and kept for GetOpenResult, and the last error is set.
    bool OpenDevice(uint16_t vendorId, uint16_t productId);
    UsbOpenResult GetOpenResult() const { return m_openResult; }
    // Open, and the device still on the bus.
    bool IsConnected();

    bool GetEndPoint();
    bool GetEndPoint_Bulk();
    bool GetHidRecordSize();

    void StartMonitoring();
    // Cancels the command in flight, ends both threads (the receive thread within one read) and
    // closes the device.
    void StopMonitoring();

    // For good, before the monitor's owner goes: every sender waiting for a command returns at once
    // (cancelled), and so does every later one.
    void AbortCommands();
    // Set once AbortCommands was called.
    HANDLE GetAbortEvent() const { return m_hAbortEvent; }

    // False (keeping the first) when the name is registered already.
    bool RegisterRecvCallback(const std::wstring& name, RecvCallback callback);
    void RemoveAllRecvCallback();

    // Hands a command to the send thread; without a running send thread it is cancelled at once, and
    // false is returned.
    bool SendCmd(const CCmdPtr& cmd);

private:
    friend class CUsbSendThread;
    friend class CUsbRecvThread;

    // The command in flight, read and replaced under one lock.
    CCmdPtr CurrentCmd() const;
    void SetCurrentCmd(const CCmdPtr& cmd);
    // Closes the handle after giving the interface back to the kernel driver, and clears the endpoints,
    // the interface and the open flag.
    void ClearDeviceState();
    // Takes the first endpoints that pass the test, searching every endpoint of every alternate
    // setting of every interface in order; true when both were taken.
    bool SearchEndPoints(bool (*qualifies)(uint8_t attributes, uint8_t address));
    // Logs why opening failed and keeps the cause; always false.
    bool Refuse(UsbOpenResult result, const char* step, int libusbError);

    int32_t m_nBulkSize = 0;
    libusb_device_handle* m_hDevice = nullptr;
    int32_t m_nEndpointIn = 0;
    int32_t m_nEndpointOut = 0;
    int32_t m_nInterface = 0;
    std::atomic<bool> m_bOpen{false};
    CCmdPtr m_pCurCmd;
    HANDLE m_hStopEvent;
    HANDLE m_hAbortEvent;
    std::shared_ptr<CUsbSendThread> m_pSendThread;
    std::shared_ptr<CUsbRecvThread> m_pRecvThread;

    mutable std::mutex m_curCmdLock;
    bool m_bLibusbReady = false;
    bool m_bClaimed = false;
    bool m_bDriverDetached = false;
    UsbOpenResult m_openResult = UsbOpenResult::NotFound;
    uint16_t m_nVendorId = 0;
    uint16_t m_nProductId = 0;
};
