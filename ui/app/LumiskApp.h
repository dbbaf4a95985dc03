#pragma once
// The user-interface library's application object: it binds the device and network libraries by
// ordinal and installs the low-level keyboard hook when the library is loaded, and tears all of it
// down, together with the library's threads and windows, when the library is unloaded.
#include <afxwin.h>

class IDevice;
class INet;

// The entry points bound from the two libraries (C calling convention), null until bound.
extern "C" {
typedef IDevice* (*PFN_CreateDeviceMgr)(HWND hWnd);
typedef void (*PFN_DestroyDeviceMgr)(IDevice* pDevice);
typedef void (*PFN_DeletePointer_NewFromDeviceDll)(void* pPointer);
typedef INet* (*PFN_CreateWevrin)(HWND hWnd);
typedef void (*PFN_DestroyWevrin)(INet* pNet);
}
extern PFN_CreateDeviceMgr CreateDeviceMgr;
extern PFN_DestroyDeviceMgr DestroyDeviceMgr;
extern PFN_DeletePointer_NewFromDeviceDll DeletePointer_NewFromDeviceDll;
extern PFN_CreateWevrin CreateWevrin;
extern PFN_DestroyWevrin DestroyWevrin;

class CLumiskApp : public CWinApp {
public:
    CLumiskApp();

    // Installs the keyboard hook, then loads libTarnox (ordinals 1-3) and libWevrin (ordinals 1-2) from
    // the program folder; FALSE, which refuses the library's load, when one of them or an ordinal is
    // missing.
    BOOL InitInstance() override;
    // Stops the library's threads, closes a main window still open, destroys the network object and
    // then the device manager, frees Tarnox and then Wevrin, and removes the hook.
    int ExitInstance() override;

    DECLARE_MESSAGE_MAP()

private:
    HMODULE m_hDeviceDll = nullptr;
    HMODULE m_hNetDll = nullptr;
};

// Print Screen gives windows no key-down of their own: the hook hands one to the main window.
LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);

// Ends the display host that TesterWndCreate started; nothing when there is none.
void ReleaseDisplayHost();
