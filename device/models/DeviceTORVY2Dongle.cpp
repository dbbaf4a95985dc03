#include "models/DeviceTORVY2Dongle.h"

#include "DeviceTypes.h"
#include "Log.h"

namespace {
const wchar_t kMark[] = L"VQ-KQ7L";
} // namespace

CDeviceTORVY2Dongle::CDeviceTORVY2Dongle(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceVorbo(owner, hWnd, std::move(helper)) {
    CScopeLog trace("CDeviceTORVY2Dongle::CDeviceTORVY2Dongle");
}

CDeviceTORVY2Dongle::~CDeviceTORVY2Dongle() {
    CScopeLog trace("CDeviceTORVY2Dongle::~CDeviceTORVY2Dongle");
}

int32_t CDeviceTORVY2Dongle::GetVexoDevType() {
    CScopeLog trace("CDeviceTORVY2Dongle::GetVexoDevType");
    LogPrintfA("return VEXO_TORVY2_DONGLE(%d)", int(VEXO_TORVY2_DONGLE));
    return VEXO_TORVY2_DONGLE;
}

const wchar_t* CDeviceTORVY2Dongle::GetDeviceName() {
    CScopeLog trace("CDeviceTORVY2Dongle::GetDeviceName");
    LogPrintfA("return TORVY2");
    return L"TORVY2";
}

const wchar_t* CDeviceTORVY2Dongle::GetDeviceMark() {
    CScopeLog trace("CDeviceTORVY2Dongle::GetDeviceMark");
    LogPrintfW(L"return %s", kMark);
    return kMark;
}

int32_t CDeviceTORVY2Dongle::GetMacroTriggerKeyNum() {
    CScopeLog trace("CDeviceTORVY2Dongle::GetMacroTriggerKeyNum");
    return 4;
}

bool CDeviceTORVY2Dongle::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceTORVY2Dongle::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_BIN, UPGRADE_FILE_FOT, UPGRADE_FILE_UFW});
}
