#include "models/DeviceUDisk.h"

#include "DeviceTypes.h"
#include "Log.h"
#include "transport/UsbCmdHelper.h"

namespace {
const wchar_t kEmptyText[] = L"";
} // namespace

CDeviceUDisk::CDeviceUDisk(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper, int32_t type)
    : m_nType(type), m_hWnd(hWnd), m_pCmdHelper(std::move(helper)), m_pDeviceMgr(owner) {
    CScopeLog trace("CDeviceUDisk::CDeviceUDisk");
}

CDeviceUDisk::~CDeviceUDisk() { CScopeLog trace("CDeviceUDisk::~CDeviceUDisk"); }

bool CDeviceUDisk::LaunchGrouped(UpgradeFileInfo* files, int32_t count, const std::vector<int32_t>& typeOrder) {
    UpgradeStepList steps = GroupUpgradeFiles(files, count, typeOrder);
    if (!m_pDeviceMgr) return false;
    m_pDeviceMgr->PrepareUpgradeSteps(steps);
    return m_pDeviceMgr->LaunchUpgrade();
}

int32_t CDeviceUDisk::GetDevType() {
    CScopeLog trace("CDeviceUDisk::GetDevType");
    LogPrintfA("return m_nType(%d)", m_nType);
    return m_nType;
}

int32_t CDeviceUDisk::GetVexoDevType() {
    CScopeLog trace("CDeviceUDisk::GetVexoDevType");
    LogPrintfA("return VEXO_DEVICE_UNK(%d)", int(VEXO_DEVICE_UNK));
    return VEXO_DEVICE_UNK;
}

const wchar_t* CDeviceUDisk::GetDeviceName() {
    CScopeLog trace("CDeviceUDisk::GetDeviceName");
    switch (m_nType) {
    case DT_QUELVAR_UDISK: return L"Quelvar";
    case DT_KORBIX_UDISK:
    case DT_KORBIX_UDISK_B: return L"Korbix";
    case DT_KORBIX_PRO_UDISK:
    case DT_KORBIX_PRO_UDISK_B: return L"Korbix Pro";
    case DT_KORBIX_DONGLE:
    case DT_KORBIX_DONGLE_B: return L"Korbix Dongle";
    case DT_QUELVAR_VARIANT: return L"Quelvar LT";
    case DT_AMBRIEL2_PRO_UDISK: return L"Ambriel2 Pro";
    case DT_TORVY2_UDISK: return L"Torvy2";
    default: return L"UNKNOWN";
    }
}

const wchar_t* CDeviceUDisk::GetDeviceMark() { return kEmptyText; }
const wchar_t* CDeviceUDisk::GetDeviceVersion() { return kEmptyText; }
const wchar_t* CDeviceUDisk::GetDeviceInfo() { return kEmptyText; }
bool CDeviceUDisk::SetDeviceInfo(uint32_t) { return false; }
bool CDeviceUDisk::EnableTestMode(int32_t) { return false; }
void CDeviceUDisk::EnableSendKeyMsg(bool) {}
bool CDeviceUDisk::GetBaseProfile_240_v34(gamepad_set_240_v34_t&) { return false; }
bool CDeviceUDisk::SetBaseProfile_240_v34(const gamepad_set_240_v34_t&) { return false; }
bool CDeviceUDisk::GetBaseProfile_240_v35(gamepad_set_240_v35_t&) { return false; }
bool CDeviceUDisk::SetBaseProfile_240_v35(const gamepad_set_240_v35_t&) { return false; }
bool CDeviceUDisk::GetBaseProfile_280_v36(gamepad_set_280_v36_t&) { return false; }
bool CDeviceUDisk::SetBaseProfile_280_v36(const gamepad_set_280_v36_t&) { return false; }
bool CDeviceUDisk::GetBaseProfile_484_v37(gamepad_set_484_v37_t&) { return false; }
bool CDeviceUDisk::SetBaseProfile_484_v37(const gamepad_set_484_v37_t&) { return false; }
bool CDeviceUDisk::GetDefProfile_220(uint8_t, gamepad_def_t&) { return false; }
bool CDeviceUDisk::SetDefProfile_220(uint8_t, const gamepad_def_t&) { return false; }
bool CDeviceUDisk::SetDefProfile_v35(uint8_t, const gamepad_def_t&) { return false; }

bool CDeviceUDisk::StartKeymap(uint8_t) {
    CScopeLog trace("CDeviceUDisk::StartKeymap");
    return false;
}

bool CDeviceUDisk::GetProfileSize() { return true; }
bool CDeviceUDisk::GetProfileSize(uint32_t&, uint32_t&, uint32_t&) { return true; }
bool CDeviceUDisk::Save2Device() { return false; }
bool CDeviceUDisk::TestMacroProfileSize(uint32_t&) { return false; }

bool CDeviceUDisk::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceUDisk::FirmwareUpgrade");
    LogPrintfA("num(%d)", count);
    LogUpgradeFiles(files, count);
    return false;
}

bool CDeviceUDisk::StartUpgradeMCU(uint16_t, uint32_t) {
    CScopeLog trace("CDeviceUDisk::StartUpgradeMCU");
    return false;
}

bool CDeviceUDisk::StopUpgradeMCU() {
    CScopeLog trace("CDeviceUDisk::StopUpgradeMCU");
    return false;
}

bool CDeviceUDisk::TransferUpgradeData(const uint8_t*, uint32_t) {
    CScopeLog trace("CDeviceUDisk::TransferUpgradeData");
    return false;
}

bool CDeviceUDisk::Switch2UDisk(bool) {
    CScopeLog trace("CDeviceUDisk::Switch2UDisk");
    return false;
}

bool CDeviceUDisk::GetUUID(const wchar_t*&) { return false; }
bool CDeviceUDisk::GetKvzrVersion(uint8_t&) { return false; }
bool CDeviceUDisk::SetScreenRecotd(int32_t) { return false; }
int32_t CDeviceUDisk::GetMacroTriggerKeyNum() { return -1; }

// Nothing below reaches the device: the asynchronous requests are answered as queued.
bool CDeviceUDisk::Calibration(uint8_t, uint8_t) { return true; }
bool CDeviceUDisk::Reset() { return true; }
bool CDeviceUDisk::GetDeviceModeInfo() { return true; }
bool CDeviceUDisk::SetDeviceModeInfo(uint8_t, uint8_t) { return true; }
bool CDeviceUDisk::GetRateOfReturn() { return true; }
bool CDeviceUDisk::SetRateOfReturn(uint8_t) { return true; }
bool CDeviceUDisk::GetStepAccuracy() { return true; }
bool CDeviceUDisk::SetStepAccuracy(uint16_t, bool) { return true; }
bool CDeviceUDisk::SetStepAccuracyEx(uint16_t, bool, uint8_t) { return true; }
bool CDeviceUDisk::GetDeviceUUID() { return true; }
bool CDeviceUDisk::GetWirelessFlag() { return true; }
bool CDeviceUDisk::GetBaseProfile() { return true; }
bool CDeviceUDisk::SetBaseProfile_240_v34_SendOnly(const gamepad_set_240_v34_t&) { return true; }
bool CDeviceUDisk::SetBaseProfile_240_v35_SendOnly(const gamepad_set_240_v35_t&) { return true; }
bool CDeviceUDisk::SetBaseProfile_280_v36_SendOnly(const gamepad_set_280_v36_t&) { return true; }
bool CDeviceUDisk::SetBaseProfile_484_v37_SendOnly(const gamepad_set_484_v37_t&) { return true; }
bool CDeviceUDisk::SetDefProfile_v35_SendOnly(uint8_t, const gamepad_def_t&) { return true; }
bool CDeviceUDisk::Get_SmartStartStop_SmartTriggerLock_Info() { return true; }
bool CDeviceUDisk::Set_SmartStartStop_SmartTriggerLock_Info(bool, bool, bool) { return true; }
bool CDeviceUDisk::StartMacroRecord(stMacroRecordParam) { return true; }
bool CDeviceUDisk::StopMacroRecord() { return true; }
bool CDeviceUDisk::SetTestMode(uint8_t) { return true; }
bool CDeviceUDisk::GetDevicePowerInfo() { return true; }
bool CDeviceUDisk::GetUsbSwitchStatus_SynchronizationReceiveResponse(uint32_t&) { return true; }
bool CDeviceUDisk::SetUsbSwitchStatus_SynchronizationReceiveResponse(uint32_t) { return true; }
bool CDeviceUDisk::GetUsbSwitchStatus_Asynchronization() { return true; }
bool CDeviceUDisk::SetUsbSwitchStatus_Asynchronization(uint8_t) { return true; }
bool CDeviceUDisk::GetKVZRVersion() { return true; }
bool CDeviceUDisk::SetReceiveGamepadKeyPressedEvent_Switch_Request(uint8_t) { return true; }
bool CDeviceUDisk::GetGamepadModeRequest() { return true; }
bool CDeviceUDisk::SetGamepadModeRequest(uint8_t, uint8_t, uint8_t) { return true; }
bool CDeviceUDisk::GetMacroListRequest() { return true; }
bool CDeviceUDisk::GetMacroInfo(uint8_t) { return true; }
