#include "models/DeviceTORVY2.h"

#include "DeviceTypes.h"
#include "Log.h"

namespace {
const wchar_t kMark[] = L"VQ-KQ7L";
} // namespace

CDeviceTORVY2::CDeviceTORVY2(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper)
    : CDeviceVorbo(owner, hWnd, std::move(helper)) {
    CScopeLog trace("CDeviceTORVY2::CDeviceTORVY2");
}

CDeviceTORVY2::~CDeviceTORVY2() {
    CScopeLog trace("CDeviceTORVY2::~CDeviceTORVY2");
}

int32_t CDeviceTORVY2::GetVexoDevType() {
    CScopeLog trace("CDeviceTORVY2::GetVexoDevType");
    LogPrintfA("return VEXO_TORVY2(%d)", int(VEXO_TORVY2));
    return VEXO_TORVY2;
}

const wchar_t* CDeviceTORVY2::GetDeviceName() {
    CScopeLog trace("CDeviceTORVY2::GetDeviceName");
    LogPrintfA("return TORVY2");
    return L"TORVY2";
}

const wchar_t* CDeviceTORVY2::GetDeviceMark() {
    CScopeLog trace("CDeviceTORVY2::GetDeviceMark");
    LogPrintfW(L"return %s", kMark);
    return kMark;
}

int32_t CDeviceTORVY2::GetMacroTriggerKeyNum() {
    CScopeLog trace("CDeviceTORVY2::GetMacroTriggerKeyNum");
    return 4;
}

bool CDeviceTORVY2::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceTORVY2::FirmwareUpgrade");
    return LaunchGrouped(files, count, {UPGRADE_FILE_BIN, UPGRADE_FILE_UFW, UPGRADE_FILE_FOT});
}
