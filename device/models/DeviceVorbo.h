#pragma once
// The device object of a controller in normal mode. Every operation is one command of the controller
// protocol sent through the shared command helper: synchronous ones wait for their reply, the others
// return at once and their answers come back through the receive callbacks as window messages. The
// controller models are subclasses that change only their identity answers and file order.
#include <atomic>
#include <memory>
#include <vector>

#include <windows.h>

#include "DeviceTypes.h"
#include "IDevice.h"
#include "models/DelegateThread.h"
#include "models/UpgradeSteps.h"

class CUsbCmdHelper;

class CDeviceVorbo : public IDevice {
public:
    CDeviceVorbo(IUpgradeLauncher* owner, HWND hWnd, std::shared_ptr<CUsbCmdHelper> helper);
    // Runs the key-down and screen-record tasks already queued, then ends the worker.
    ~CDeviceVorbo() override;
    CDeviceVorbo(const CDeviceVorbo&) = delete;
    CDeviceVorbo& operator=(const CDeviceVorbo&) = delete;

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

    // Receive callbacks, called on the transport's receive thread with every short report and every
    // reassembled long packet. They only post or queue.
    bool OnGamepadKey(const uint8_t* data, int32_t size);
    bool OnKeydownReport(const uint8_t* data, int32_t size);
    bool OnStartScreenRecord(const uint8_t* data, int32_t size);
    bool OnReceiveDataFromDevice(const uint8_t* data, int32_t size);

protected:
    // Groups the files by type in the order given, the first file of each type one step, and hands
    // the steps to the owner to run; false without an owner.
    bool LaunchGrouped(UpgradeFileInfo* files, int32_t count, const std::vector<int32_t>& typeOrder);

private:
    // A short command A5, length, command, parameters, sum, queued without waiting.
    bool SendShortNoWait(uint8_t command, std::initializer_list<uint8_t> params);
    // Send-only profile write of the protocol's image, with the sensor key bytes logged.
    bool SendProfileOnly(uint8_t kvzrVersion, const uint8_t* image, size_t size, const char* form);
    // Synchronous profile exchanges of one image size.
    template <typename Parser> bool ReadProfile(uint8_t kvzrVersion, uint8_t* image, size_t size);
    template <typename Parser> bool WriteProfile(uint8_t kvzrVersion, const uint8_t* image, size_t size);
    template <typename Parser> bool WriteMacro(uint8_t index, const gamepad_def_t& def, bool frames220);

    HWND m_hWnd;
    bool m_bEnableSendKeyMsg = false;
    std::shared_ptr<CUsbCmdHelper> m_pCmdHelper;
    CDelegateThread m_cmdDelegate;
    IUpgradeLauncher* m_pDeviceMgr;
    std::atomic<uint8_t> m_nKvzrVersion{0};  // read by the receive thread
};
