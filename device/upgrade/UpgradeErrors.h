#pragma once
// The error codes a failed upgrade reports to the window, as the text WM_UPGRADE_FAIL carries.
#include <cstdint>
#include <string>

enum UpgradeErrorCode : uint32_t {
    UPGRADE_ERR_MISSING_FUNCTION = 0x80000001,  // a library was loaded but one of its functions is missing
    UPGRADE_ERR_LOAD_LIBRARY = 0x80000002,      // a library could not be loaded
    UPGRADE_ERR_OPEN_FILE = 0x80000003,         // the upgrade file (or a check image) could not be opened
    UPGRADE_ERR_LOAD_RESOURCE = 0x80000004,     // a check image resource could not be loaded
    UPGRADE_ERR_READ_FILE = 0x80000005,         // the upgrade file could not be read whole
    UPGRADE_ERR_UFW_REJECTED = 0x80000006,      // the vendor library refused the UFW file
    UPGRADE_ERR_OPEN_DISK = 0x8000000A,         // the upgrade disk could not be opened (also a vendor result)
    UPGRADE_ERR_UFW_OTHER = 0x80000016,         // a vendor upgrade result outside the table
    UPGRADE_ERR_BIN_FAILED = 0x80000018,        // a command of the BIN transfer was not confirmed
    UPGRADE_ERR_FOT_SHORT_WRITE = 0x80000019,   // the FOT step wrote fewer bytes than the file holds
};

// "%08x" of the code: eight lower-case hexadecimal digits.
std::wstring UpgradeErrorText(uint32_t code);

// The code that a non-zero result of the vendor library's upgrade call is reported with.
uint32_t UfwUpgradeErrorCode(int32_t result);
