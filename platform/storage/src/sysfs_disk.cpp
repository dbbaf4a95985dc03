#include "sysfs_disk.h"

#include <charconv>

#include "win32/device_provider.h"

namespace platform::storage {
namespace {

using win32::SysfsAttribute;
using win32::SysfsRealPath;

std::string Parent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string Name(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folders from the disk's up to (not including) /sys/devices.
std::vector<std::string> Ancestors(const std::string& blockPath) {
    std::vector<std::string> folders;
    for (std::string path = blockPath; path.size() > 12 && path.rfind("/sys/devices/", 0) == 0;
         path = Parent(path))
        folders.push_back(path);
    return folders;
}

bool ParseNumber(std::string_view text, unsigned& value, int base = 10) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value, base);
    return error == std::errc() && next == end && !text.empty();
}

bool IsUsb(const std::string& folder) {
    return SysfsRealPath(folder + "/subsystem").ends_with("/bus/usb");
}

// "host:channel:target:lun", the name of a SCSI device's folder.
bool ScsiAddress(const std::string& name, unsigned& lun) {
    unsigned parts[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t colon = i < 3 ? name.find(':', start) : name.size();
        if (colon == std::string::npos ||
            !ParseNumber(std::string_view(name).substr(start, colon - start), parts[i]))
            return false;
        start = colon + 1;
    }
    lun = parts[3];
    return true;
}

} // namespace

std::vector<std::string> PhysicalDiskNames() {
    std::vector<std::string> disks;
    for (const std::string& name : win32::BlockDeviceNames()) {
        if (name.rfind("sr", 0) == 0) continue;
        if (SysfsRealPath("/sys/block/" + name).rfind("/sys/devices/virtual/", 0) == 0) continue;
        disks.push_back(name);
    }
    return disks;
}

STORAGE_BUS_TYPE BusTypeOf(const std::string& blockPath) {
    bool scsi = false;
    for (const std::string& folder : Ancestors(blockPath)) {
        const std::string name = Name(folder);
        unsigned number;
        if (IsUsb(folder)) return BusTypeUsb;
        if (name.rfind("nvme", 0) == 0) return BusTypeNvme;
        if (name.rfind("ata", 0) == 0 && ParseNumber(std::string_view(name).substr(3), number))
            return BusTypeSata;
        scsi = scsi || ScsiAddress(name, number);
    }
    return scsi ? BusTypeScsi : BusTypeUnknown;
}

std::optional<UsbStorageLocation> UsbStorageOf(const std::string& blockPath) {
    unsigned lun = 0;
    for (const std::string& folder : Ancestors(blockPath)) {
        unsigned number;
        ScsiAddress(Name(folder), lun);
        if (!IsUsb(folder) || !ParseNumber(SysfsAttribute(folder + "/bInterfaceNumber"), number, 16))
            continue;
        const std::string device = Parent(folder);
        unsigned bus, address;
        if (!ParseNumber(SysfsAttribute(device + "/busnum"), bus) ||
            !ParseNumber(SysfsAttribute(device + "/devnum"), address) || bus > 255 || address > 255 ||
            number > 255 || lun > 15)
            return std::nullopt;
        return UsbStorageLocation{uint8_t(bus), uint8_t(address), uint8_t(number), uint8_t(lun)};
    }
    return std::nullopt;
}

} // namespace platform::storage
