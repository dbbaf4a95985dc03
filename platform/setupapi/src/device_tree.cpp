#include "device_tree.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <tuple>

#include "hid_collections.h"
#include "setupapi.h"

namespace platform::setupapi {
namespace {

struct UsbDevice {
    std::string name;   // "1-3.4"
    std::string folder; // resolved sysfs folder
    int bus = 0;
    std::vector<int> ports;
    std::string devnum;
    uint16_t vid = 0, pid = 0, rev = 0;
    int hidInterfaces = 0; // HID interfaces of its first configuration
};

struct HidInterface {
    std::string interfaceFolder;
    std::string usbFolder;
    std::vector<HidCollection> collections;
};

// What is kept of an interface: its collections and the identity of the device they were read from,
// so that another device plugged into the same port never inherits them.
struct Kept {
    std::string usbFolder;
    std::string devnum;
    uint16_t vid, pid;
    std::vector<HidCollection> collections;
};

std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::string, Kept>& Cache() {
    static std::map<std::string, Kept> cache;
    return cache;
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string Parent(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::vector<std::string> Entries(const char* folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder)) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

int CountHidInterfaces(const std::vector<uint8_t>& d) {
    int count = 0, configurations = 0;
    for (size_t at = 18; at + 1 < d.size() && d[at] >= 2; at += d[at]) {
        if (d[at + 1] == 2 && ++configurations > 1) break; // configuration descriptor
        if (d[at + 1] == 4 && at + 5 < d.size() && d[at + 3] == 0 && d[at + 5] == 3) ++count;
    }
    return count;
}

// USB devices ("<bus>-<port path>"; root hubs and interfaces left out) by bus and port path.
std::vector<UsbDevice> UsbDevices() {
    std::vector<UsbDevice> devices;
    for (const auto& name : Entries("/sys/bus/usb/devices")) {
        size_t dash = name.find('-');
        if (dash == std::string::npos || dash == 0 || name.find(':') != std::string::npos) continue;
        const std::string link = "/sys/bus/usb/devices/" + name;
        std::vector<uint8_t> d = ReadBytes(link + "/descriptors");
        UsbDevice u;
        u.devnum = FirstLine(link + "/devnum");
        u.folder = RealPath(link);
        if (d.size() < 18 || d[1] != 1 || u.devnum.empty() || u.folder.empty()) continue;
        u.name = name;
        u.bus = std::atoi(name.c_str());
        for (size_t at = dash + 1; at < name.size();) {
            size_t dot = name.find('.', at);
            if (dot == std::string::npos) dot = name.size();
            u.ports.push_back(std::atoi(name.substr(at, dot - at).c_str()));
            at = dot + 1;
        }
        u.vid = uint16_t(d[8] | d[9] << 8);
        u.pid = uint16_t(d[10] | d[11] << 8);
        u.rev = uint16_t(d[12] | d[13] << 8);
        u.hidInterfaces = CountHidInterfaces(d);
        devices.push_back(std::move(u));
    }
    std::sort(devices.begin(), devices.end(), [](const UsbDevice& a, const UsbDevice& b) {
        return std::tie(a.bus, a.ports) < std::tie(b.bus, b.ports);
    });
    return devices;
}

// HID devices whose parent is an interface folder ("<device>:<configuration>.<interface>").
std::vector<HidInterface> HidInterfaces() {
    std::vector<HidInterface> found;
    for (const auto& name : Entries("/sys/bus/hid/devices")) {
        std::string folder = RealPath("/sys/bus/hid/devices/" + name);
        std::string itf = Parent(folder);
        if (folder.empty() || itf.substr(itf.find_last_of('/') + 1).find(':') == std::string::npos) continue;
        std::ifstream probe(folder + "/report_descriptor", std::ios::binary);
        if (!probe) continue;
        found.push_back({itf, Parent(itf), TopLevelCollections(ReadBytes(folder + "/report_descriptor"))});
    }
    return found;
}

const UsbDevice* FindByFolder(const std::vector<UsbDevice>& devices, const std::string& folder) {
    for (const auto& d : devices)
        if (d.folder == folder) return &d;
    return nullptr;
}

// Hold CacheLock().
void Keep(const std::vector<UsbDevice>& devices, const std::vector<HidInterface>& hid) {
    for (const auto& h : hid)
        if (const UsbDevice* d = FindByFolder(devices, h.usbFolder))
            Cache()[h.interfaceFolder] = Kept{d->folder, d->devnum, d->vid, d->pid, h.collections};
}

// Hold CacheLock().
void DropGone(const std::vector<UsbDevice>& devices) {
    for (auto it = Cache().begin(); it != Cache().end();) {
        const UsbDevice* d = FindByFolder(devices, it->second.usbFolder);
        bool same =
            d && d->devnum == it->second.devnum && d->vid == it->second.vid && d->pid == it->second.pid;
        it = same ? std::next(it) : Cache().erase(it);
    }
}

// Interfaces by configuration and interface number ("1-2:1.10" after "1-2:1.2").
std::pair<int, int> InterfaceOrder(const std::string& folder) {
    std::string tail = folder.substr(folder.find_last_of(':') + 1);
    size_t dot = tail.find('.');
    return {std::atoi(tail.c_str()), dot == std::string::npos ? 0 : std::atoi(tail.c_str() + dot + 1)};
}

std::wstring Wide(const char* ascii) {
    return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

template <typename... A> std::wstring Id(const char* format, A... args) {
    char text[96];
    std::snprintf(text, sizeof text, format, args...);
    return Wide(text);
}

} // namespace

std::vector<PresentDevice> ListPresentDevices() {
    const std::vector<UsbDevice> devices = UsbDevices();
    const std::vector<HidInterface> hid = HidInterfaces();
    std::vector<PresentDevice> list;
    for (const auto& d : devices)
        list.push_back({L"USB",
                        GUID_DEVCLASS_USB,
                        {Id("USB\\VID_%04X&PID_%04X&REV_%04X", d.vid, d.pid, d.rev),
                         Id("USB\\VID_%04X&PID_%04X", d.vid, d.pid)}});

    std::lock_guard g(CacheLock());
    Keep(devices, hid);
    DropGone(devices);
    for (const auto& d : devices) {
        std::vector<std::pair<std::string, const Kept*>> interfaces;
        for (const auto& [folder, kept] : Cache())
            if (kept.usbFolder == d.folder) interfaces.emplace_back(folder, &kept);
        std::sort(interfaces.begin(), interfaces.end(), [](const auto& a, const auto& b) {
            return InterfaceOrder(a.first) < InterfaceOrder(b.first);
        });
        for (const auto& [folder, kept] : interfaces) {
            const auto& collections = kept->collections;
            for (size_t i = 0; i < collections.size(); ++i) {
                const std::wstring col = collections.size() > 1 ? Id("&Col%02d", int(i + 1)) : std::wstring();
                const HidCollection& c = collections[i];
                list.push_back({L"HIDClass",
                                GUID_DEVCLASS_HIDCLASS,
                                {Id("HID\\VID_%04X&PID_%04X&REV_%04X", d.vid, d.pid, d.rev) + col,
                                 Id("HID\\VID_%04X&PID_%04X", d.vid, d.pid) + col,
                                 Id("HID\\VID_%04X&UP:%04X_U:%04X", d.vid, c.usagePage, c.usage),
                                 Id("HID_DEVICE_UP:%04X_U:%04X", c.usagePage, c.usage), L"HID_DEVICE"}});
            }
        }
    }
    return list;
}

bool ReadCollectionsOf(const std::string& usbName) {
    const std::vector<UsbDevice> devices = UsbDevices();
    const UsbDevice* device = nullptr;
    for (const auto& d : devices)
        if (d.name == usbName) device = &d;
    if (!device) return true;
    std::vector<HidInterface> below;
    for (auto& h : HidInterfaces())
        if (h.usbFolder == device->folder) below.push_back(std::move(h));
    std::lock_guard g(CacheLock());
    Keep(devices, below);
    return static_cast<int>(below.size()) >= device->hidInterfaces;
}

void ForgetCollections() {
    std::lock_guard g(CacheLock());
    Cache().clear();
}

} // namespace platform::setupapi
