#include "models/DeviceAmbriel2Pro.h"

#include "DeviceTypes.h"
#include "Log.h"

namespace {
const wchar_t kMark[] = L"VQ-Nv4pro";
} // namespace

CDeviceAmbriel2Pro::CDeviceAmbriel2Pro(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceVorbo(owner, hWnd, std::move(helper)) {
    CScopeLog trace("CDeviceAmbriel2Pro::CDeviceAmbriel2Pro");
}

CDeviceAmbriel2Pro::~CDeviceAmbriel2Pro() {
    CScopeLog trace("CDeviceAmbriel2Pro::~CDeviceAmbriel2Pro");
}

int32_t CDeviceAmbriel2Pro::GetVexoDevType() {
    CScopeLog trace("CDeviceAmbriel2Pro::GetVexoDevType");
    LogPrintfA("return VEXO_AMBRIEL2_PRO(%d)", int(VEXO_AMBRIEL2_PRO));
    return VEXO_AMBRIEL2_PRO;
}

const wchar_t* CDeviceAmbriel2Pro::GetDeviceName() {
    CScopeLog trace("CDeviceAmbriel2Pro::GetDeviceName");
    LogPrintfA("return Ambriel2Pro");
    return L"Ambriel2Pro";
}

const wchar_t* CDeviceAmbriel2Pro::GetDeviceMark() {
    CScopeLog trace("CDeviceAmbriel2Pro::GetDeviceMark");
    LogPrintfW(L"return %s", kMark);
    return kMark;
}

int32_t CDeviceAmbriel2Pro::GetMacroTriggerKeyNum() {
    CScopeLog trace("CDeviceAmbriel2Pro::GetMacroTriggerKeyNum");
    return 4;
}

bool CDeviceAmbriel2Pro::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceAmbriel2Pro::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_BIN, UPGRADE_FILE_FOT, UPGRADE_FILE_UFW});
}
