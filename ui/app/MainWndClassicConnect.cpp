// The classic window's click on the connect button: the left bar opens with the functions the
// recorded device supports, and the status page is shown.
#include <skinkit/layouts.h>

#include "DeviceTypes.h"
#include "Log.h"
#include "app/DeviceReplies.h"
#include "app/MainWnd.h"
#include "config/ConfigUIMgr.h"
#include "keymap/MacroUIMgr.h"
#include "pages/FirmwarePages.h"
#include "pages/KeyTestPages.h"
#include "core/Global.h"

namespace {

// The left bar's options the click decides on; the highlight option is only ever hidden here.
struct stClassicOptions {
    bool light = false, setting = true, macro = true, upgrade = true, reset = false, keystrock = false,
         calibration = false, debug = true;
    bool hideHighlight = false;

    void UpgradeOnly() {
        light = setting = macro = reset = keystrock = calibration = debug = false;
        upgrade = true;
    }
    void HideLightHighlightReset() {
        light = reset = false;
        hideHighlight = true;
    }
};

stClassicOptions OptionsFor(const stGlobalParam& record) {
    stClassicOptions options;
    const int type = record.nDeviceType;
    if (device_replies::HasFirmwareLayoutOnly(type)) {
        options.UpgradeOnly();
        return options;
    }
    if (type != DT_VORBO_SERIES) {
        options.hideHighlight = true;
        return options;
    }
    const int model = record.nDeviceSubType;
    const int size = record.nBaseProfileSize;
    const int code = record.nProtocolCode;
    switch (model) {
    case VEXO_AMBRIEL2_PRO:
    case VEXO_FENK_HALL:
        options.HideLightHighlightReset();
        if (size < 280 || code < 0x36) options.UpgradeOnly();
        break;
    case VEXO_FENK:
    case VEXO_TOLK:
        options.hideHighlight = true;
        break;
    case VEXO_PRILL:
    case VEXO_VANDREL:
        options.UpgradeOnly();
        break;
    case VEXO_TORVY2:
        options.HideLightHighlightReset();
        if (size < 484 || code < 0x37 ||
            !device_replies::IsVersionAboveFeatureThreshold(CGlobal::GetInstance()->GetDeviceVer()))
            options.UpgradeOnly();
        break;
    case VEXO_TORVY2_DONGLE:
        options.HideLightHighlightReset();
        options.UpgradeOnly();
        return options;
    default: // the Ambriel2 SE and models this window does not know
        options.hideHighlight = true;
        options.reset = false;
        break;
    }
    if (!device_replies::IsKnownProfileSize(size) || !device_replies::IsKnownProtocol(code))
        options.UpgradeOnly();
    return options;
}

} // namespace

void CMainWnd::OnClick_btn_connect_device() {
    CScopeLog trace("CMainWnd::OnClick_btn_connect_device");
    if (DuiLib::CControlUI* logo = m_PaintManager.FindControl(L"main_logo"))
        logo->SetAttribute(L"padding", L"20,30,0,0");
    if (DuiLib::CControlUI* functions = m_PaintManager.FindControl(L"vlLeftMainFunctionOptions"))
        functions->SetVisible(true);
    if (DuiLib::CControlUI* corp = m_PaintManager.FindControl(L"corp_name")) corp->SetVisible(false);

    const stClassicOptions options = OptionsFor(*m_pGlobalParam);
    const std::pair<const wchar_t*, bool> shown[] = {
        {L"opt_light", options.light},
        {L"opt_setting", options.setting},
        {L"opt_macro", options.macro},
        {L"opt_upgrade", options.upgrade},
        {L"btnReset", options.reset},
        {L"opt_keystrock", options.keystrock},
        {L"opt_calibration", options.calibration},
        {L"opt_debug", options.debug},
    };
    for (const auto& [name, visible] : shown)
        if (DuiLib::CControlUI* option = m_PaintManager.FindControl(name)) option->SetVisible(visible);
    if (options.hideHighlight)
        if (DuiLib::CControlUI* highlight = m_PaintManager.FindControl(L"opt_highlight"))
            highlight->SetVisible(false);

    if (DuiLib::CControlUI* bar = m_PaintManager.FindControl(L"left_bar")) bar->SetVisible(true);
    if (m_pTabLayoutMain) m_pTabLayoutMain->SelectItem(1);
    // The managers' back buttons return to the status page.
    if (CConfigUIMgr* config = ConfigManager()) config->SetRootPath(L"tabLayoutMain", 1);
    if (CMacroUIMgr* macro = MacroManager()) macro->SetRootPath(L"tabLayoutMain", 1);
    if (auto* keyTest = m_pages.FindAs<CTestKeysUIMgr>(L"TestKeyVirtualWnd"))
        keyTest->GetUIPathMgr()->set_root_path(L"tabLayoutMain", 1);
    if (CUpgradeUIMgr* upgrade = UpgradeManager()) upgrade->SetRootPath(L"tabLayoutMain", 1);
}
