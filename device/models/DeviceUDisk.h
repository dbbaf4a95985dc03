#pragma once
// The device object of a device in upgrade-disk mode, or of a receiver found that way. It never talks
// to the device: it answers its type and name, starts firmware upgrades in its subclasses, and answers
// every other operation with a constant at once.
#include <memory>

#include <windows.h>

#include "IDevice.h"
#include "models/UpgradeSteps.h"

class CUsbCmdHelper;

class CDeviceUDisk : public IDevice {
public:
    // The type is the one identified when the object is built.
    CDeviceUDisk(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper, int32_t type);
    ~CDeviceUDisk() override;
    CDeviceUDisk(const CDeviceUDisk&) = delete;
    CDeviceUDisk& operator=(const CDeviceUDisk&) = delete;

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
protected:
    // Groups the files in the order of the types and hands the steps to the owner.
    bool LaunchGrouped(UpgradeFileInfo* files, int32_t count, const std::vector<int32_t>& typeOrder);

    int32_t m_nType;
    HWND m_hWnd;
    std::shared_ptr<CUsbCmdHelper> m_pCmdHelper;
    IUpgradeLauncher* m_pDeviceMgr;
};
