#pragma once
// The FOT step: the file written to the controller's mass-storage upgrade disk in 512-byte vendor
// writes through the USB upgrade access library, loaded from the program folder for the step.
#include "upgrade/UpgradeThread.h"

class CUpgradeFOT : public CUpgradeThread {
public:
    static constexpr size_t kBlock = 512;
    static constexpr uint8_t kNoDisk = 255;

    CUpgradeFOT(HWND hWnd, IUpgradeStepOwner* owner);
    ~CUpgradeFOT() override;

    // Loads the library and binds its four functions; on failure sends WM_UPGRADE_FAIL itself.
    bool LoadUpgradeDLL();
    // The index (0 = A) of the first removable drive whose identity is the upgrade disk's; 255 none.
    uint8_t GetUpgradeDisk();
    // Both of the above for the step: true with the disk kept; the library is freed when no disk is
    // found. `libraryFailed` tells the caller that the library already reported its failure.
    bool PrepareForUpgrade(bool& libraryFailed);
    void FreeUpgradeDLL();

    void SetSkip(bool skip) { m_bSkip = skip; }
    bool Skipped() const { return m_bSkip; }
    uint8_t Disk() const { return m_nDisk; }

protected:
    void LoopProcess() override;

private:
    // The library's exports as they are bound by name.
    using OpenByDrv = HANDLE (*)(LPCWSTR drive);
    using Close = void (*)(HANDLE device);
    using GetInfo = BOOL (*)(HANDLE device, LPWSTR identity);
    using Request = BOOL (*)(HANDLE device, int direction, const BYTE* command, int commandLength, LPVOID data,
                             DWORD dataLength);

    OpenByDrv fenduro_OpenByDrv = nullptr;
    Close fenduro_Close = nullptr;
    GetInfo fenduro_GetInfo = nullptr;
    Request fenduro_Request = nullptr;
    HMODULE m_hDll = nullptr;
    uint8_t m_nDisk = kNoDisk;
    bool m_bSkip = false;
};
