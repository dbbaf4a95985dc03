#include "models/DeviceFenkHall.h"

#include "DeviceTypes.h"
#include "Log.h"

namespace {
const wchar_t kMark[] = L"VQ-FENK_L";
} // namespace

CDeviceFenkHall::CDeviceFenkHall(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceVorbo(owner, hWnd, std::move(helper)) {
    CScopeLog trace("CDeviceFenkHall::CDeviceFenkHall");
}

CDeviceFenkHall::~CDeviceFenkHall() {
    CScopeLog trace("CDeviceFenkHall::~CDeviceFenkHall");
}

int32_t CDeviceFenkHall::GetVexoDevType() {
    CScopeLog trace("CDeviceFenkHall::GetVexoDevType");
    LogPrintfA("return VEXO_FENK_HALL(%d)", int(VEXO_FENK_HALL));
    return VEXO_FENK_HALL;
}

const wchar_t* CDeviceFenkHall::GetDeviceName() {
    CScopeLog trace("CDeviceFenkHall::GetDeviceName");
    LogPrintfA("return FenkHall");
    return L"FenkHall";
}

const wchar_t* CDeviceFenkHall::GetDeviceMark() {
    CScopeLog trace("CDeviceFenkHall::GetDeviceMark");
    LogPrintfW(L"return %s", kMark);
    return kMark;
}

int32_t CDeviceFenkHall::GetMacroTriggerKeyNum() {
    CScopeLog trace("CDeviceFenkHall::GetMacroTriggerKeyNum");
    return 4;
}

bool CDeviceFenkHall::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceFenkHall::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_BIN, UPGRADE_FILE_FOT, UPGRADE_FILE_UFW});
}
