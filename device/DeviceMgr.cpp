#include "DeviceMgr.h"

#include "Log.h"
#include "StaticPubFunc.h"

namespace {

const wchar_t kEmptyText[] = L"";
// Logged by the detector thread when the start-up search is over, found or not.
const char kStartupSearchEnded[] = "start-up search ended";

// The device's answer, or the manager's own when no device is present.
template <typename R, typename Call> R Forward(const std::shared_ptr<IDevice>& device, R noDevice, Call call) {
    return device ? call(*device) : noDevice;
}

} // namespace

CDeviceMgr::CDeviceMgr(HWND hWnd) : m_hWnd(hWnd) {
    CScopeLog trace("CDeviceMgr::CDeviceMgr");
    m_pCmdHelper = std::make_shared<CUsbCmdHelper>(&m_usbMonitor);
    // arrival: the detector thread starts in InitDevice and reports to this manager
    m_hStopArrival = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_pDetectorWnd = std::make_shared<CDeviceDetectorWnd>();
    m_pDetectorWnd->SetEventHandler(this);
    // firmware upgrade: no step reports once the manager stops
    m_upgradeMCU.SetStopFlag(&m_bUpgradeStopping);
    m_upgradeNearLink.SetStopFlag(&m_bUpgradeStopping);
    m_upgradeFOT.SetStopFlag(&m_bUpgradeStopping);
    m_upgradeUFW.SetStopFlag(&m_bUpgradeStopping);
}

CDeviceMgr::~CDeviceMgr() {
    CScopeLog trace("CDeviceMgr::~CDeviceMgr");
    StopAll();
    {
        std::lock_guard<std::mutex> guard(m_deviceLock);
        m_pDevice.reset();
    }
    m_pCmdHelper.reset();
    m_pDetectorWnd.reset();
    CloseHandle(m_hStopArrival);
}

bool CDeviceMgr::InitDevice() {
    CScopeLog trace("CDeviceMgr::InitDevice");
    std::wstring folder = GetExeDir() + L"Log/";
    if (!IsPathExist(folder)) CreateDirTree(folder);
    // The search may wait seconds for a controller that does not answer: it runs on the detector
    // thread, which announces what it finds as it announces an arrival.
    m_pDetectorWnd->SetStartupTask([this] {
        FindDevice();
        LogPrintfA("%s", kStartupSearchEnded);
    });
    LogPrintfA("call m_pDetectorWnd->Start(), launch thread...");
    const bool started = m_pDetectorWnd->Start();
    if (started) m_pDetectorWnd->WaitReady();
    return started;
}

void CDeviceMgr::UninitDevice() {
    CScopeLog trace("CDeviceMgr::UninitDevice");
    StopAll();
}

void CDeviceMgr::StopAll() {
    if (m_bStopped.exchange(true)) return;
    // Every wait of every thread is told first, so that none of them holds up the joins below: the
    // detector may be building a device on this manager and a step may be reporting to the window.
    m_bUpgradeStopping = true;
    if (m_hUpgradeStop) SetEvent(m_hUpgradeStop);
    SetEvent(m_hStopArrival);
    m_usbMonitor.AbortCommands();
    StopArrival();
    StopUpgrade();
    m_usbMonitor.StopMonitoring();
}

std::shared_ptr<IDevice> CDeviceMgr::CurrentDevice() const {
    std::lock_guard<std::mutex> guard(m_deviceLock);
    return m_pDevice;
}

int32_t CDeviceMgr::GetDevType() {
    CScopeLog trace("CDeviceMgr::GetDevType");
    return Forward(CurrentDevice(), int32_t(-1), [](IDevice& d) { return d.GetDevType(); });
}

int32_t CDeviceMgr::GetVexoDevType() {
    CScopeLog trace("CDeviceMgr::GetVexoDevType");
    return Forward(CurrentDevice(), int32_t(0), [](IDevice& d) { return d.GetVexoDevType(); });
}

// The manager names no device and holds no device information of its own; mark and version are the
// texts of the last detection, also after the controller left. Each returned text stays as it is until
// the same thread asks for it again.
const wchar_t* CDeviceMgr::GetDeviceName() { return kEmptyText; }
const wchar_t* CDeviceMgr::GetDeviceMark() {
    // A copy of the caller's thread: the next detection cannot rewrite what the caller reads.
    thread_local std::wstring copy;
    std::lock_guard<std::mutex> guard(m_deviceLock);
    copy = m_mark;
    return copy.c_str();
}

const wchar_t* CDeviceMgr::GetDeviceVersion() {
    thread_local std::wstring copy;
    std::lock_guard<std::mutex> guard(m_deviceLock);
    copy = m_version;
    return copy.c_str();
}
const wchar_t* CDeviceMgr::GetDeviceInfo() { return kEmptyText; }

bool CDeviceMgr::SetDeviceInfo(uint32_t) { return false; }

bool CDeviceMgr::EnableTestMode(int32_t on) {
    CScopeLog trace("CDeviceMgr::EnableTestMode");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.EnableTestMode(on); });
}

void CDeviceMgr::EnableSendKeyMsg(bool enable) {
    CScopeLog trace("CDeviceMgr::EnableSendKeyMsg");
    if (auto device = CurrentDevice()) device->EnableSendKeyMsg(enable);
}

bool CDeviceMgr::GetBaseProfile_240_v34(gamepad_set_240_v34_t& set) {
    CScopeLog trace("CDeviceMgr::GetBaseProfile_240_v34");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.GetBaseProfile_240_v34(set); });
}

bool CDeviceMgr::SetBaseProfile_240_v34(const gamepad_set_240_v34_t& set) {
    CScopeLog trace("CDeviceMgr::SetBaseProfile_240_v34");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetBaseProfile_240_v34(set); });
}

bool CDeviceMgr::GetBaseProfile_240_v35(gamepad_set_240_v35_t& set) {
    CScopeLog trace("CDeviceMgr::GetBaseProfile_240_v35");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.GetBaseProfile_240_v35(set); });
}

bool CDeviceMgr::SetBaseProfile_240_v35(const gamepad_set_240_v35_t& set) {
    CScopeLog trace("CDeviceMgr::SetBaseProfile_240_v35");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetBaseProfile_240_v35(set); });
}

bool CDeviceMgr::GetBaseProfile_280_v36(gamepad_set_280_v36_t& set) {
    CScopeLog trace("CDeviceMgr::GetBaseProfile_280_v36");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.GetBaseProfile_280_v36(set); });
}

bool CDeviceMgr::SetBaseProfile_280_v36(const gamepad_set_280_v36_t& set) {
    CScopeLog trace("CDeviceMgr::SetBaseProfile_280_v36");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetBaseProfile_280_v36(set); });
}

bool CDeviceMgr::GetBaseProfile_484_v37(gamepad_set_484_v37_t& set) {
    CScopeLog trace("CDeviceMgr::GetBaseProfile_484_v37");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.GetBaseProfile_484_v37(set); });
}

bool CDeviceMgr::SetBaseProfile_484_v37(const gamepad_set_484_v37_t& set) {
    CScopeLog trace("CDeviceMgr::SetBaseProfile_484_v37");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetBaseProfile_484_v37(set); });
}

bool CDeviceMgr::GetDefProfile_220(uint8_t index, gamepad_def_t& def) {
    CScopeLog trace("CDeviceMgr::GetDefProfile_220");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.GetDefProfile_220(index, def); });
}

bool CDeviceMgr::SetDefProfile_220(uint8_t index, const gamepad_def_t& def) {
    CScopeLog trace("CDeviceMgr::SetDefProfile_220");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetDefProfile_220(index, def); });
}

bool CDeviceMgr::SetDefProfile_v35(uint8_t index, const gamepad_def_t& def) {
    CScopeLog trace("CDeviceMgr::SetDefProfile_v35");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetDefProfile_v35(index, def); });
}

bool CDeviceMgr::StartKeymap(uint8_t on) {
    CScopeLog trace("CDeviceMgr::StartKeymap");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.StartKeymap(on); });
}

bool CDeviceMgr::GetProfileSize() {
    return Forward(CurrentDevice(), false, [](IDevice& d) { return d.GetProfileSize(); });
}

bool CDeviceMgr::GetProfileSize(uint32_t& boardLength, uint32_t& profileLength, uint32_t& defLength) {
    return Forward(CurrentDevice(), false,
                   [&](IDevice& d) { return d.GetProfileSize(boardLength, profileLength, defLength); });
}

bool CDeviceMgr::Save2Device() {
    CScopeLog trace("CDeviceMgr::Save2Device");
    return Forward(CurrentDevice(), false, [](IDevice& d) { return d.Save2Device(); });
}

bool CDeviceMgr::TestMacroProfileSize(uint32_t& size) {
    CScopeLog trace("CDeviceMgr::TestMacroProfileSize");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.TestMacroProfileSize(size); });
}

bool CDeviceMgr::FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) {
    CScopeLog trace("CDeviceMgr::FirmwareUpgrade");
    LogPrintfA("num(%d)", count);
    auto device = CurrentDevice();
    if (!device) {
        LogPrintfA("return false");
        return false;
    }
    return device->FirmwareUpgrade(files, count);
}

bool CDeviceMgr::StartUpgradeMCU(uint16_t dataSum, uint32_t dataLength) {
    CScopeLog trace("CDeviceMgr::StartUpgradeMCU");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.StartUpgradeMCU(dataSum, dataLength); });
}

bool CDeviceMgr::StopUpgradeMCU() {
    CScopeLog trace("CDeviceMgr::StopUpgradeMCU");
    return Forward(CurrentDevice(), false, [](IDevice& d) { return d.StopUpgradeMCU(); });
}

bool CDeviceMgr::TransferUpgradeData(const uint8_t* data, uint32_t length) {
    CScopeLog trace("CDeviceMgr::TransferUpgradeData");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.TransferUpgradeData(data, length); });
}

bool CDeviceMgr::Switch2UDisk(bool toUDisk) {
    CScopeLog trace("CDeviceMgr::Switch2UDisk");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.Switch2UDisk(toUDisk); });
}

bool CDeviceMgr::GetUUID(const wchar_t*& uuid) {
    CScopeLog trace("CDeviceMgr::GetUUID");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.GetUUID(uuid); });
}

bool CDeviceMgr::GetKvzrVersion(uint8_t& version) {
    CScopeLog trace("CDeviceMgr::GetKvzrVersion");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.GetKvzrVersion(version); });
}

bool CDeviceMgr::SetScreenRecotd(int32_t on) {
    CScopeLog trace("CDeviceMgr::SetScreenRecotd");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetScreenRecotd(on); });
}

int32_t CDeviceMgr::GetMacroTriggerKeyNum() {
    CScopeLog trace("CDeviceMgr::GetMacroTriggerKeyNum");
    return Forward(CurrentDevice(), int32_t(-1), [](IDevice& d) { return d.GetMacroTriggerKeyNum(); });
}

bool CDeviceMgr::Calibration(uint8_t a, uint8_t b) {
    CScopeLog trace("CDeviceMgr::Calibration");
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.Calibration(a, b); });
}

// From here on the operations forward without a trace of their own: the device object traces them.
bool CDeviceMgr::Reset() {
    return Forward(CurrentDevice(), false, [](IDevice& d) { return d.Reset(); });
}

bool CDeviceMgr::GetDeviceModeInfo() {
    return Forward(CurrentDevice(), false, [](IDevice& d) { return d.GetDeviceModeInfo(); });
}

bool CDeviceMgr::SetDeviceModeInfo(uint8_t a, uint8_t b) {
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetDeviceModeInfo(a, b); });
}

bool CDeviceMgr::GetRateOfReturn() {
    return Forward(CurrentDevice(), false, [](IDevice& d) { return d.GetRateOfReturn(); });
}

bool CDeviceMgr::SetRateOfReturn(uint8_t rate) {
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetRateOfReturn(rate); });
}

bool CDeviceMgr::GetStepAccuracy() {
    return Forward(CurrentDevice(), false, [](IDevice& d) { return d.GetStepAccuracy(); });
}

bool CDeviceMgr::SetStepAccuracy(uint16_t value, bool flag) {
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetStepAccuracy(value, flag); });
}

bool CDeviceMgr::SetStepAccuracyEx(uint16_t value, bool flag, uint8_t extra) {
    return Forward(CurrentDevice(), true, [&](IDevice& d) { return d.SetStepAccuracyEx(value, flag, extra); });
}

bool CDeviceMgr::GetDeviceUUID() {
    return Forward(CurrentDevice(), false, [](IDevice& d) { return d.GetDeviceUUID(); });
}

bool CDeviceMgr::GetWirelessFlag() {
    return Forward(CurrentDevice(), false, [](IDevice& d) { return d.GetWirelessFlag(); });
}

bool CDeviceMgr::GetBaseProfile() {
    return Forward(CurrentDevice(), false, [](IDevice& d) { return d.GetBaseProfile(); });
}

bool CDeviceMgr::SetBaseProfile_240_v34_SendOnly(const gamepad_set_240_v34_t& set) {
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetBaseProfile_240_v34_SendOnly(set); });
}

bool CDeviceMgr::SetBaseProfile_240_v35_SendOnly(const gamepad_set_240_v35_t& set) {
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetBaseProfile_240_v35_SendOnly(set); });
}

bool CDeviceMgr::SetBaseProfile_280_v36_SendOnly(const gamepad_set_280_v36_t& set) {
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetBaseProfile_280_v36_SendOnly(set); });
}

bool CDeviceMgr::SetBaseProfile_484_v37_SendOnly(const gamepad_set_484_v37_t& set) {
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetBaseProfile_484_v37_SendOnly(set); });
}

bool CDeviceMgr::SetDefProfile_v35_SendOnly(uint8_t index, const gamepad_def_t& def) {
    return Forward(CurrentDevice(), false, [&](IDevice& d) { return d.SetDefProfile_v35_SendOnly(index, def); });
}

bool CDeviceMgr::Get_SmartStartStop_SmartTriggerLock_Info() {
    return Forward(CurrentDevice(), false, [](IDevice& d) { return d.Get_SmartStartStop_SmartTriggerLock_Info(); });
}

bool CDeviceMgr::Set_SmartStartStop_SmartTriggerLock_Info(bool smartStartStop, bool smartTriggerLock, bool third) {
    return Forward(CurrentDevice(), false, [&](IDevice& d) {
        return d.Set_SmartStartStop_SmartTriggerLock_Info(smartStartStop, smartTriggerLock, third);
    });
}

// The operations below answer true when no controller is present.
bool CDeviceMgr::StartMacroRecord(stMacroRecordParam param) {
    return Forward(CurrentDevice(), true, [&](IDevice& d) { return d.StartMacroRecord(param); });
}

bool CDeviceMgr::StopMacroRecord() {
    return Forward(CurrentDevice(), true, [](IDevice& d) { return d.StopMacroRecord(); });
}

bool CDeviceMgr::SetTestMode(uint8_t mode) {
    return Forward(CurrentDevice(), true, [&](IDevice& d) { return d.SetTestMode(mode); });
}

bool CDeviceMgr::GetDevicePowerInfo() {
    return Forward(CurrentDevice(), true, [](IDevice& d) { return d.GetDevicePowerInfo(); });
}

bool CDeviceMgr::GetUsbSwitchStatus_SynchronizationReceiveResponse(uint32_t& status) {
    return Forward(CurrentDevice(), true,
                   [&](IDevice& d) { return d.GetUsbSwitchStatus_SynchronizationReceiveResponse(status); });
}

bool CDeviceMgr::SetUsbSwitchStatus_SynchronizationReceiveResponse(uint32_t status) {
    return Forward(CurrentDevice(), true,
                   [&](IDevice& d) { return d.SetUsbSwitchStatus_SynchronizationReceiveResponse(status); });
}

bool CDeviceMgr::GetUsbSwitchStatus_Asynchronization() {
    return Forward(CurrentDevice(), true, [](IDevice& d) { return d.GetUsbSwitchStatus_Asynchronization(); });
}

bool CDeviceMgr::SetUsbSwitchStatus_Asynchronization(uint8_t status) {
    return Forward(CurrentDevice(), true, [&](IDevice& d) { return d.SetUsbSwitchStatus_Asynchronization(status); });
}

bool CDeviceMgr::GetKVZRVersion() {
    return Forward(CurrentDevice(), true, [](IDevice& d) { return d.GetKVZRVersion(); });
}

bool CDeviceMgr::SetReceiveGamepadKeyPressedEvent_Switch_Request(uint8_t on) {
    return Forward(CurrentDevice(), true,
                   [&](IDevice& d) { return d.SetReceiveGamepadKeyPressedEvent_Switch_Request(on); });
}

bool CDeviceMgr::GetGamepadModeRequest() {
    return Forward(CurrentDevice(), true, [](IDevice& d) { return d.GetGamepadModeRequest(); });
}

bool CDeviceMgr::SetGamepadModeRequest(uint8_t a, uint8_t b, uint8_t c) {
    return Forward(CurrentDevice(), true, [&](IDevice& d) { return d.SetGamepadModeRequest(a, b, c); });
}

bool CDeviceMgr::GetMacroListRequest() {
    return Forward(CurrentDevice(), true, [](IDevice& d) { return d.GetMacroListRequest(); });
}

bool CDeviceMgr::GetMacroInfo(uint8_t index) {
    return Forward(CurrentDevice(), true, [&](IDevice& d) { return d.GetMacroInfo(index); });
}
