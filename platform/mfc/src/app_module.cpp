// The application object and instance handle of the module this unit is linked into, and the hooks
// through which the loader starts and ends it.
#include "afxwin.h"

namespace {
CWinApp* g_app = nullptr;
HINSTANCE g_instance = nullptr;
} // namespace

CWinApp::CWinApp(LPCWSTR appName) : m_pszAppName(appName) { g_app = this; }

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

CWinApp* AfxGetApp() { return g_app; }

HINSTANCE AfxGetInstanceHandle() { return g_instance; }

BOOL platform_module_attach(HMODULE module) {
    g_instance = module;
    return g_app ? g_app->InitInstance() : TRUE;
}

void platform_module_detach() {
    if (g_app) g_app->ExitInstance();
}
