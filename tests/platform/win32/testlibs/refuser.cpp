// Refuses to load after loading the child library, as a library does when an entry point it binds
// is missing; its ExitInstance, which still runs, frees the child.
#include <afxwin.h>

#include "beside.h"
#include "recorder.h"

namespace {
class CRefuserApp : public CWinApp {
public:
    CRefuserApp() { loader_test::Record("refuser constructed"); }
    ~CRefuserApp() override { loader_test::Record("refuser destroyed"); }

    BOOL InitInstance() override {
        loader_test::Record("refuser init");
        m_child = LoadLibraryW(BesideThisLibrary(L"libLoaderChild.so").c_str());
        return FALSE;
    }
    int ExitInstance() override {
        loader_test::Record("refuser exit");
        if (m_child) FreeLibrary(m_child);
        m_child = nullptr;
        return CWinApp::ExitInstance();
    }

private:
    HMODULE m_child = nullptr;
};

CRefuserApp theApp;
} // namespace
