// The logical drives: C: is the root file system, removable and optical disks get letters from D: up.
#include <algorithm>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

#include "device_sysfs.h"
#include "win32/device.h"
#include "win32/errors.h"

namespace platform::win32::detail {
namespace {

struct Drive {
    wchar_t letter;
    UINT type;
    std::string node; // "/dev/sdb"
};

struct DriveTable {
    std::mutex lock;
    std::map<std::string, wchar_t> letters; // resolved sysfs path of the disk → its letter
};

DriveTable& Table() {
    static DriveTable* table = new DriveTable;
    return *table;
}

// The disk holding the root file system, never handed out as a drive (it is C:).
std::string RootDisk() {
    struct stat st;
    if (stat("/", &st) != 0) return {};
    std::string dev = "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    std::string path = SysfsRealPath(dev);
    if (path.empty()) return {};
    // A partition's folder sits inside its disk's folder.
    if (!SysfsAttribute(path + "/partition").empty()) path = path.substr(0, path.rfind('/'));
    return path;
}

bool OnUsb(std::string path) {
    while (path.size() > 5) { // stops at "/sys"
        if (SysfsRealPath(path + "/subsystem").ends_with("/bus/usb")) return true;
        path = path.substr(0, path.rfind('/'));
    }
    return false;
}

// Reads /sys/block, drops the letters of disks that went and gives new disks the lowest free letters.
std::vector<Drive> ReadDrives() {
    struct Found {
        std::string key;
        UINT type;
        std::string node;
    };
    std::vector<Found> found;
    const std::string root = RootDisk();
    for (const auto& name : BlockDeviceNames()) {
        std::string path = SysfsRealPath("/sys/block/" + name);
        if (path.empty()) path = "/sys/block/" + name;
        if (path == root) continue;
        UINT type;
        if (name.rfind("sr", 0) == 0) {
            type = DRIVE_CDROM;
        } else if (SysfsAttribute(path + "/removable") == "1" || OnUsb(path)) {
            type = DRIVE_REMOVABLE;
        } else {
            continue;
        }
        found.push_back({path, type, "/dev/" + name});
    }

    auto& table = Table();
    std::lock_guard g(table.lock);
    for (auto it = table.letters.begin(); it != table.letters.end();) {
        bool present = false;
        for (const auto& f : found) present = present || f.key == it->first;
        it = present ? std::next(it) : table.letters.erase(it);
    }
    std::vector<Drive> drives;
    for (const auto& f : found) {
        auto it = table.letters.find(f.key);
        if (it == table.letters.end()) {
            wchar_t letter = L'D';
            for (; letter <= L'Z'; ++letter) {
                bool used = false;
                for (const auto& [key, l] : table.letters) used = used || l == letter;
                if (!used) break;
            }
            if (letter > L'Z') continue; // no letter left: the disk gets none, as on Windows
            it = table.letters.emplace(f.key, letter).first;
        }
        drives.push_back({it->second, f.type, f.node});
    }
    std::sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
    return drives;
}

// The letter of "X:", "X:\\" or "X:/" (either case); 0 for anything else.
wchar_t RootLetter(LPCWSTR root) {
    if (!root || !root[0] || root[1] != L':') return 0;
    wchar_t c = root[0];
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    if (c < L'A' || c > L'Z') return 0;
    if (root[2] == 0 || ((root[2] == L'\\' || root[2] == L'/') && root[3] == 0)) return c;
    return 0;
}

} // namespace
} // namespace platform::win32::detail

using namespace platform::win32::detail;

DWORD GetLogicalDrives() {
    DWORD mask = 1u << 2; // C:
    for (const auto& d : ReadDrives()) mask |= 1u << (d.letter - L'A');
    return mask;
}

DWORD GetLogicalDriveStringsW(DWORD bufferLength, LPWSTR buffer) {
    std::wstring list = L"C:\\";
    list += L'\0';
    for (const auto& d : ReadDrives()) {
        list += d.letter;
        list += L":\\";
        list += L'\0';
    }
    DWORD length = static_cast<DWORD>(list.size()); // without the final terminator
    if (!buffer || bufferLength < length + 1) return length + 1;
    std::copy(list.begin(), list.end(), buffer);
    buffer[length] = L'\0';
    return length;
}

UINT GetDriveTypeW(LPCWSTR rootPathName) {
    wchar_t letter = rootPathName ? RootLetter(rootPathName) : L'C';
    if (letter == L'C') return DRIVE_FIXED;
    for (const auto& d : ReadDrives())
        if (d.letter == letter) return d.type;
    return DRIVE_NO_ROOT_DIR;
}

std::string platform::win32::DriveLetterToDeviceNode(wchar_t letter) {
    if (letter >= L'a' && letter <= L'z') letter = static_cast<wchar_t>(letter - L'a' + L'A');
    for (const auto& d : ReadDrives())
        if (d.letter == letter) return d.node;
    return {};
}
