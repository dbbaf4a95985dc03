#include "device_name.h"

#include <algorithm>

#include "sysfs_disk.h"
#include "win32/device.h"
#include "win32/device_provider.h"
#include "win32/errors.h"

namespace platform::storage {
namespace {

// The decimal number that follows `prefix`, as in "PHYSICALDRIVE12": no sign, no leading zero, at most
// five digits.
bool NumberAfter(const std::wstring& name, std::wstring_view prefix, DWORD& number) {
    if (!name.starts_with(prefix)) return false;
    const std::wstring_view digits = std::wstring_view(name).substr(prefix.size());
    if (digits.empty() || digits.size() > 5 || (digits.size() > 1 && digits[0] == L'0')) return false;
    number = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') return false;
        number = number * 10 + DWORD(c - L'0');
    }
    return true;
}

void Number(DeviceTarget& target) {
    if (target.blockName.rfind("sr", 0) == 0) {
        target.kind = DeviceTarget::Kind::CdRom;
        const std::wstring name(target.blockName.begin(), target.blockName.end());
        target.numbered = NumberAfter(name, L"sr", target.number);
        return;
    }
    const std::vector<std::string> disks = PhysicalDiskNames();
    auto found = std::find(disks.begin(), disks.end(), target.blockName);
    target.kind = DeviceTarget::Kind::Disk;
    target.numbered = found != disks.end();
    target.number = target.numbered ? DWORD(found - disks.begin()) : 0;
}

} // namespace

DWORD ResolveDeviceName(const std::wstring& name, DeviceTarget& target) {
    target = DeviceTarget{};
    DWORD number = 0;
    if (name.size() == 2 && name[1] == L':') {
        const std::string node = win32::DriveLetterToDeviceNode(name[0]);
        if (node.rfind("/dev/", 0) != 0) return ERROR_FILE_NOT_FOUND;
        target.blockName = node.substr(5);
    } else if (NumberAfter(name, L"PHYSICALDRIVE", number)) {
        const std::vector<std::string> disks = PhysicalDiskNames();
        if (number >= disks.size()) return ERROR_FILE_NOT_FOUND;
        target.blockName = disks[number];
    } else if (NumberAfter(name, L"CDROM", number)) {
        target.blockName = "sr" + std::to_string(number);
        const std::vector<std::string> blocks = win32::BlockDeviceNames();
        if (std::find(blocks.begin(), blocks.end(), target.blockName) == blocks.end())
            return ERROR_FILE_NOT_FOUND;
    } else {
        return ERROR_FILE_NOT_FOUND;
    }
    Number(target);
    return 0;
}

} // namespace platform::storage
