#include "keymap/MacromapSelKeyWnd.h"

#include <algorithm>

#include "Log.h"
#include "core/ControlLookup.h"
#include "keymap/MacroKeyWnd.h"
#include "keymap/MacroKeys.h"

const std::vector<const wchar_t*>& MacroKeyOptionNames() {
    static const std::vector<const wchar_t*> names = {
        L"btn_lstick_up",   L"btn_lstick_top_right", L"btn_lstick_right", L"btn_lstick_lower_right",
        L"btn_lstick_down", L"btn_lstick_lower_left", L"btn_lstick_left", L"btn_lstick_top_left",
        L"btn_rstick_up",   L"btn_rstick_top_right", L"btn_rstick_right", L"btn_rstick_lower_right",
        L"btn_rstick_down", L"btn_rstick_lower_left", L"btn_rstick_left", L"btn_rstick_top_left",
        L"btn_key_menu",    L"btn_key_view",         L"btn_key_left",     L"btn_key_up",
        L"btn_key_down",    L"btn_key_right",        L"btn_key_a",        L"btn_key_b",
        L"btn_key_x",       L"btn_key_y",            L"btn_key_lb",       L"btn_key_lt",
        L"btn_key_rb",      L"btn_key_rt",           L"btn_key_l3",       L"btn_key_r3",
    };
    return names;
}

SKIN_BEGIN_NOTIFY_MAP(CMacromapSelKeyWnd, CModalDialog)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_END_NOTIFY_MAP()

CMacromapSelKeyWnd::CMacromapSelKeyWnd() {
    CScopeLog trace("CMacromapSelKeyWnd::CMacromapSelKeyWnd", 1);
}

CMacromapSelKeyWnd::~CMacromapSelKeyWnd() {
    CScopeLog trace("CMacromapSelKeyWnd::~CMacromapSelKeyWnd", 1);
}

int CMacromapSelKeyWnd::ShowSelWnd(HWND owner, const std::vector<int>* keys) {
    m_initKeys = keys ? *keys : std::vector<int>();
    m_nResult = 0;
    if (!RunModal(owner, kPopupWindowStyle, WS_EX_TOOLWINDOW, L"MacromapSelKeyWnd")) return 0;
    return m_nResult;
}

void CMacromapSelKeyWnd::GetSelectedKeys(std::vector<int>& keys) const {
    if (m_selKeys.empty()) return;
    keys = m_selKeys;
    std::sort(keys.begin(), keys.end());
}

void CMacromapSelKeyWnd::InitWindow() {
    CScopeLog trace("CMacromapSelKeyWnd::InitWindow");
    m_keyButtons.clear();
    const std::vector<const wchar_t*>& names = MacroKeyOptionNames();
    for (size_t code = 0; code < names.size(); ++code)
        if (auto* option = FindSkinControlAs<DuiLib::COptionUI>(m_PaintManager, names[code])) {
            option->SetTag(UINT_PTR(code));
            m_keyButtons.push_back(option);
        }
    // The step's keys are shown as they are, so that confirming at once returns them.
    for (int code : m_initKeys)
        for (DuiLib::COptionUI* option : m_keyButtons)
            if (int(option->GetTag()) == code) option->Selected(true, false);
    m_selKeys = m_initKeys;
}

void CMacromapSelKeyWnd::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    if (!option || std::find(m_keyButtons.begin(), m_keyButtons.end(), option) == m_keyButtons.end()) return;
    const int code = int(option->GetTag());
    if (msg.wParam == 0) {
        auto it = std::find(m_selKeys.begin(), m_selKeys.end(), code);
        if (it != m_selKeys.end()) m_selKeys.erase(it);
        return;
    }
    if (CanAddMacroKey(m_selKeys, code))
        m_selKeys.push_back(code);
    else
        option->Selected(false);
}

void CMacromapSelKeyWnd::OnClick(DuiLib::TNotifyUI& msg) {
    if (const int result = PickerClickResult(msg); result >= 0) Finish(result);
    CModalDialog::OnClick(msg);
}

LRESULT CMacromapSelKeyWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    LogPickerMessage(L"CMacromapSelKeyWnd::HandleCustomMessage", uMsg, wParam, lParam);
    return CModalDialog::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}
