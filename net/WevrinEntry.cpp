// libWevrin's application object and its two exports, by ordinal only.
#include <afxwin.h>
#include <curl/curl.h>

#include <new>

#include "Log.h"
#include "Wevrin.h"

namespace {

// libcurl's process-wide state for as long as the library is loaded.
class CWevrinApp : public CWinApp {
public:
    BOOL InitInstance() override {
        CWinApp::InitInstance();
        curl_global_init(CURL_GLOBAL_ALL);
        return TRUE;
    }
    int ExitInstance() override {
        curl_global_cleanup();
        return CWinApp::ExitInstance();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWevrinApp, CWinApp)
END_MESSAGE_MAP()

CWevrinApp theApp;

} // namespace

INet* CreateWevrin(HWND hWnd) {
    CScopeLog trace("CreateWevrin");
    LogPrintfA("hWnd(0x%08X)", hWnd);
    return new (std::nothrow) CWevrin(hWnd);
}

void DestroyWevrin(INet* pNet) {
    delete pNet;
}

PLATFORM_ORDINAL_EXPORTS(PLATFORM_ORDINAL(1, CreateWevrin), PLATFORM_ORDINAL(2, DestroyWevrin));
