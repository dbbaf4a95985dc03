// libTarnox's application object and its three exports, by ordinal only.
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

PLATFORM_ORDINAL_EXPORTS(PLATFORM_ORDINAL(1, CreateDeviceMgr), PLATFORM_ORDINAL(2, DestroyDeviceMgr),
                         PLATFORM_ORDINAL(3, DeletePointer_NewFromDeviceDll));
