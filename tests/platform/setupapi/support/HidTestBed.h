#pragma once
// A umockdev test bed of USB devices with HID interfaces, each bound to the HID driver with its report
// descriptor, for the device listing's tests. Test binaries run with libumockdev-preload.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <umockdev.h>
#include <windows.h>

namespace setupapi_test {

struct Collection {
    uint16_t usagePage;
    uint16_t usage;
};

// A report descriptor with one top-level application collection per entry, each holding one 8-byte
// input report (and, for a vendor page, a nested logical collection).
std::vector<uint8_t> ReportDescriptor(const std::vector<Collection>& collections);

class HidTestBed {
public:
    HidTestBed();
    ~HidTestBed();
    HidTestBed(const HidTestBed&) = delete;
    HidTestBed& operator=(const HidTestBed&) = delete;

    // A USB device named as the kernel names it ("1-2", "1-3.4": the hub "1-3" plugged before) with
    // one HID interface per report descriptor, numbered from 0, each with its HID device. The device's
    // arrival is announced before its interfaces appear, as the kernel does.
    void Plug(const std::string& name, int devnum, uint16_t vid, uint16_t pid, uint16_t rev,
              const std::vector<std::vector<uint8_t>>& reports);
    // The HID device of the interface goes while the USB device stays, as when the device library
    // claims the interface.
    void DetachDriver(const std::string& name, int interfaceNumber);
    // The device leaves with everything below it.
    void Unplug(const std::string& name);

    UMockdevTestbed* bed() const { return m_bed; }

private:
    std::string Path(const std::string& name) const;
    void Add(const std::string& record);
    void RemoveDanglingBusLinks();

    UMockdevTestbed* m_bed;
    std::map<std::string, std::string> m_hidPaths; // "<name>:<interface>" -> sysfs path of its HID device
    std::vector<int> m_buses;
    int m_nextHid = 1;
};

// A window registered for USB device notifications, as the device library's detector is, whose
// notifications a sink answers (by default with 0): arrivals are then announced, and the listing reads
// each one first.
class ArrivalAnnouncer {
public:
    using Sink = std::function<LRESULT(HWND, WPARAM, const DEV_BROADCAST_DEVICEINTERFACE_W*)>;
    explicit ArrivalAnnouncer(Sink sink = nullptr);
    ~ArrivalAnnouncer();
    ArrivalAnnouncer(const ArrivalAnnouncer&) = delete;
    ArrivalAnnouncer& operator=(const ArrivalAnnouncer&) = delete;
    bool Registered() const { return m_registration != nullptr; }

private:
    HWND m_window = nullptr;
    HDEVNOTIFY m_registration = nullptr;
};

} // namespace setupapi_test
