#pragma once
// The UFW step: the file written to the device in upgrade-disk mode through the chip vendor's upgrade
// library, loaded from the program folder for the step by its preparation.
#include "upgrade/UpgradeThread.h"
#include "upgrade/VendorLibrary.h"

class CUpgradeUFW : public CUpgradeThread {
public:
    static constexpr uint8_t kNoDisk = 255;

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
    static void OnProgress(int32_t percent);

    CVendorLibrary m_library;
    uint8_t m_nDisk = kNoDisk;
};
