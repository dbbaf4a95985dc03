#pragma once
// The disks behind "\\.\" device names.
#include <string>

#include "win32/types.h"

namespace platform::storage {

struct DeviceTarget {
    enum class Kind { Disk, CdRom };
    Kind kind = Kind::Disk;
    std::string blockName; // "sdb", "sr1"
    DWORD number = 0;      // the PHYSICALDRIVE or CDROM number
    bool numbered = false; // false for a disk that is no physical drive
};

// `name` is the part after "\\.\": "X:" (a drive of the drive table), "PHYSICALDRIVEn" or "CDROMn", in
// exactly these forms; the drive letter may be of either case. 0, or ERROR_FILE_NOT_FOUND.
DWORD ResolveDeviceName(const std::wstring& name, DeviceTarget& target);

} // namespace platform::storage
