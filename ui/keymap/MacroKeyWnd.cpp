#include "keymap/MacroKeyWnd.h"

#include <skinkit/option.h>

#include <memory>
#include <vector>

#include "Log.h"
#include "MsgName.h"
#include "core/FrequentMessages.h"
#include "profile/MacroRecords.h"

namespace {

constexpr const wchar_t* kKeyOptions[kMacroTriggerKeyCount] = {L"macro_key_m1", L"macro_key_m2",
                                                               L"macro_key_m3", L"macro_key_m4"};

} // namespace

CMacroKeyWnd::CMacroKeyWnd() {
    CScopeLog trace("CMacroKeyWnd::CMacroKeyWnd", 1);
}

CMacroKeyWnd::~CMacroKeyWnd() {
    CScopeLog trace("CMacroKeyWnd::~CMacroKeyWnd", 1);
}

int CMacroKeyWnd::ShowMacroKeyWnd(HWND owner, int* key) {
    CScopeLog trace("CMacroKeyWnd::ShowMacroKeyWnd");
    auto wnd = std::make_shared<CMacroKeyWnd>();
    wnd->m_nInitKey = key ? *key : -1;
    if (!wnd->RunModal(owner, kPopupWindowStyle, WS_EX_TOOLWINDOW, L"MsgtWnd")) return 0;
    const int result = wnd->m_nResult;
    if (result == 1 && key && wnd->m_nChosen >= 0) *key = wnd->m_nChosen;
    return result;
}

void CMacroKeyWnd::InitWindow() {
    if (m_nInitKey < 0 || m_nInitKey >= kMacroTriggerKeyCount) return;
    if (auto* option = dynamic_cast<DuiLib::COptionUI*>(m_PaintManager.FindControl(kKeyOptions[m_nInitKey])))
        option->Selected(true, true);
}

int CMacroKeyWnd::SelectedKey() {
    const std::vector<DuiLib::CControlUI*>* group = m_PaintManager.GetOptionGroup(L"gp_macro_key_selec");
    if (!group) return -1;
    for (size_t i = 0; i < group->size() && i < size_t(kMacroTriggerKeyCount); ++i)
        if (auto* option = dynamic_cast<DuiLib::COptionUI*>((*group)[i]); option && option->IsSelected())
            return int(i);
    return -1;
}

int PickerClickResult(const DuiLib::TNotifyUI& msg) {
    const DuiLib::CDuiString name = msg.pSender ? msg.pSender->GetName() : DuiLib::CDuiString();
    if (name.CompareNoCase(L"btnConfirm") == 0) return 1;
    if (name.CompareNoCase(L"btnCancel") == 0) return 0;
    return -1;
}

void LogPickerMessage(const wchar_t* scope, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (!main_wnd::IsFrequentMessage(uMsg))
        LogPrintfW(L"%s, uMsg(0x%08X - %s), wParam(0x%08X), lParam(0x%08X)", scope, uMsg, GetMsgName(uMsg),
                   unsigned(wParam), unsigned(lParam));
}

void CMacroKeyWnd::OnClick(DuiLib::TNotifyUI& msg) {
    const int result = PickerClickResult(msg);
    if (result == 1) m_nChosen = SelectedKey();
    if (result >= 0) Finish(result);
    CModalDialog::OnClick(msg);
}

LRESULT CMacroKeyWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    LogPickerMessage(L"CMacroKeyWnd::HandleCustomMessage", uMsg, wParam, lParam);
    return CModalDialog::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}
