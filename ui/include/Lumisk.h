#pragma once
// The user-interface library as the program sees it: its two entry points, bound by ordinal, and the
// application record the first returns. The library owns the record for the life of the process.
#include <cstdint>
#include <string>

#include <windows.h>

class IDevice;
class INet;
class IMainWnd;

// The application record. TesterWndCreate fills the handles and interfaces; the connection handlers
// fill the device fields, which keep their last values after a removal.
struct stGlobalParam {
    HWND hLauncherWnd = nullptr; // the launcher's hidden window, told WM_QUIT on exit
    HWND hMainWnd = nullptr;     // receives every device and web-service message
    HINSTANCE hLauncherInstance = nullptr;
    IMainWnd* pMainWnd = nullptr;
    IDevice* pDevice = nullptr; // the device manager
    INet* pNet = nullptr;
    int nDeviceType = 0;                    // IDevice::GetDevType of the connected device
    int nDeviceSubType = 0;                 // IDevice::GetVexoDevType: the model number
    int nBaseProfileSize = 0;               // 240, 280 or 484
    int nProtocolCode = 0;                  // 0x34 to 0x37
    wchar_t sDeviceVer[32] = {};            // firmware version text
    int nConfigSelection[3] = {-1, -1, -1}; // the configuration pages' selection, -1 = none
    std::string strConfigName;              // the configuration pages' current configuration
    std::string strAdvancedConfigName;      // the name the advanced editor shows
    // The advanced editor's configurations: the stored one in use when the editing began and the
    // stored one open in the editor (-1 = none, the controller's own configuration).
    int64_t nActiveConfigIdBeforeEdit = -1;
    int64_t nEditingConfigId = -1;
};

// Ordinal 1: opens the main window of the installation's layout for the launcher's hidden window;
// null when no main window could be made.
using PFN_TesterWndCreate = stGlobalParam* (*)(HINSTANCE hInstance, HWND hLauncherWnd);
// Ordinal 2: runs the message loop until the application quits.
using PFN_TesterWndRun = void (*)();
