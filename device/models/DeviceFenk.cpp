#include "models/DeviceFenk.h"

#include "DeviceTypes.h"
#include "Log.h"

namespace {
const wchar_t kMark[] = L"VQ-FENK";
} // namespace

CDeviceFenk::CDeviceFenk(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceVorbo(owner, hWnd, std::move(helper)) {
    CScopeLog trace("CDeviceFenk::CDeviceFenk");
}

CDeviceFenk::~CDeviceFenk() {
    CScopeLog trace("CDeviceFenk::~CDeviceFenk");
}

int32_t CDeviceFenk::GetVexoDevType() {
    CScopeLog trace("CDeviceFenk::GetVexoDevType");
    LogPrintfA("return VEXO_FENK(%d)", int(VEXO_FENK));
    return VEXO_FENK;
}

const wchar_t* CDeviceFenk::GetDeviceName() {
    CScopeLog trace("CDeviceFenk::GetDeviceName");
    LogPrintfA("return Fenk");
    return L"Fenk";
}

const wchar_t* CDeviceFenk::GetDeviceMark() {
    CScopeLog trace("CDeviceFenk::GetDeviceMark");
    LogPrintfA("return VQ-FENK");
    return kMark;
}

int32_t CDeviceFenk::GetMacroTriggerKeyNum() {
    CScopeLog trace("CDeviceFenk::GetMacroTriggerKeyNum");
    return 4;
}

bool CDeviceFenk::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceFenk::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_BIN, UPGRADE_FILE_FOT, UPGRADE_FILE_UFW});
}
