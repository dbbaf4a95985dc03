// Stands in for libTarnox: records its start, its end and every call; without FAKE_ALL_ORDINALS the
// third entry point is missing.
#include <afxwin.h>

#include <cstdio>

#include <string>

#include "RecordingDevice.h"
#include "recorder.h"

class IDevice;

namespace {

class CFakeTarnoxApp : public CWinApp {
public:
    BOOL InitInstance() override {
        lumisk_test::Record("tarnox attach");
        return TRUE;
    }
    int ExitInstance() override {
        lumisk_test::Record("tarnox detach");
        return 0;
    }
};
CFakeTarnoxApp theApp;
// The device manager answers every call; the ones the main window makes on its own are recorded.
class FakeDevice : public profile_test::RecordingDevice {
public:
    bool SetTestMode(uint8_t mode) override {
        lumisk_test::Record("SetTestMode " + std::to_string(mode));
        return true;
    }
};
FakeDevice g_device;

std::string WithHandle(const char* what, HWND hWnd) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %p", what, static_cast<void*>(hWnd));
    return text;
}

} // namespace

IDevice* CreateDeviceMgr(HWND hWnd) {
    lumisk_test::Record(WithHandle("CreateDeviceMgr", hWnd));
    return static_cast<IDevice*>(&g_device);
}

void DestroyDeviceMgr(IDevice* device) {
    lumisk_test::Record(device == static_cast<IDevice*>(&g_device) ? "DestroyDeviceMgr"
                                                                   : "DestroyDeviceMgr ?");
}

void DeletePointer_NewFromDeviceDll(void* pointer) {
    lumisk_test::Record("DeletePointer_NewFromDeviceDll");
}

#if FAKE_ALL_ORDINALS
PLATFORM_ORDINAL_EXPORTS(PLATFORM_ORDINAL(1, CreateDeviceMgr), PLATFORM_ORDINAL(2, DestroyDeviceMgr),
                         PLATFORM_ORDINAL(3, DeletePointer_NewFromDeviceDll));
#else
PLATFORM_ORDINAL_EXPORTS(PLATFORM_ORDINAL(1, CreateDeviceMgr), PLATFORM_ORDINAL(2, DestroyDeviceMgr));
#endif
