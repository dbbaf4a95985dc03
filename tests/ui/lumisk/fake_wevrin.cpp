// Stands in for libWevrin: records its start, its end and every call; without FAKE_ALL_ORDINALS the
// second entry point is missing.
#include <afxwin.h>

#include <cstdio>

#include "recorder.h"

class INet;

namespace {

class CFakeWevrinApp : public CWinApp {
public:
    BOOL InitInstance() override {
        lumisk_test::Record("wevrin attach");
        return TRUE;
    }
    int ExitInstance() override {
        lumisk_test::Record("wevrin detach");
        return 0;
    }
};
CFakeWevrinApp theApp;
int g_net;

} // namespace

INet* CreateWevrin(HWND hWnd) {
    char text[64];
    std::snprintf(text, sizeof text, "CreateWevrin %p", static_cast<void*>(hWnd));
    lumisk_test::Record(text);
    return reinterpret_cast<INet*>(&g_net);
}

void DestroyWevrin(INet* net) {
    lumisk_test::Record(net == reinterpret_cast<INet*>(&g_net) ? "DestroyWevrin" : "DestroyWevrin ?");
}

#if FAKE_ALL_ORDINALS
PLATFORM_ORDINAL_EXPORTS(PLATFORM_ORDINAL(1, CreateWevrin), PLATFORM_ORDINAL(2, DestroyWevrin));
#else
PLATFORM_ORDINAL_EXPORTS(PLATFORM_ORDINAL(1, CreateWevrin));
#endif
