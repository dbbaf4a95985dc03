#pragma once
// The UFW step: the file written to the device in upgrade-disk mode through the chip vendor's upgrade
// library, loaded from the program folder for the step by its preparation.
#include "upgrade/UpgradeThread.h"

class CUpgradeUFW : public CUpgradeThread {
public:
    static constexpr uint8_t kNoDisk = 255;

    // Also makes `hWnd` the window of the vendor library's progress callback, which has no context.
    CUpgradeUFW(HWND hWnd, IUpgradeStepOwner* owner);
    ~CUpgradeUFW() override;

    // Loads the library file of the program folder, checks the UFW file with it and finds the device;
    // false with the reason's code in LastError() (nothing is sent) and the library freed.
    bool PrepareForUpgrade(int32_t nStepIndex, const wchar_t* lpDllName, const wchar_t* lpFileName);
    bool LoadUpgradeDLL(const wchar_t* lpDllName);
    bool IsValidUpgradeFile(const wchar_t* lpFileName);
    // The drive letter of the device the library recognises, tried from the last drive to the first;
    // 255 none.
    uint8_t GetUpgradeDisk();
    void FreeUpgradeDLL();

    uint8_t Disk() const { return m_nDisk; }

protected:
    void LoopProcess() override;

private:
    using LoadUfwData = int32_t (*)(const uint8_t*, uint32_t);
    using GetUfwCrc = int32_t (*)(uint32_t*, uint32_t*);
    using GetUfwPidVid = int32_t (*)(char*, int32_t, char*, int32_t);
    using UpgradeDevice = int32_t (*)(char, int32_t, int32_t, void (*)(int32_t));
    using QueryDevicePidVid = int32_t (*)(char, char*, int32_t, char*, int32_t);

    static void OnProgress(int32_t percent);

    LoadUfwData JL_loadUfwData = nullptr;
    GetUfwCrc JL_getUfwCrc = nullptr;
    GetUfwPidVid JL_getUfwPidVid = nullptr;
    UpgradeDevice JL_upgradeDevice = nullptr;
    QueryDevicePidVid JL_queryDevicePidVid = nullptr;
    HMODULE m_hDll = nullptr;
    uint8_t m_nDisk = kNoDisk;
};
