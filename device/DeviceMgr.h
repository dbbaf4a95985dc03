#pragma once
// The device library's single entry object: owns the USB layer and the current device object, and
// forwards every IDevice operation to that object, answering itself when no controller is present.
#include <memory>
#include <mutex>

#include <windows.h>

#include "IDevice.h"
#include "transport/UsbCmdHelper.h"
#include "transport/UsbMonitor.h"

// The device that was matched at the last identification.
struct MatchedDevice {
    int32_t m_nType = -1;    // device type, -1 for none
    uint32_t m_nVidPid = 0;  // vendor id in the low 16 bits, product id in the high 16 bits
};

class CDeviceMgr : public IDevice {
public:
    explicit CDeviceMgr(HWND hWnd);
    ~CDeviceMgr() override;
    CDeviceMgr(const CDeviceMgr&) = delete;
    CDeviceMgr& operator=(const CDeviceMgr&) = delete;

    // Creates the log folder beside the program; true when it exists afterwards.
    bool InitDevice();
    // Ends the USB threads and closes the controller before the manager is deleted.
    void UninitDevice();

    int32_t GetDevType() override;
    int32_t GetVexoDevType() override;
    const wchar_t* GetDeviceName() override;
    const wchar_t* GetDeviceMark() override;
    const wchar_t* GetDeviceVersion() override;
    const wchar_t* GetDeviceInfo() override;
    bool SetDeviceInfo(uint32_t value) override;
    bool EnableTestMode(int32_t on) override;
    void EnableSendKeyMsg(bool enable) override;
    bool GetBaseProfile_240_v34(gamepad_set_240_v34_t& set) override;
    bool SetBaseProfile_240_v34(const gamepad_set_240_v34_t& set) override;
    bool GetBaseProfile_240_v35(gamepad_set_240_v35_t& set) override;
    bool SetBaseProfile_240_v35(const gamepad_set_240_v35_t& set) override;
    bool GetBaseProfile_280_v36(gamepad_set_280_v36_t& set) override;
    bool SetBaseProfile_280_v36(const gamepad_set_280_v36_t& set) override;
    bool GetBaseProfile_484_v37(gamepad_set_484_v37_t& set) override;
    bool SetBaseProfile_484_v37(const gamepad_set_484_v37_t& set) override;
    bool GetDefProfile_220(uint8_t index, gamepad_def_t& def) override;
    bool SetDefProfile_220(uint8_t index, const gamepad_def_t& def) override;
    bool SetDefProfile_v35(uint8_t index, const gamepad_def_t& def) override;
    bool StartKeymap(uint8_t on) override;
    bool GetProfileSize() override;
    bool GetProfileSize(uint32_t& boardLength, uint32_t& profileLength, uint32_t& defLength) override;
    bool Save2Device() override;
    bool TestMacroProfileSize(uint32_t& size) override;
    bool FirmwareUpgrade(UpgradeFileInfo* files, int32_t count) override;
    bool StartUpgradeMCU(uint16_t dataSum, uint32_t dataLength) override;
    bool StopUpgradeMCU() override;
    bool TransferUpgradeData(const uint8_t* data, uint32_t length) override;
    bool Switch2UDisk(bool toUDisk) override;
    bool GetUUID(const wchar_t*& uuid) override;
    bool GetKvzrVersion(uint8_t& version) override;
    bool SetScreenRecotd(int32_t on) override;
    int32_t GetMacroTriggerKeyNum() override;
    bool Calibration(uint8_t a, uint8_t b) override;
    bool Reset() override;
    bool GetDeviceModeInfo() override;
    bool SetDeviceModeInfo(uint8_t a, uint8_t b) override;
    bool GetRateOfReturn() override;
    bool SetRateOfReturn(uint8_t rate) override;
    bool GetStepAccuracy() override;
    bool SetStepAccuracy(uint16_t value, bool flag) override;
    bool SetStepAccuracyEx(uint16_t value, bool flag, uint8_t extra) override;
    bool GetDeviceUUID() override;
    bool GetWirelessFlag() override;
    bool GetBaseProfile() override;
    bool SetBaseProfile_240_v34_SendOnly(const gamepad_set_240_v34_t& set) override;
    bool SetBaseProfile_240_v35_SendOnly(const gamepad_set_240_v35_t& set) override;
    bool SetBaseProfile_280_v36_SendOnly(const gamepad_set_280_v36_t& set) override;
    bool SetBaseProfile_484_v37_SendOnly(const gamepad_set_484_v37_t& set) override;
    bool SetDefProfile_v35_SendOnly(uint8_t index, const gamepad_def_t& def) override;
    bool Get_SmartStartStop_SmartTriggerLock_Info() override;
    bool Set_SmartStartStop_SmartTriggerLock_Info(bool smartStartStop, bool smartTriggerLock, bool third) override;
    bool StartMacroRecord(stMacroRecordParam param) override;
    bool StopMacroRecord() override;
    bool SetTestMode(uint8_t mode) override;
    bool GetDevicePowerInfo() override;
    bool GetUsbSwitchStatus_SynchronizationReceiveResponse(uint32_t& status) override;
    bool SetUsbSwitchStatus_SynchronizationReceiveResponse(uint32_t status) override;
    bool GetUsbSwitchStatus_Asynchronization() override;
    bool SetUsbSwitchStatus_Asynchronization(uint8_t status) override;
    bool GetKVZRVersion() override;
    bool SetReceiveGamepadKeyPressedEvent_Switch_Request(uint8_t on) override;
    bool GetGamepadModeRequest() override;
    bool SetGamepadModeRequest(uint8_t a, uint8_t b, uint8_t c) override;
    bool GetMacroListRequest() override;
    bool GetMacroInfo(uint8_t index) override;

private:
    // A reference of its own to the current device, so that a removal on the detector thread cannot
    // free the object while a call runs on it.
    std::shared_ptr<IDevice> CurrentDevice() const;

    MatchedDevice m_matchedDevice;
    wchar_t m_szDevicePath[MAX_PATH] = {};
    int32_t m_nVexoType = 0;
    HWND m_hWnd;
    wchar_t m_szMark[30] = {};
    wchar_t m_devVer[30] = {};
    CUsbMonitor m_usbMonitor;
    std::shared_ptr<CUsbCmdHelper> m_pCmdHelper;
    mutable std::mutex m_deviceLock;
    std::shared_ptr<IDevice> m_pDevice;
};
