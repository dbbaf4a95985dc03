#pragma once
// The framework's application object and module hooks, as each library sees them.
//
// This module's part of the framework (platform_mfc_module) is linked into every library with hidden
// symbols, so each library has its own application object and instance handle. The loader calls the
// two exported hooks: platform_module_attach after the library's static objects are built (it runs
// InitInstance; FALSE refuses the load) and platform_module_detach before the library is closed, also
// after a refusal (it runs ExitInstance).
#include <windows.h>

#include "afxstr.h"

class CWinApp {
public:
    // Registers the object as this module's application object (one per module).
    explicit CWinApp(LPCWSTR appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    LPCWSTR m_pszAppName;
};

// This module's application object, null when it has none.
CWinApp* AfxGetApp();
// This module's handle, set when the loader attaches the module (null before).
HINSTANCE AfxGetInstanceHandle();

// Message maps are empty in every module: the macros declare nothing.
#define DECLARE_MESSAGE_MAP()
#define BEGIN_MESSAGE_MAP(theClass, baseClass)
#define END_MESSAGE_MAP()

extern "C" {
__attribute__((visibility("default"))) BOOL platform_module_attach(HMODULE module);
__attribute__((visibility("default"))) void platform_module_detach();
}
