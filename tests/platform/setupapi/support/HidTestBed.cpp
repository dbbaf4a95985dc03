#include "HidTestBed.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace setupapi_test {
namespace {

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

void Append16(std::vector<uint8_t>& v, uint16_t value) {
    v.push_back(uint8_t(value));
    v.push_back(uint8_t(value >> 8));
}

// Device descriptor and one configuration with one HID interface per report descriptor.
std::vector<uint8_t> Descriptors(uint16_t vid, uint16_t pid, uint16_t rev,
                                 const std::vector<std::vector<uint8_t>>& reports) {
    std::vector<uint8_t> d = {0x12, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x40};
    Append16(d, vid);
    Append16(d, pid);
    Append16(d, rev);
    d.insert(d.end(), {0x01, 0x02, 0x00, 0x01});
    const size_t config = d.size();
    d.insert(d.end(), {0x09, 0x02, 0x00, 0x00, uint8_t(reports.size()), 0x01, 0x00, 0x80, 0x32});
    for (size_t i = 0; i < reports.size(); ++i) {
        d.insert(d.end(), {0x09, 0x04, uint8_t(i), 0x00, 0x01, 0x03, 0x00, 0x00, 0x00});
        d.insert(d.end(), {0x09, 0x21, 0x11, 0x01, 0x00, 0x01, 0x22});
        Append16(d, uint16_t(reports[i].size()));
        d.insert(d.end(), {0x07, 0x05, uint8_t(0x81 + i), 0x03, 0x40, 0x00, 0x01});
    }
    const uint16_t total = uint16_t(d.size() - config);
    d[config + 2] = uint8_t(total);
    d[config + 3] = uint8_t(total >> 8);
    return d;
}

} // namespace

std::vector<uint8_t> ReportDescriptor(const std::vector<Collection>& collections) {
    std::vector<uint8_t> r;
    for (const auto& c : collections) {
        if (c.usagePage <= 0xFF) {
            r.insert(r.end(), {0x05, uint8_t(c.usagePage)}); // Usage Page (1 byte)
        } else {
            r.push_back(0x06); // Usage Page (2 bytes)
            Append16(r, c.usagePage);
        }
        r.push_back(0x0A); // Usage (2 bytes)
        Append16(r, c.usage);
        r.insert(r.end(), {0xA1, 0x01});                                        // Collection (Application)
        if (c.usagePage >= 0xFF00) r.insert(r.end(), {0x09, 0x02, 0xA1, 0x02}); // Usage, Collection (Logical)
        r.insert(r.end(), {0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x08, 0x09, 0x03, 0x81, 0x02});
        if (c.usagePage >= 0xFF00) r.push_back(0xC0); // End Collection
        r.push_back(0xC0);                            // End Collection
    }
    return r;
}

HidTestBed::HidTestBed() : m_bed(umockdev_testbed_new()) {}

HidTestBed::~HidTestBed() {
    g_object_unref(m_bed);
}

std::string HidTestBed::Path(const std::string& name) const {
    std::string path = "/devices/usb" + name.substr(0, name.find('-'));
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
        path += "/" + name.substr(0, dot);
    return path + "/" + name;
}

void HidTestBed::Add(const std::string& record) {
    GError* error = nullptr;
    ASSERT_TRUE(umockdev_testbed_add_from_string(m_bed, record.c_str(), &error))
        << (error ? error->message : "") << "\n"
        << record;
}

void HidTestBed::Plug(const std::string& name, int devnum, uint16_t vid, uint16_t pid, uint16_t rev,
                      const std::vector<std::vector<uint8_t>>& reports) {
    const int bus = std::atoi(name.c_str());
    if (std::find(m_buses.begin(), m_buses.end(), bus) == m_buses.end()) {
        m_buses.push_back(bus);
        const std::string b = std::to_string(bus);
        Add("P: /devices/usb" + b + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: busnum=" + b +
            "\\n\nA: devnum=1\\n\nH: descriptors=" + Hex(Descriptors(0x1d6b, 0x0002, 0x0601, {})) + "\n");
    }
    char node[32];
    std::snprintf(node, sizeof node, "bus/usb/%03d/%03d", bus, devnum);
    const std::string path = Path(name), b = std::to_string(bus), n = std::to_string(devnum);
    Add("P: " + path + "\nN: " + node + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: BUSNUM=" + b +
        "\nE: DEVNUM=" + n + "\nE: DEVNAME=/dev/" + node + "\nA: busnum=" + b + "\\n\nA: devnum=" + n +
        "\\n\nA: bConfigurationValue=1\\n\nA: speed=480\\n\nH: descriptors=" +
        Hex(Descriptors(vid, pid, rev, reports)) + "\n");
    for (size_t i = 0; i < reports.size(); ++i) {
        const std::string itf = path + "/" + name + ":1." + std::to_string(i);
        char number[24], hid[40];
        std::snprintf(number, sizeof number, "%02zx", i);
        std::snprintf(hid, sizeof hid, "0003:%04X:%04X.%04X", vid, pid, m_nextHid++);
        Add("P: " + itf +
            "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nA: bInterfaceClass=03\\n\nA: bInterfaceNumber=" +
            number + "\\n\n");
        Add("P: " + itf + "/" + hid +
            "\nE: SUBSYSTEM=hid\nE: DRIVER=hid-generic\nH: report_descriptor=" + Hex(reports[i]) + "\n");
        m_hidPaths[name + ":" + std::to_string(i)] = "/sys" + itf + "/" + hid;
    }
}

// The test bed leaves the bus links of removed devices behind, which would refuse a device plugged
// again under the same name.
void HidTestBed::RemoveDanglingBusLinks() {
    gchar* sysDir = umockdev_testbed_get_sys_dir(m_bed);
    const std::filesystem::path bus = std::filesystem::path(sysDir) / "bus";
    g_free(sysDir);
    std::error_code ec;
    for (const auto& kind : std::filesystem::directory_iterator(bus, ec))
        for (const auto& link : std::filesystem::directory_iterator(kind.path() / "devices", ec))
            if (link.is_symlink() && !std::filesystem::exists(link.path()))
                std::filesystem::remove(link.path(), ec);
}

void HidTestBed::DetachDriver(const std::string& name, int interfaceNumber) {
    auto it = m_hidPaths.find(name + ":" + std::to_string(interfaceNumber));
    ASSERT_NE(it, m_hidPaths.end()) << name << " has no HID interface " << interfaceNumber;
    umockdev_testbed_uevent(m_bed, it->second.c_str(), "remove");
    umockdev_testbed_remove_device(m_bed, it->second.c_str());
    RemoveDanglingBusLinks();
    m_hidPaths.erase(it);
}

void HidTestBed::Unplug(const std::string& name) {
    const std::string sys = "/sys" + Path(name);
    umockdev_testbed_uevent(m_bed, sys.c_str(), "remove");
    umockdev_testbed_remove_device(m_bed, sys.c_str());
    RemoveDanglingBusLinks();
    for (auto it = m_hidPaths.begin(); it != m_hidPaths.end();)
        it = it->first.rfind(name + ":", 0) == 0 ? m_hidPaths.erase(it) : std::next(it);
}

ArrivalAnnouncer::ArrivalAnnouncer(Sink sink) {
    if (!sink) sink = [](HWND, WPARAM, const DEV_BROADCAST_DEVICEINTERFACE_W*) { return LRESULT{0}; };
    platform::test::SetDeviceChangeSink(std::move(sink));
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"SETUPAPI_TEST_ARRIVALS";
    RegisterClassW(&wc);
    m_window = CreateWindowExW(0, L"SETUPAPI_TEST_ARRIVALS", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
    if (m_window) m_registration = RegisterDeviceNotificationW(m_window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

ArrivalAnnouncer::~ArrivalAnnouncer() {
    if (m_registration) UnregisterDeviceNotification(m_registration);
    platform::test::SetDeviceChangeSink(nullptr);
    if (m_window) DestroyWindow(m_window);
}

} // namespace setupapi_test
