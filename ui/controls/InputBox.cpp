#include "controls/InputBox.h"

#include <skinkit/edit.h>
#include <skinkit/option.h>

#include "controls/DialogIcon.h"
#include "core/ControlLookup.h"

namespace {

constexpr int kNoIcon = 4;

bool ShowsOwnIcon(int iconType) {
    return iconType >= 0 && iconType <= 3;
}

DialogIcon IconOf(int iconType) {
    switch (iconType) {
    case 1: return DialogIcon::Question;
    case 2: return DialogIcon::Warning;
    case 3: return DialogIcon::Error;
    default: return DialogIcon::Info;
    }
}

} // namespace

SKIN_BEGIN_NOTIFY_MAP(CInputBox, CModalDialog)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInitialized)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_ON_NOTIFY(L"mouseenter", OnIgnore)
SKIN_ON_NOTIFY(L"mouseleave", OnIgnore)
SKIN_END_NOTIFY_MAP()

CInputBox::CInputBox(const std::wstring& tip, LPCTSTR title, LPCTSTR initial, int iconType, bool password)
    : m_strTip(tip), m_sTitle(title ? title : L""), m_strInitial(initial ? initial : L""), m_nIconType(iconType),
      m_bPassword(password) {}

std::wstring CInputBox::ShowInputBox(HWND owner, const std::wstring& tip, LPCTSTR title, LPCTSTR initial,
                                     int iconType, bool password, int, int) {
    CInputBox box(tip, title, initial, iconType, password);
    box.RunModal(owner);
    return box.m_strResult;
}

void CInputBox::InitWindow() {
    SetControlText(L"labelTitle", m_sTitle);
    if (DuiLib::CControlUI* tip = FindSkinControl(m_PaintManager, L"richeditTipText")) tip->SetText(m_strTip.c_str());
    auto* edit = FindSkinControlAs<DuiLib::CEditUI>(m_PaintManager, L"editInputText");
    if (edit) edit->SetText(m_strInitial.c_str());
    if (DuiLib::CControlUI* reveal = FindSkinControl(m_PaintManager, L"checkBoxShowPassword")) {
        reveal->SetVisible(m_bPassword);
        if (m_bPassword && edit) edit->SetPasswordMode(true);
    }
    if (DuiLib::CControlUI* column = FindSkinControl(m_PaintManager, L"vlPromptImg"))
        column->SetVisible(m_nIconType != kNoIcon);
    if (DuiLib::CControlUI* icon = FindSkinControl(m_PaintManager, L"labelPromptImg"))
        icon->SetBkImage(DialogIconImage(IconOf(m_nIconType)));
    for (LPCTSTR name : {L"closebtn", L"btnOK", L"btnCancel", L"hlButtons", L"controlButtonsLeft", L"controlButtonsRight"})
        FindSkinControl(m_PaintManager, name);
    SetWindowTextW(m_hWnd, L"Prompt");
}

void CInputBox::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    CenterWindow();
    if (DuiLib::CControlUI* edit = m_PaintManager.FindControl(L"editInputText")) edit->SetFocus();
}

void CInputBox::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    if (msg.pSender->GetName() != L"checkBoxShowPassword") return;
    auto* reveal = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    auto* edit = dynamic_cast<DuiLib::CEditUI*>(m_PaintManager.FindControl(L"editInputText"));
    if (reveal && edit) edit->SetPasswordMode(!reveal->IsSelected());
}

void CInputBox::OnClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender->GetName() == L"btnOK") {
        if (DuiLib::CControlUI* edit = m_PaintManager.FindControl(L"editInputText"))
            m_strResult = edit->GetText().GetData();
        return Finish(IDOK);
    }
    if (msg.pSender->GetName() == L"btnCancel") return Finish(IDCANCEL);
    CModalDialog::OnClick(msg);
}

LRESULT CInputBox::OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    bHandled = TRUE;
    FitClientToTip(m_strTip, ShowsOwnIcon(m_nIconType) ? 170 : 100);
    return 0;
}
