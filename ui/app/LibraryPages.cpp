// The page classes of the library, by the name the windows register them under. A page joins its
// window by adding its row here; the window's orders already name it.
#include <cwchar>
#include <vector>

#include "advanced/AdvanceConfigPage.h"
#include "advanced/KeymapPage.h"
#include "advanced/MotionPage.h"
#include "advanced/ShakePage.h"
#include "advanced/StickContainerPage.h"
#include "advanced/StickCurvePage.h"
#include "advanced/StickSettingsPage.h"
#include "advanced/TriggerPage.h"
#include "app/PageHost.h"
#include "config/ConfigUIMgr.h"
#include "keymap/MacroPage.h"
#include "keymap/MacroUIMgr.h"
#include "pages/CalibrationPages.h"
#include "pages/ConfigPage.h"
#include "pages/DevicePages.h"
#include "pages/FirmwarePages.h"
#include "pages/KeyTestPages.h"
#include "pages/NavigationPages.h"
#include "pages/SettingPages.h"

namespace {

struct stPageKind {
    const wchar_t* name;
    std::unique_ptr<CPageBase> (*make)(const stPageContext& context);
};

template <class Page> std::unique_ptr<CPageBase> Make(const stPageContext&) {
    return std::make_unique<Page>();
}

// A page built on the window's paint manager and control-creation callback.
template <class Page> std::unique_ptr<CPageBase> MakeOnWindow(const stPageContext& context) {
    return std::make_unique<Page>(context.pPaintManager, context.pCallback);
}

const std::vector<stPageKind>& PageKinds() {
    static const std::vector<stPageKind> kinds = {
        {L"LightVirtualWnd", Make<CLightVirtualWnd>},
        {L"DebugVirtualWnd", Make<CDebugVirtualWnd>},
        {L"DebugHomepageVirtualWnd", Make<CDebugHomepageVirtualWnd>},
        {L"DebugSettingVirtualWnd", Make<CDebugSettingVirtualWnd>},
        {L"DeviceStatusVirtualWnd", Make<CDeviceStatusVirtualWnd>},
        {L"CalibrationVirtualWnd", Make<CCalibrationVirtualWnd>},
        {L"CalibrationHomepageVirtualWnd", Make<CCalibrationHomepageVirtualWnd>},
        {L"CalibrationRockerVirtualWnd", Make<CCalibrationRockerVirtualWnd>},
        {L"CalibrationGyroscopeVirtualWnd", Make<CCalibrationGyroscopeVirtualWnd>},
        {L"TestKeyVirtualWnd",
         [](const stPageContext& context) -> std::unique_ptr<CPageBase> {
             return std::make_unique<CTestKeysUIMgr>(context.pPaintManager);
         }},
        {L"MainFunctionsTestVirtualWnd", Make<CMainFunctionsTestVirtualWnd>},
        {L"MainFunctionsConfigVirtualWnd", MakeOnWindow<CMainFunctionsConfigVirtualWnd>},
        {L"MainFunctionsLightVirtualWnd", Make<CMainFunctionsLightVirtualWnd>},
        {L"MainFunctionsSettingVirtualWnd", Make<CMainFunctionsSettingVirtualWnd>},
        {L"MainFunctionsFirmwareVirtualWnd", MakeOnWindow<CMainFunctionsFirmwareVirtualWnd>},
        {L"UpgradeVirtualWnd", MakeOnWindow<CUpgradeUIMgr>},
        {L"ConfigVirtualWnd", MakeOnWindow<CConfigUIMgr>},
        {L"AdvanceConfigVirtualWnd", Make<CAdvanceConfigVirtualWnd>},
        {L"AdvanceConfigMotionVirtualWnd", Make<CAdvanceConfigMotionVirtualWnd>},
        {L"AdvanceConfigTriggerVirtualWnd", Make<CAdvanceConfigTriggerVirtualWnd>},
        {L"AdvanceConfigKeymapVirtualWnd", Make<CAdvanceConfigKeymapVirtualWnd>},
        {L"AdvanceConfigShakeVirtualWnd", Make<CAdvanceConfigShakeVirtualWnd>},
        {L"AdvanceConfigJoystickVirtualWnd", Make<CAdvanceConfigJoystickVirtualWnd>},
        {L"AdvanceConfigJoystickLeftVirtualWnd", Make<CAdvanceConfigJoystickLeftVirtualWnd>},
        {L"AdvanceConfigJoystickRightVirtualWnd", Make<CAdvanceConfigJoystickRightVirtualWnd>},
        {L"AdvanceConfigJoystickLeftDefaultVirtualWnd", Make<CAdvanceConfigJoystickLeftDefaultVirtualWnd>},
        {L"AdvanceConfigJoystickLeftCurve1VirtualWnd", Make<CAdvanceConfigJoystickLeftCurve1VirtualWnd>},
        {L"AdvanceConfigJoystickLeftCurve2VirtualWnd", Make<CAdvanceConfigJoystickLeftCurve2VirtualWnd>},
        {L"AdvanceConfigJoystickRightDefaultVirtualWnd", Make<CAdvanceConfigJoystickRightDefaultVirtualWnd>},
        {L"AdvanceConfigJoystickRightCurve1VirtualWnd", Make<CAdvanceConfigJoystickRightCurve1VirtualWnd>},
        {L"AdvanceConfigJoystickRightCurve2VirtualWnd", Make<CAdvanceConfigJoystickRightCurve2VirtualWnd>},
        {L"MacroVirtualWnd", MakeOnWindow<CMacroUIMgr>},
        {L"MainFunctionsMacroVirtualWnd", MakeOnWindow<CMainFunctionsMacroVirtualWnd>},
    };
    return kinds;
}

} // namespace

std::unique_ptr<CPageBase> MakeLibraryPage(const wchar_t* name, const stPageContext& context) {
    for (const stPageKind& kind : PageKinds())
        if (wcscmp(kind.name, name) == 0) return kind.make(context);
    return nullptr;
}
