#include "models/DeviceVandrel.h"

#include "DeviceTypes.h"
#include "Log.h"

namespace {
const wchar_t kMark[] = L"VQ-WQZ8";
} // namespace

CDeviceVandrel::CDeviceVandrel(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceVorbo(owner, hWnd, std::move(helper)) {
    CScopeLog trace("CDeviceVandrel::CDeviceVandrel");
}

CDeviceVandrel::~CDeviceVandrel() {
    CScopeLog trace("CDeviceVandrel::~CDeviceVandrel");
}

int32_t CDeviceVandrel::GetVexoDevType() {
    CScopeLog trace("CDeviceVandrel::GetVexoDevType");
    LogPrintfA("return VEXO_VANDREL(%d)", int(VEXO_VANDREL));
    return VEXO_VANDREL;
}

const wchar_t* CDeviceVandrel::GetDeviceName() {
    CScopeLog trace("CDeviceVandrel::GetDeviceName");
    LogPrintfA("return Solvex");
    return L"Solvex";
}

const wchar_t* CDeviceVandrel::GetDeviceMark() {
    CScopeLog trace("CDeviceVandrel::GetDeviceMark");
    LogPrintfW(L"return %s", kMark);
    return kMark;
}

int32_t CDeviceVandrel::GetMacroTriggerKeyNum() {
    CScopeLog trace("CDeviceVandrel::GetMacroTriggerKeyNum");
    return 2;
}

bool CDeviceVandrel::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceVandrel::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_BIN, UPGRADE_FILE_FOT, UPGRADE_FILE_UFW});
}
