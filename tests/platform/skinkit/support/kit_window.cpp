#include "kit_window.h"


namespace skintest {

std::wstring Describe(const DuiLib::TNotifyUI& msg) {
    return msg.sType.str() + L":" + (msg.pSender ? msg.pSender->GetName().str() : L"");
}

TestWindow::TestWindow(std::wstring layout, Log log, std::wstring className)
    : m_layout(std::move(layout)), m_class(std::move(className)), m_log(std::move(log)) {}

HWND TestWindow::Make(HWND owner, DWORD style, int x, int y) {
    return Create(owner, L"test", style, 0, x, y, CW_USEDEFAULT, CW_USEDEFAULT);
}

void TestWindow::InitWindow() {
    m_log->push_back(L"InitWindow");
}

void TestWindow::Notify(DuiLib::TNotifyUI& msg) {
    m_log->push_back(Describe(msg));
    if (onNotify) onNotify(msg);
    WindowImplBase::Notify(msg);
}

void TestWindow::OnClick(DuiLib::TNotifyUI& msg) {
    m_log->push_back(L"OnClick:" + (msg.pSender ? msg.pSender->GetName().str() : L""));
    if (onClick) onClick(msg);
    WindowImplBase::OnClick(msg);
}

LRESULT TestWindow::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (onCustom) return onCustom(uMsg, wParam, lParam, bHandled);
    return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

LRESULT TestWindow::OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    m_log->push_back(L"OnClose:" + std::to_wstring(wParam));
    return WindowImplBase::OnClose(uMsg, wParam, lParam, bHandled);
}

LRESULT TestWindow::OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    m_log->push_back(L"OnDestroy");
    return WindowImplBase::OnDestroy(uMsg, wParam, lParam, bHandled);
}

LRESULT TestWindow::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    m_log->push_back(L"OnSysCommand:" + std::to_wstring(wParam & 0xFFF0));
    return WindowImplBase::OnSysCommand(uMsg, wParam, lParam, bHandled);
}

void TestWindow::OnFinalMessage(HWND hWnd) {
    m_log->push_back(L"OnFinalMessage");
    WindowImplBase::OnFinalMessage(hWnd);
    if (deleteOnFinal) delete this;
}

RECT TestWindow::PosOf(LPCTSTR name) {
    DuiLib::CControlUI* control = Find(name);
    return control ? control->GetPos() : RECT{0, 0, 0, 0};
}

POINT TestWindow::CentreOf(LPCTSTR name) {
    const RECT rc = PosOf(name);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

} // namespace skintest
