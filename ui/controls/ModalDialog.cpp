#include "controls/ModalDialog.h"

#include <skinkit/resources.h>

#include "Log.h"
#include "WindowMessages.h"
#include "controls/GamepadRegistration.h"
#include "controls/PromptSize.h"
#include "controls/XinputMonitorCenter.h"
#include "core/ControlLookup.h"

CModalDialog::CModalDialog() = default;

CModalDialog::~CModalDialog() = default;

DuiLib::CDuiString CModalDialog::DialogText(LPCTSTR text) {
    if (!text) return DuiLib::CDuiString();
    return DuiLib::CResourceManager::GetInstance()->GetText(text);
}

bool CModalDialog::RunModal(HWND owner, DWORD style, DWORD exStyle, LPCTSTR name) {
    if (!Create(owner, name, style, exStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT)) {
        LogPrintfW(L"%s: the window cannot be created", GetWindowClassName());
        return false;
    }
    CenterWindow();
    ShowModal();
    return true;
}

void CModalDialog::Finish(int result) {
    m_nResult = result;
    m_bFinished = true;
    Close(static_cast<UINT>(result));
}

void CModalDialog::SetControlText(LPCTSTR name, LPCTSTR text) {
    if (!text) return;
    if (DuiLib::CControlUI* control = FindSkinControl(m_PaintManager, name)) control->SetText(DialogText(text));
}

bool CModalDialog::ResponseDefaultKeyEvent(WPARAM wParam) {
    if (wParam != VK_ESCAPE) return false;
    Finish(CancelResult());
    return true;
}

LRESULT CModalDialog::OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (!m_bFinished) m_nResult = CancelResult();
    bHandled = FALSE;
    return 0;
}

void CModalDialog::FitClientToTip(const std::wstring& tip, int margin) {
    if (m_bResizing) return;
    if (const std::optional<SIZE> size = PromptClientSize(m_PaintManager, tip, margin)) {
        m_bResizing = true;
        ResizeClient(size->cx, size->cy);
        m_bResizing = false;
    }
}

LRESULT CModalDialog::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    const LRESULT result = WindowImplBase::OnCreate(uMsg, wParam, lParam, bHandled);
    if (result != -1) m_gamepadLink = std::make_unique<CGamepadRegistration>(GetHWND());
    return result;
}

LRESULT CModalDialog::OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    m_gamepadLink.reset();
    return WindowImplBase::OnDestroy(uMsg, wParam, lParam, bHandled);
}

LRESULT CModalDialog::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (uMsg == WM_GamepadButtonReleased) OnGamepadButtonReleased(wParam);
    return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

void CModalDialog::OnGamepadButtonReleased(WPARAM button) {
    if (!AnswersFaceButtons() || (button != eiGamepadButton_A && button != eiGamepadButton_B)) {
        m_gamepadNav.OnGamepadButtonReleased(button);
        return;
    }
    if (!CFocusNavigator::IsWindowOrChildActive(GetHWND())) return;
    if (button == eiGamepadButton_B) {
        PostMessageW(GetHWND(), WM_CLOSE, 0, 0);
    } else if (DuiLib::CControlUI* focused = m_PaintManager.GetFocus()) {
        focused->Activate();
    }
}
