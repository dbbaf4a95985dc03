#include "app/MainWndNotify.h"

#include <skinkit/builder.h>
#include <skinkit/container.h>
#include <skinkit/resources.h>

#include <cwchar>

#include "IDevice.h"
#include "Log.h"
#include "controls/FocusNavigator.h"
#include "controls/MsgWnd.h"
#include "controls/Toast.h"

namespace main_wnd {
namespace {

void ShowColor(DuiLib::CPaintManagerUI& pm, const wchar_t* name, DWORD color) {
    DuiLib::CControlUI* readout = pm.FindControl(name);
    if (!readout) {
        LogPrintfW(L"colorchanged: no control %s", name);
        return;
    }
    wchar_t text[16];
    swprintf_s(text, L"0x%08X", unsigned(color));
    readout->SetBkColor(color);
    readout->SetText(text);
}

} // namespace

bool ShowColorValues(DuiLib::CPaintManagerUI& pm, const DuiLib::TNotifyUI& msg) {
    if (msg.sType != L"colorchanged") return false;
    ShowColor(pm, L"raw_color", DWORD(msg.lParam));
    ShowColor(pm, L"hsv_color", DWORD(msg.wParam));
    return true;
}

bool AddCustomLightEffectRow(DuiLib::CPaintManagerUI& pm, DuiLib::IDialogBuilderCallback* callback) {
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(pm.FindControl(L"tab_light_vlayout"));
    if (!list) {
        LogPrintfW(L"add light effect: no list tab_light_vlayout");
        return false;
    }
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* row = builder.Create(L"feature\\add_more_light.xml", nullptr, callback, &pm);
    if (!row) return false;
    int index = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        DuiLib::CControlUI* item = list->GetItemAt(i);
        if (item && item->GetName() == L"hl_add_more_effect") {
            index = i;
            break;
        }
    }
    if (!list->AddAt(row, index)) {
        delete row;
        return false;
    }
    list->ScrollPageDown();
    return true;
}

namespace {

void ShowDeviceResetOutcome(HWND owner, bool done) {
    const wchar_t* id = done ? L"device_reset_successful_text" : L"device_reset_failed_text";
    const DuiLib::CDuiString text = DuiLib::CResourceManager::GetInstance()->GetText(id);
    LogPrintfW(L"reset reply: %s", text.GetData());
    CToast::ShowToast(owner, text, L"", 0x40, 1500);
}

} // namespace

void ConfirmDeviceReset(HWND owner, IDevice* device) {
    const int answer =
        CMsgWnd::ShowMsgWnd(owner, L"tip_text", L"are_you_sure_reset_device_text", L"yes_text", L"no_text");
    // A reset the controller never got is answered by nothing: the user hears of it now.
    if (answer == 1 && device && !device->Reset()) ShowDeviceResetOutcome(owner, false);
}

void ShowDeviceResetReply(HWND owner, const uint8_t* block) {
    if (!block) return;
    ShowDeviceResetOutcome(owner, block[3] == 0);
}

void CollectFocusableControls(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* control,
                              std::vector<DuiLib::CControlUI*>& list) {
    CFocusNavigator(pm, CFocusNavigator::WindowClasses()).CollectFocusableControls(control, list);
}

} // namespace main_wnd
