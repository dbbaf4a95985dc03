#include "controls/MsgBox.h"

#include <skinkit/option.h>

#include <algorithm>
#include <vector>

#include "Ini.h"
#include "StaticPubFunc.h"
#include "controls/DialogIcon.h"
#include "core/ControlLookup.h"

namespace {

constexpr LPCTSTR kRememberedSection = L"NoPrompt";

struct stMsgBoxButton {
    LPCTSTR name;
    int result;
};
const stMsgBoxButton kButtons[] = {
    {L"btnOK", IDOK}, {L"btnCancel", IDCANCEL}, {L"btnRetry", IDRETRY}, {L"btnYes", IDYES}, {L"btnNo", IDNO},
};

// The buttons of a button set, by their results.
std::vector<int> ButtonSet(UINT type) {
    switch (type & 0x0F) {
    case 1: return {IDOK, IDCANCEL};
    case 3: return {IDYES, IDNO, IDCANCEL};
    case 4: return {IDYES, IDNO};
    case 5: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

} // namespace

SKIN_BEGIN_NOTIFY_MAP(CMsgBox, CModalDialog)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInitialized)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnIgnore)
SKIN_ON_NOTIFY(L"mouseleave", OnIgnore)
SKIN_END_NOTIFY_MAP()

CMsgBox::CMsgBox(LPCTSTR text, LPCTSTR caption, UINT type, LPCTSTR noPromptId)
    : m_sText(text ? text : L""), m_sCaption(caption && *caption ? caption : L"tip_text"), m_uType(type),
      m_sNoPromptId(noPromptId ? noPromptId : L"") {
    m_nResult = IDCANCEL;
}

std::wstring CMsgBox::RememberedAnswersPath() {
    return CStaticPubFunc::GetExeDirectory() + L"MsgBox.ini";
}

int CMsgBox::ShowMsgBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type, int option, LPCTSTR noPromptId,
                        int presetResult) {
    if (noPromptId && *noPromptId) {
        const CIni ini(RememberedAnswersPath().c_str());
        const int remembered = ini.GetInt(kRememberedSection, noPromptId, 0, 10);
        if (remembered > 0) return presetResult != kMsgBoxNoPreset ? presetResult : remembered;
    }
    CMsgBox box(text, caption, type, noPromptId);
    box.RunModal(owner);
    return box.m_nResult;
}

void CMsgBox::InitWindow() {
    SetControlText(L"labelTitle", m_sCaption);
    SetControlText(L"labelMessage", m_sText);
    if (DuiLib::CControlUI* icon = FindSkinControl(m_PaintManager, L"labelIcon"))
        icon->SetBkImage(DialogIconImage(IconKindOfType(m_uType)));
    const std::vector<int> shown = ButtonSet(m_uType);
    for (const stMsgBoxButton& button : kButtons) {
        if (DuiLib::CControlUI* control = FindSkinControl(m_PaintManager, button.name))
            control->SetVisible(std::find(shown.begin(), shown.end(), button.result) != shown.end());
    }
    if (DuiLib::CControlUI* check = FindSkinControl(m_PaintManager, L"checkNoPrompt"))
        check->SetVisible(!m_sNoPromptId.IsEmpty());
    SetWindowTextW(m_hWnd, DialogText(m_sCaption));
}

void CMsgBox::OnClick(DuiLib::TNotifyUI& msg) {
    for (const stMsgBoxButton& button : kButtons) {
        if (msg.pSender->GetName() != button.name) continue;
        auto* check = dynamic_cast<DuiLib::COptionUI*>(m_PaintManager.FindControl(L"checkNoPrompt"));
        if (!m_sNoPromptId.IsEmpty() && check && check->IsSelected() && button.result != IDCANCEL) {
            const CIni ini(RememberedAnswersPath().c_str());
            ini.WriteInt(kRememberedSection, m_sNoPromptId, button.result, 10);
        }
        Finish(button.result);
        return;
    }
    CModalDialog::OnClick(msg);
}
