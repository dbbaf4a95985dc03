// libTarnox's application object, its three exports by ordinal and its one export by name.
#include <afxwin.h>

#include <new>

#include "DeviceMgr.h"
#include "Log.h"

namespace {

class CTarnoxApp : public CWinApp {
public:
    BOOL InitInstance() override { return CWinApp::InitInstance(); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTarnoxApp, CWinApp)
END_MESSAGE_MAP()

CTarnoxApp theApp;

} // namespace

IDevice* CreateDeviceMgr(HWND hWnd) {
    CScopeLog trace("CreateDeviceMgr");
    LogPrintfA("hWnd(0x%08X)", hWnd);
    CDeviceMgr* manager = new (std::nothrow) CDeviceMgr(hWnd);
    if (manager) {
        manager->InitDevice();
        LogPrintfA("return pTarnox");
    } else {
        LogPrintfA("return NULL");
    }
    return manager;
}

void DestroyDeviceMgr(IDevice* device) {
    CScopeLog trace("DestroyDeviceMgr");
    LogPrintfA("pDevice(0x%08X)", device);
    if (!device) return;
    // Only managers are handed out, so the pointer is always one of ours.
    static_cast<CDeviceMgr*>(device)->UninitDevice();
    delete device;
}

// Frees the blocks this library attaches to posted window messages.
void DeletePointer_NewFromDeviceDll(void* pointer) {
    CScopeLog trace("DeletePointer_NewFromDeviceDll");
    LogPrintfA("pvoidPointer(0x%08X)", pointer);
    if (pointer) operator delete[](pointer);
}

// For the user interface, by name beside the three ordinals: why the last device could not be opened
// (a UsbOpenResult, 0 = nothing refused since), with its ids when `vidPid` is given; -1 for no manager.
extern "C" __attribute__((visibility("default"))) int32_t Tarnox_GetLastOpenRefusal(IDevice* manager,
                                                                                    uint32_t* vidPid) {
    if (!manager) return -1;
    // Only managers are handed out.
    return int32_t(static_cast<CDeviceMgr*>(manager)->GetLastOpenRefusal(vidPid));
}

PLATFORM_ORDINAL_EXPORTS(PLATFORM_ORDINAL(1, CreateDeviceMgr), PLATFORM_ORDINAL(2, DestroyDeviceMgr),
                         PLATFORM_ORDINAL(3, DeletePointer_NewFromDeviceDll));
