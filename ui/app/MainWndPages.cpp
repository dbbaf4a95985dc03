#include "app/MainWndPages.h"

namespace {

// ---- classic window: nine pages and four managers
const wchar_t* const kClassicRegistration[] = {
    L"DebugVirtualWnd",
    L"DebugHomepageVirtualWnd",
    L"DebugSettingVirtualWnd",
    L"DeviceStatusVirtualWnd",
    L"CalibrationVirtualWnd",
    L"CalibrationHomepageVirtualWnd",
    L"CalibrationRockerVirtualWnd",
    L"CalibrationGyroscopeVirtualWnd",
    L"ConfigVirtualWnd",
    L"MacroVirtualWnd",
    L"TestKeyVirtualWnd",
    L"UpgradeVirtualWnd",
    L"LightVirtualWnd",
};
const wchar_t* const kClassicManagers[] = {
    L"ConfigVirtualWnd",
    L"MacroVirtualWnd",
    L"TestKeyVirtualWnd",
    L"UpgradeVirtualWnd",
};
const wchar_t* const kClassicSetHwnd[] = {
    L"DebugVirtualWnd",
    L"DebugHomepageVirtualWnd",
    L"DebugSettingVirtualWnd",
    L"DeviceStatusVirtualWnd",
    L"CalibrationVirtualWnd",
    L"CalibrationHomepageVirtualWnd",
    L"CalibrationRockerVirtualWnd",
    L"CalibrationGyroscopeVirtualWnd",
    L"LightVirtualWnd",
};
// The key-test manager finds its controls later, once the key handlers are set.
const wchar_t* const kClassicInitWindow[] = {
    L"ConfigVirtualWnd",
    L"DebugVirtualWnd",
    L"DebugSettingVirtualWnd",
    L"DeviceStatusVirtualWnd",
    L"DebugHomepageVirtualWnd",
    L"CalibrationVirtualWnd",
    L"CalibrationHomepageVirtualWnd",
    L"CalibrationRockerVirtualWnd",
    L"CalibrationGyroscopeVirtualWnd",
};
const wchar_t* const kClassicWindowInitialized[] = {
    L"ConfigVirtualWnd",
    L"UpgradeVirtualWnd",
    L"DebugSettingVirtualWnd",
    L"CalibrationGyroscopeVirtualWnd",
};
// The lighting page is not told.
const wchar_t* const kClassicMessages[] = {
    L"DebugVirtualWnd",
    L"DebugSettingVirtualWnd",
    L"DeviceStatusVirtualWnd",
    L"DebugHomepageVirtualWnd",
    L"CalibrationVirtualWnd",
    L"CalibrationHomepageVirtualWnd",
    L"CalibrationRockerVirtualWnd",
    L"CalibrationGyroscopeVirtualWnd",
    L"ConfigVirtualWnd",
    L"MacroVirtualWnd",
    L"TestKeyVirtualWnd",
    L"UpgradeVirtualWnd",
};
const wchar_t* const kClassicMessageFilter[] = {
    L"DebugVirtualWnd",
    L"DebugSettingVirtualWnd",
    L"DeviceStatusVirtualWnd",
    L"DebugHomepageVirtualWnd",
    L"CalibrationVirtualWnd",
    L"CalibrationHomepageVirtualWnd",
    L"CalibrationRockerVirtualWnd",
    L"CalibrationGyroscopeVirtualWnd",
    L"UpgradeVirtualWnd",
};
const wchar_t* const kClassicRemoval[] = {
    L"LightVirtualWnd",
    L"UpgradeVirtualWnd",
    L"TestKeyVirtualWnd",
    L"MacroVirtualWnd",
    L"ConfigVirtualWnd",
    L"CalibrationGyroscopeVirtualWnd",
    L"CalibrationRockerVirtualWnd",
    L"CalibrationHomepageVirtualWnd",
    L"CalibrationVirtualWnd",
    L"DeviceStatusVirtualWnd",
    L"DebugSettingVirtualWnd",
    L"DebugHomepageVirtualWnd",
    L"DebugVirtualWnd",
};

// ---- modern window: twenty-two pages, no managers
const wchar_t* const kModernRegistration[] = {
    L"MainFunctionsTestVirtualWnd",
    L"MainFunctionsConfigVirtualWnd",
    L"MainFunctionsLightVirtualWnd",
    L"MainFunctionsMacroVirtualWnd",
    L"MainFunctionsFirmwareVirtualWnd",
    L"MainFunctionsSettingVirtualWnd",
    L"AdvanceConfigVirtualWnd",
    L"AdvanceConfigJoystickVirtualWnd",
    L"AdvanceConfigMotionVirtualWnd",
    L"AdvanceConfigTriggerVirtualWnd",
    L"AdvanceConfigKeymapVirtualWnd",
    L"AdvanceConfigShakeVirtualWnd",
    L"AdvanceConfigJoystickLeftVirtualWnd",
    L"AdvanceConfigJoystickLeftDefaultVirtualWnd",
    L"AdvanceConfigJoystickLeftCurve1VirtualWnd",
    L"AdvanceConfigJoystickLeftCurve2VirtualWnd",
    L"AdvanceConfigJoystickRightVirtualWnd",
    L"AdvanceConfigJoystickRightDefaultVirtualWnd",
    L"AdvanceConfigJoystickRightCurve1VirtualWnd",
    L"AdvanceConfigJoystickRightCurve2VirtualWnd",
    L"CalibrationRockerVirtualWnd",
    L"CalibrationGyroscopeVirtualWnd",
};
const wchar_t* const kModernInitWindow[] = {
    L"MainFunctionsTestVirtualWnd",
    L"MainFunctionsConfigVirtualWnd",
    L"MainFunctionsMacroVirtualWnd",
    L"MainFunctionsSettingVirtualWnd",
    L"AdvanceConfigVirtualWnd",
    L"AdvanceConfigJoystickVirtualWnd",
    L"AdvanceConfigKeymapVirtualWnd",
    L"AdvanceConfigJoystickLeftDefaultVirtualWnd",
    L"AdvanceConfigJoystickLeftCurve1VirtualWnd",
    L"AdvanceConfigJoystickLeftCurve2VirtualWnd",
    L"AdvanceConfigJoystickRightDefaultVirtualWnd",
    L"AdvanceConfigJoystickRightCurve1VirtualWnd",
    L"AdvanceConfigJoystickRightCurve2VirtualWnd",
    L"CalibrationRockerVirtualWnd",
    L"CalibrationGyroscopeVirtualWnd",
};
const wchar_t* const kModernWindowInitialized[] = {
    L"MainFunctionsTestVirtualWnd",
    L"MainFunctionsConfigVirtualWnd",
    L"MainFunctionsMacroVirtualWnd",
    L"MainFunctionsFirmwareVirtualWnd",
    L"MainFunctionsSettingVirtualWnd",
    L"AdvanceConfigJoystickVirtualWnd",
    L"AdvanceConfigMotionVirtualWnd",
    L"AdvanceConfigJoystickLeftDefaultVirtualWnd",
    L"AdvanceConfigJoystickLeftCurve1VirtualWnd",
    L"AdvanceConfigJoystickLeftCurve2VirtualWnd",
    L"AdvanceConfigJoystickRightDefaultVirtualWnd",
    L"AdvanceConfigJoystickRightCurve1VirtualWnd",
    L"AdvanceConfigJoystickRightCurve2VirtualWnd",
    L"CalibrationGyroscopeVirtualWnd",
};
// The two calibration pages first, then the others from the last registered back to the first.
const wchar_t* const kModernRemoval[] = {
    L"CalibrationRockerVirtualWnd",
    L"CalibrationGyroscopeVirtualWnd",
    L"AdvanceConfigJoystickRightCurve2VirtualWnd",
    L"AdvanceConfigJoystickRightCurve1VirtualWnd",
    L"AdvanceConfigJoystickRightDefaultVirtualWnd",
    L"AdvanceConfigJoystickRightVirtualWnd",
    L"AdvanceConfigJoystickLeftCurve2VirtualWnd",
    L"AdvanceConfigJoystickLeftCurve1VirtualWnd",
    L"AdvanceConfigJoystickLeftDefaultVirtualWnd",
    L"AdvanceConfigJoystickLeftVirtualWnd",
    L"AdvanceConfigShakeVirtualWnd",
    L"AdvanceConfigKeymapVirtualWnd",
    L"AdvanceConfigTriggerVirtualWnd",
    L"AdvanceConfigMotionVirtualWnd",
    L"AdvanceConfigJoystickVirtualWnd",
    L"AdvanceConfigVirtualWnd",
    L"MainFunctionsSettingVirtualWnd",
    L"MainFunctionsFirmwareVirtualWnd",
    L"MainFunctionsMacroVirtualWnd",
    L"MainFunctionsLightVirtualWnd",
    L"MainFunctionsConfigVirtualWnd",
    L"MainFunctionsTestVirtualWnd",
};

} // namespace

const stPageOrders kClassicPageOrders = {
    kClassicRegistration,      kClassicManagers, kClassicSetHwnd,       kClassicInitWindow,
    kClassicWindowInitialized, kClassicMessages, kClassicMessageFilter, kClassicRemoval,
};

const stPageOrders kModernPageOrders = {
    kModernRegistration, {}, kModernRegistration, kModernInitWindow, kModernWindowInitialized,
    kModernRegistration, {}, kModernRemoval,
};
