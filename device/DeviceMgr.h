#pragma once
// The device library's single entry object: owns the USB layer and the current device object, and
// forwards every IDevice operation to that object, answering itself when no controller is present.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <windows.h>

#include "DeviceDetectorWnd.h"
#include "IDevice.h"
#include "transport/UsbCmdHelper.h"
#include "transport/UsbMonitor.h"
#include "upgrade/VendorLibrary.h"
// ---- firmware upgrade
#include "models/DelegateThread.h"
#include "models/UpgradeSteps.h"
#include "upgrade/UpgradeFOT.h"
#include "upgrade/UpgradeMCU.h"
#include "upgrade/UpgradeNearLink.h"
#include "upgrade/UpgradeStepOwner.h"
#include "upgrade/UpgradeUFW.h"
// ---- end firmware upgrade

// The device that was matched at the last identification.
struct MatchedDevice {
    int32_t m_nType = -1;    // device type, -1 for none
    uint32_t m_nVidPid = 0;  // vendor id in the low 16 bits, product id in the high 16 bits
};

class CDeviceMgr : public IDevice, public IDeviceEventHandler, public IUpgradeLauncher, public IUpgradeStepOwner {
public:
    explicit CDeviceMgr(HWND hWnd);
    ~CDeviceMgr() override;
    CDeviceMgr(const CDeviceMgr&) = delete;
    CDeviceMgr& operator=(const CDeviceMgr&) = delete;

    // Creates the log folder beside the program and starts the detector thread, which runs the start-up
    // search before it handles any notification; true when the thread runs. Returns without waiting
    // for the search.
    bool InitDevice();
    // Before the manager is deleted: stops the detector, the upgrade and the USB threads and closes the
    // controller, without holding the calling (window) thread up for the reports under way.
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

    // ---- arrival, removal and identification (DeviceArrival.cpp)
    // Called on the detector thread for every WM_DEVICECHANGE of its window.
    void OnDeviceChangeHandler(UINT event, void* header) override;
    // Whether a notification's device name concerns a supported device (see DeviceArrival.cpp).
    bool IsMatchDevice(const wchar_t* deviceName);
    // The device of the last identification, copied under the device lock.
    MatchedDevice GetMatchDevice() const;
    // The start-up search: the first supported device present, built and opened.
    bool FindDevice();
    // Builds (and for a controller opens) the device object of the record, and announces it.
    bool FindDevice(const MatchedDevice& device);
    // The mode query of a controller just opened: its model number (0 for none), mark and version.
    int32_t IsDevice();
    // The device type of a device in upgrade-disk mode, through the vendor library; -1 for none.
    int32_t IdentifyDevice();
    bool LoadUpgradeDLL(const wchar_t* fileName);
    void UnloadUpgradeDLL();
    bool GetTestUfwFile(int32_t resourceId);
    // Why the last device could not be opened (Opened when nothing was refused since), and its ids
    // (vendor low 16 bits, product high), so that the user interface can tell the user the cause.
    UsbOpenResult GetLastOpenRefusal(uint32_t* vidPid = nullptr) const;

private:
    // Everything UninitDevice does; a second call returns at once.
    void StopAll();
    std::atomic<bool> m_bStopped{false};
    // Ends the arrival work for good: pauses return at once, the detector thread is joined.
    void StopArrival();
    // A pause of the detector's fixed length; false (at once) when the manager is stopping.
    bool ArrivalPause(DWORD milliseconds);
    void ResetConnect();
    void NoteOpenRefusal(UsbOpenResult result, uint16_t vendorId, uint16_t productId);
    template <typename Parser> bool QueryMode(std::vector<uint8_t>& reply, std::string& mark);

    std::shared_ptr<CDeviceDetectorWnd> m_pDetectorWnd;
    HANDLE m_hStopArrival;  // manual-reset, set once the manager stops
    std::atomic<UsbOpenResult> m_lastOpenRefusal{UsbOpenResult::Opened};
    std::atomic<uint32_t> m_lastRefusedVidPid{0};
    // The chip vendor's library of the running identification pass.
    CVendorLibrary m_vendorLibrary;
    // ---- end of arrival

    // A reference of its own to the current device, so that a removal on the detector thread cannot
    // free the object while a call runs on it.
    std::shared_ptr<IDevice> CurrentDevice() const;

    // What the detector thread learns of a device, read by the window's thread and the upgrade: all
    // written and read under the device lock, and handed out as copies.
    void SetMatchDevice(const MatchedDevice& device);
    void SetIdentity(const std::wstring& mark, const std::wstring& version);
    std::wstring DevicePath() const;
    void SetDevicePath(const std::wstring& path);

    int32_t m_nVexoType = 0;
    HWND m_hWnd;
    CUsbMonitor m_usbMonitor;
    std::shared_ptr<CUsbCmdHelper> m_pCmdHelper;
    mutable std::mutex m_deviceLock;
    std::shared_ptr<IDevice> m_pDevice;
    MatchedDevice m_matchedDevice;
    std::wstring m_devicePath;
    std::wstring m_mark; // the texts of the last detection, at most kIdentityLength characters
    std::wstring m_version;

    // ---- firmware upgrade: the steps of the running upgrade and the threads that run them
    // (device/upgrade/DeviceMgrUpgrade.cpp). Declared last, so that they end before the device goes.
public:
    void PrepareUpgradeSteps(const UpgradeStepList& steps) override;
    bool LaunchUpgrade() override;
    // Called by a step thread when its step succeeded: starts the next one, or reports success.
    bool ReadyForNextUpgradeStep() override;
    bool IsDevicePresent() override;
    // Starts the FOT or UFW thread of the running step.
    bool DoNextUpgradeStep();
    bool ReadyForFot_UDisk_Delegate(int32_t nStepIndex);
    bool ReadyForUfw_UDisk_Delegate(int32_t nStepIndex);
    // The version byte in the name of the first FOT file ("..v1.2B" gives 0x2B); 255 none.
    uint8_t GetFotFileVersion();
    bool ScanSysDeviceMgr();
    // For the arrival handling, after it built the device of a new identity: wakes a step waiting for
    // the upgrade disk and starts a UFW step that waits for the controller's return.
    void OnUpgradeDeviceArrival();
    // For the removal handling: while a step waits for a device of a new identity, the window is not
    // told the device went.
    bool UpgradeWaitsForDevice() const { return m_nWaitUDiskStep.load() != -1; }
    // Before the manager goes: no step or task starts any more, every upgrade wait ends and the step
    // threads and tasks are joined while what they send to this thread's window is run.
    void StopUpgrade();

private:
    // Waits for the tasks queued so far to end.
    void DrainUpgradeTasks();
    void FotPreparationTask(int32_t nStepIndex);
    void UfwPreparationTask(int32_t nStepIndex);
    // Waits for the arrival handling to signal the device of the new identity; false on time-out.
    bool WaitForUpgradeDisk();
    // Sets m_bUfwPending and gives up the upgrade when no device arrives within the return wait.
    void AwaitReturnForUfw();
    void UfwReturnWaitTask();
    // Sleeps, ending early when the upgrade is stopped; false then.
    bool UpgradePause(DWORD milliseconds);
    // Polls for a device `polls` times; true when it was seen more than `needed` times in a row, or
    // when the last poll saw it.
    bool WaitForDevicePresence(int needed, const char* traceName);
    // The upgrade's first step, once the controller is ready for it.
    bool StartFirstUpgradeStep();
    void SendUpgradeFail(const char* where, int line);
    bool StartNearLinkStep();
    // Starts the step thread on the current device; a thread that cannot start fails the upgrade.
    bool StartStep(CUpgradeThread& step, UpgradeFileInfo* entry);
    // The type and first entry of the running step; false when no step is left.
    bool FrontStep(int32_t& type, UpgradeFileInfo*& entry);

    mutable std::mutex m_upgradeLock;  // the step map, between step threads, tasks and the caller
    UpgradeStepList m_mapUpgradeSteps;
    // The copies the steps point at, kept for the manager's life (a step thread of an earlier upgrade
    // may still read its entry); a deque, so that adding never moves one.
    std::deque<UpgradeFileInfo> m_upgradeEntries;
    std::atomic<int32_t> m_nCurStep{0};
    int32_t m_nStepCount = 0;
    int32_t m_nLaunchDevType = 0;
    int32_t m_nLaunchVexoType = 0;
    std::atomic<int32_t> m_nWaitUDiskStep{-1};
    std::atomic<bool> m_bUfwPending{false};
    // The manager-wide stop: set first when the manager goes, before any step is cancelled.
    std::atomic<bool> m_bUpgradeStopping{false};
    // Steps started and tasks queued, so that the stop sees whether a round let one through.
    std::atomic<uint32_t> m_nUpgradeStarts{0};
    HANDLE m_hWaitUDisk = nullptr;
    HANDLE m_hUpgradeStop = nullptr;
    HANDLE m_hUfwReturned = nullptr;  // the arrival that took m_bUfwPending
    // Creates the events before the threads that wait on them and closes them after those ended.
    struct UpgradeEvents {
        UpgradeEvents(HANDLE& waitUDisk, HANDLE& stop, HANDLE& ufwReturned);
        ~UpgradeEvents();
        HANDLE& m_waitUDisk;
        HANDLE& m_stop;
        HANDLE& m_ufwReturned;
    };
    UpgradeEvents m_upgradeEvents{m_hWaitUDisk, m_hUpgradeStop, m_hUfwReturned};
    CUpgradeMCU m_upgradeMCU{m_hWnd, this};
    CUpgradeNearLink m_upgradeNearLink{m_hWnd, this};
    CUpgradeFOT m_upgradeFOT{m_hWnd, this};
    CUpgradeUFW m_upgradeUFW{m_hWnd, this};
    CDelegateThread m_upgradeDelegate;
    // ---- end firmware upgrade
};
