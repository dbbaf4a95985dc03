#include "controls/NormalEditWnd.h"

#include <skinkit/edit.h>

#include <cwchar>

#include "StaticPubFunc.h"
#include "core/ControlLookup.h"

size_t CountCodePoints(const std::wstring& text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
        ++count;
    }
    return count;
}

namespace {

// The line above the edit says what the window asks for; the title alone ("Save", "Share") does not.
struct stPrompt {
    const wchar_t* title;
    const wchar_t* prompt;
};
constexpr stPrompt kPrompts[] = {
    {L"save_text", L"name_prompt_text"},
    {L"new_macro_text", L"name_prompt_text"},
    {L"rename_text", L"new_name_prompt_text"},
    {L"import_config_text", L"import_code_prompt_text"},
    {L"import_macro_text", L"import_code_prompt_text"},
    {L"share_text", L"share_code_prompt_text"},
};

} // namespace

DuiLib::CDuiString CNormalEditWnd::PromptFor(LPCTSTR title) {
    for (const stPrompt& entry : kPrompts)
        if (title && std::wcscmp(title, entry.title) == 0) {
            DuiLib::CDuiString prompt;
            if (prompt.Format(DialogText(entry.prompt), static_cast<int>(kEditWndMaxCharacters)) < 0)
                prompt = DialogText(entry.prompt);
            return prompt;
        }
    return DuiLib::CDuiString();
}

SKIN_BEGIN_NOTIFY_MAP(CNormalEditWnd, CModalDialog)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInitialized)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_END_NOTIFY_MAP()

CNormalEditWnd::CNormalEditWnd(Form form, const std::wstring& text, LPCTSTR title, LPCTSTR tip, LPCTSTR confirm,
                               LPCTSTR cancel, bool focus)
    : m_form(form), m_strText(text), m_sTitle(title ? title : L""), m_sTip(tip ? tip : L""),
      m_sConfirm(confirm ? confirm : L""), m_sCancel(cancel ? cancel : L""), m_bFocus(focus) {}

int CNormalEditWnd::Run(HWND owner, CNormalEditWnd& wnd, std::wstring* out) {
    wnd.RunModal(owner, kPopupWindowStyle, WS_EX_TOOLWINDOW, L"NormalEditWnd");
    if (wnd.m_nResult == 1 && out) *out = wnd.m_strText;
    return wnd.m_nResult;
}

int CNormalEditWnd::ShowEditWnd(HWND owner, std::wstring& text, LPCTSTR title, LPCTSTR confirm, LPCTSTR cancel,
                                bool focus) {
    CNormalEditWnd wnd(Form::Edit, text, title, nullptr, confirm, cancel, focus);
    return Run(owner, wnd, &text);
}

int CNormalEditWnd::ShowEditWndWithTip(HWND owner, std::wstring& text, LPCTSTR title, LPCTSTR tip,
                                       LPCTSTR confirm, LPCTSTR cancel, bool focus) {
    CNormalEditWnd wnd(Form::EditWithTip, text, title, tip, confirm, cancel, focus);
    return Run(owner, wnd, &text);
}

int CNormalEditWnd::ShowTextWnd(HWND owner, const std::wstring& text, LPCTSTR title, LPCTSTR confirm,
                                LPCTSTR cancel, bool focus) {
    CNormalEditWnd wnd(Form::Text, text, title, nullptr, confirm, cancel, focus);
    return Run(owner, wnd, nullptr);
}

void CNormalEditWnd::ShowShareCode(HWND owner, const std::wstring& code) {
    if (ShowTextWnd(owner, code, L"share_text", L"copy_text", L"cancel_text", true) == 1)
        CopyTextToClipboard(code, owner);
}

void CNormalEditWnd::InitWindow() {
    SetControlText(L"title", m_sTitle);
    if (DuiLib::CControlUI* prompt = FindSkinControl(m_PaintManager, L"labelPrompt")) {
        prompt->SetText(PromptFor(m_sTitle));
        prompt->SetVisible(!prompt->GetText().IsEmpty());
    }
    if (!m_sConfirm.IsEmpty()) SetControlText(L"btnConfirm", m_sConfirm);
    if (!m_sCancel.IsEmpty()) SetControlText(L"btnCancel", m_sCancel);
    if (DuiLib::CControlUI* error = FindSkinControl(m_PaintManager, L"labelError")) error->SetText(L"");
    auto* edit = FindSkinControlAs<DuiLib::CEditUI>(m_PaintManager, L"editInput");
    if (!edit) return;
    edit->SetText(m_strText.c_str());
    if (m_form == Form::EditWithTip) edit->SetTipValue(DialogText(m_sTip));
    if (m_form == Form::Text) edit->SetReadOnly(true);
}

void CNormalEditWnd::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    auto* edit = dynamic_cast<DuiLib::CEditUI*>(m_PaintManager.FindControl(L"editInput"));
    if (!m_bFocus || !edit) return;
    edit->SetFocus();
    edit->SetSelAll();
}

DuiLib::CDuiString CNormalEditWnd::Refusal(const std::wstring& input) const {
    if (m_form != Form::EditWithTip) return DuiLib::CDuiString();
    if (input.empty()) return DialogText(L"text_input_can_not_be_empty_text");
    if (CountCodePoints(input) <= kEditWndMaxCharacters) return DuiLib::CDuiString();
    const DuiLib::CDuiString format = DialogText(L"length_text_input_can_not_more_than_X_text");
    DuiLib::CDuiString refusal;
    if (refusal.Format(format, static_cast<int>(kEditWndMaxCharacters)) < 0) refusal = format;
    return refusal;
}

void CNormalEditWnd::Confirm() {
    auto* edit = dynamic_cast<DuiLib::CEditUI*>(m_PaintManager.FindControl(L"editInput"));
    const std::wstring input = edit ? std::wstring(edit->GetText().GetData()) : m_strText;
    const DuiLib::CDuiString refusal = Refusal(input);
    if (!refusal.IsEmpty()) {
        if (DuiLib::CControlUI* error = m_PaintManager.FindControl(L"labelError")) error->SetText(refusal);
        if (edit) edit->SetFocus();
        return;
    }
    if (m_form != Form::Text) m_strText = input;
    Finish(1);
}

bool CNormalEditWnd::ResponseDefaultKeyEvent(WPARAM wParam) {
    DuiLib::CControlUI* focus = m_PaintManager.GetFocus();
    if (wParam != VK_RETURN || !focus || focus->GetName() != L"editInput") return CModalDialog::ResponseDefaultKeyEvent(wParam);
    Confirm();
    return true;
}

void CNormalEditWnd::OnClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender->GetName() == L"btnConfirm") return Confirm();
    if (msg.pSender->GetName() == L"btnCancel") return Finish(0);
    CModalDialog::OnClick(msg);
}
