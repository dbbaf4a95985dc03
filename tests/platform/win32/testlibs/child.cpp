// Loaded by the tests and by the other test libraries: an application object, ordinals with and
// without names, resources.
#include <afxwin.h>

#include "recorder.h"

namespace {
class CChildApp : public CWinApp {
public:
    CChildApp() { loader_test::Record("child constructed"); }
    ~CChildApp() override { loader_test::Record("child destroyed"); }

    BOOL InitInstance() override {
        loader_test::Record("child init");
        return CWinApp::InitInstance();
    }
    int ExitInstance() override {
        loader_test::Record("child exit");
        return CWinApp::ExitInstance();
    }
};

CChildApp theApp;
} // namespace

// Exported by name as well as by ordinal 1.
extern "C" __attribute__((visibility("default"))) int ChildAdd(int a, int b) { return a + b; }
// Hidden: reachable by ordinal 2 only.
extern "C" int ChildMultiply(int a, int b) { return a * b; }
// Hidden, but named in the ordinal table, so its name answers too.
extern "C" HMODULE ChildInstance() { return AfxGetInstanceHandle(); }

PLATFORM_ORDINAL_EXPORTS(PLATFORM_ORDINAL_NAMED(1, ChildAdd), PLATFORM_ORDINAL(2, ChildMultiply),
                         PLATFORM_ORDINAL_NAMED(3, ChildInstance));
