#include "controls/CurveKeySelectDlg.h"

#include <skinkit/option.h>
#include <skinkit/resources.h>

#include "Log.h"
#include "StaticPubFunc.h"

namespace {

struct stCurveKey {
    const wchar_t* name;
    int number;
};
// The read-out order of the selection.
const stCurveKey kCurveKeys[] = {
    {L"Empty", kNoCurveKey}, {L"A", 0},      {L"B", 1},       {L"X", 3},       {L"Y", 4},       {L"Up", 16},
    {L"Down", 17},           {L"Left", 18},  {L"Right", 19},  {L"LB", 6},      {L"LT", 8},      {L"RB", 7},
    {L"RT", 9},              {L"L3", 13},    {L"R3", 14},     {L"Capture", 15}, {L"Select", 10}, {L"Start", 11},
    {L"M1", 23},             {L"M2", 24},    {L"M3", 25},     {L"M4", 26},
};

std::wstring OptionName(const wchar_t* key) {
    return std::wstring(L"option_") + key;
}

void LogSender(const DuiLib::TNotifyUI& msg) {
    LogPrintfW(L"msg.pSender->GetName() : %s", msg.pSender ? msg.pSender->GetName().GetData() : L"");
}

} // namespace

const wchar_t* CurveKeyName(int number) {
    for (const stCurveKey& key : kCurveKeys)
        if (key.number == number) return key.name;
    return nullptr;
}

SKIN_BEGIN_NOTIFY_MAP(CCurveKeySelectDlg, CModalDialog)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInitialized)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnIgnore)
SKIN_ON_NOTIFY(L"mouseleave", OnIgnore)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_END_NOTIFY_MAP()

void CCurveKeySelectDlg::SetSelectedKeys(const std::wstring& keys) {
    if (keys.empty()) return;
    std::vector<std::wstring> parts;
    CStaticPubFunc::SplitStringW(keys, parts, L"/");
    for (std::wstring& part : parts) {
        CStaticPubFunc::TrimWString(part);
        for (const stCurveKey& key : kCurveKeys)
            if (part == key.name) SetOptionSelected(OptionName(key.name).c_str(), true);
    }
}

bool CCurveKeySelectDlg::IsOptionSelected(LPCTSTR name) {
    auto* option = dynamic_cast<DuiLib::COptionUI*>(FindControl(name));
    return option && option->IsSelected();
}

bool CCurveKeySelectDlg::SetOptionSelected(LPCTSTR name, bool selected) {
    auto* option = dynamic_cast<DuiLib::COptionUI*>(FindControl(name));
    if (!option) return false;
    option->Selected(selected, false);
    return true;
}

void CCurveKeySelectDlg::ConfirmSelection() {
    std::wstring names;
    std::vector<int> numbers;
    for (const stCurveKey& key : kCurveKeys) {
        if (!IsOptionSelected(OptionName(key.name).c_str())) continue;
        names += key.name;
        names += L"/";
        numbers.push_back(key.number);
    }
    // A slot takes one key: a choice of several is refused, and the dialog stays open.
    if (numbers.size() > 1) {
        if (DuiLib::CControlUI* tip = FindControl(L"labelCurveKeyTip")) {
            tip->SetText(DuiLib::CResourceManager::GetInstance()->GetText(L"curve_key_one_only_text"));
            tip->SetVisible(true);
        }
        return;
    }
    m_bConfirmed = true;
    if (numbers.empty()) {
        // The caller stores the key: nothing chosen is the "no key" choice.
        m_strSelectedKeys = kCurveKeys[0].name;
        m_vecSelectedKeys = {kNoCurveKey};
    } else {
        names.pop_back();
        m_strSelectedKeys = names;
        m_vecSelectedKeys = numbers;
    }
    Close(1);
}

void CCurveKeySelectDlg::SetControlFocus(LPCTSTR name) {
    if (DuiLib::CControlUI* control = FindControl(name)) control->SetFocus();
}

DuiLib::CControlUI* CCurveKeySelectDlg::FindControl(LPCTSTR name) {
    return m_PaintManager.FindControl(name);
}

bool CCurveKeySelectDlg::ActiveWindowsIsMyChildWindow(HWND hwnd) {
    return CFocusNavigator::ActiveWindowsIsMyChildWindow(hwnd);
}

bool CCurveKeySelectDlg::IsWindowActive(HWND hwnd) {
    return CFocusNavigator::IsWindowActive(hwnd);
}

void CCurveKeySelectDlg::InitWindow() {
    CScopeLog trace("CCurveKeySelectDlg::InitWindow");
}

DuiLib::CControlUI* CCurveKeySelectDlg::CreateControl(LPCTSTR pstrClass) {
    LogPrintfW(L"pstrClass : %s", pstrClass ? pstrClass : L"");
    return nullptr;
}

LRESULT CCurveKeySelectDlg::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    if (uMsg == WM_KEYDOWN && wParam == VK_ESCAPE) {
        bHandled = true;
        return 1;
    }
    return CModalDialog::MessageHandler(uMsg, wParam, lParam, bHandled);
}

void CCurveKeySelectDlg::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    LogSender(msg);
    SetWindowTextW(m_hWnd, DuiLib::CResourceManager::GetInstance()->GetText(L"select_trigger_button_text"));
    CenterWindow();
    m_pBtnOK = FindControl(L"btnOK");
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) ^ WS_EX_TOOLWINDOW);
    SetControlFocus(L"btnClose");
}

void CCurveKeySelectDlg::OnClick(DuiLib::TNotifyUI& msg) {
    LogSender(msg);
    const DuiLib::CDuiString name = msg.pSender->GetName();
    if ((m_pBtnOK && msg.pSender == m_pBtnOK) || name == L"btnClose" || name == L"btnCancel")
        Close(1);
    else if (name == L"btnConfirm")
        ConfirmSelection();
    CModalDialog::OnClick(msg);
}

void CCurveKeySelectDlg::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    LogSender(msg);
    // The key just clicked is the choice, whatever was chosen before; clicking the chosen key clears it.
    for (const stCurveKey& key : kCurveKeys) {
        const std::wstring name = OptionName(key.name);
        if (msg.pSender && msg.pSender->GetName() != name.c_str()) SetOptionSelected(name.c_str(), false);
    }
    ConfirmSelection();
}
