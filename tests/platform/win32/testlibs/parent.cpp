// Loads the child library from its InitInstance and frees it from its ExitInstance.
#include <afxwin.h>

#include "beside.h"
#include "recorder.h"

namespace {
class CParentApp : public CWinApp {
public:
    CParentApp() { loader_test::Record("parent constructed"); }
    ~CParentApp() override { loader_test::Record("parent destroyed"); }

    BOOL InitInstance() override {
        loader_test::Record("parent init");
        m_child = LoadLibraryW(BesideThisLibrary(L"libLoaderChild.so").c_str());
        if (!m_child) return FALSE;
        FARPROC add = GetProcAddress(m_child, MAKEINTRESOURCEA(1));
        m_add = reinterpret_cast<int (*)(int, int)>(reinterpret_cast<void (*)()>(add));
        return m_add != nullptr;
    }
    int ExitInstance() override {
        loader_test::Record("parent exit");
        if (m_child) FreeLibrary(m_child);
        m_child = nullptr;
        m_add = nullptr;
        return CWinApp::ExitInstance();
    }

    int Add(int a, int b) const { return m_add(a, b); }

private:
    HMODULE m_child = nullptr;
    int (*m_add)(int, int) = nullptr;
};

CParentApp theApp;
} // namespace

extern "C" int ParentAddThroughChild(int a, int b) { return theApp.Add(a, b); }
extern "C" HMODULE ParentInstance() { return AfxGetInstanceHandle(); }

PLATFORM_ORDINAL_EXPORTS(PLATFORM_ORDINAL_NAMED(1, ParentAddThroughChild), PLATFORM_ORDINAL_NAMED(2, ParentInstance));
