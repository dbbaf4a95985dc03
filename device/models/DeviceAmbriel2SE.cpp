#include "models/DeviceAmbriel2SE.h"

#include "DeviceTypes.h"
#include "Log.h"

namespace {
const wchar_t kMark[] = L"VQ-Ambriel2";
} // namespace

CDeviceAmbriel2SE::CDeviceAmbriel2SE(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceVorbo(owner, hWnd, std::move(helper)) {}

CDeviceAmbriel2SE::~CDeviceAmbriel2SE() {}

int32_t CDeviceAmbriel2SE::GetVexoDevType() {
    CScopeLog trace("CDeviceAmbriel2SE::GetVexoDevType");
    LogPrintfA("return VEXO_AMBRIEL2_SE(%d)", int(VEXO_AMBRIEL2_SE));
    return VEXO_AMBRIEL2_SE;
}

const wchar_t* CDeviceAmbriel2SE::GetDeviceName() {
    CScopeLog trace("CDeviceAmbriel2SE::GetDeviceName");
    LogPrintfA("return Ambriel2 SE");
    return L"Ambriel2 SE";
}

const wchar_t* CDeviceAmbriel2SE::GetDeviceMark() {
    CScopeLog trace("CDeviceAmbriel2SE::GetDeviceMark");
    LogPrintfA("return VQ-Ambriel2");
    return kMark;
}

int32_t CDeviceAmbriel2SE::GetMacroTriggerKeyNum() {
    CScopeLog trace("CDeviceAmbriel2SE::GetMacroTriggerKeyNum");
    return 4;
}

bool CDeviceAmbriel2SE::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceAmbriel2SE::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_BIN, UPGRADE_FILE_FOT, UPGRADE_FILE_UFW});
}
