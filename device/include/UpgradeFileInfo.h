#pragma once
// One firmware file to write, built by the firmware pages; the device library copies the entries when
// an upgrade starts, so the caller's array need not outlive the call.
#include <cstddef>
#include <cstdint>

#include <windows.h>

enum UpgradeFileType : int32_t {
    UPGRADE_FILE_BIN = 0,  // controller firmware
    UPGRADE_FILE_FOT = 1,
    UPGRADE_FILE_UFW = 2,
};

struct UpgradeFileInfo {
    int32_t file_type;           // UpgradeFileType
    int32_t ufw_type;            // 1: image for the first vendor library, 2: for the second
    wchar_t strFilePath[MAX_PATH];  // zero-terminated full path of the downloaded file
};
static_assert(offsetof(UpgradeFileInfo, ufw_type) == 4);
static_assert(offsetof(UpgradeFileInfo, strFilePath) == 8);
static_assert(sizeof(UpgradeFileInfo) == 8 + MAX_PATH * sizeof(wchar_t));
