#include "models/DeviceTolk.h"

#include "DeviceTypes.h"
#include "Log.h"

namespace {
const wchar_t kMark[] = L"VQ-PELMA_";
} // namespace

CDeviceTolk::CDeviceTolk(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceVorbo(owner, hWnd, std::move(helper)) {
    CScopeLog trace("CDeviceTolk::CDeviceTolk");
}

CDeviceTolk::~CDeviceTolk() {
    CScopeLog trace("CDeviceTolk::~CDeviceTolk");
}

int32_t CDeviceTolk::GetVexoDevType() {
    CScopeLog trace("CDeviceTolk::GetVexoDevType");
    LogPrintfA("return VEXO_TOLK(%d)", int(VEXO_TOLK));
    return VEXO_TOLK;
}

const wchar_t* CDeviceTolk::GetDeviceName() {
    CScopeLog trace("CDeviceTolk::GetDeviceName");
    LogPrintfA("return Tolk");
    return L"Tolk";
}

const wchar_t* CDeviceTolk::GetDeviceMark() {
    CScopeLog trace("CDeviceTolk::GetDeviceMark");
    LogPrintfW(L"return %s", kMark);
    return kMark;
}

int32_t CDeviceTolk::GetMacroTriggerKeyNum() {
    CScopeLog trace("CDeviceTolk::GetMacroTriggerKeyNum");
    return 4;
}

bool CDeviceTolk::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceTolk::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_BIN, UPGRADE_FILE_FOT, UPGRADE_FILE_UFW});
}
