#pragma once
// The program's browser control and its event handler, handed to the browsers of its owner window.
#include <skinkit/web_browser.h>

class CWebBrowserEventHandlerEx : public DuiLib::CWebBrowserEventHandler {};

class CWebBrowserEx : public DuiLib::CWebBrowserUI {
public:
    CWebBrowserEx() = default;
    LPCTSTR GetClass() const override { return L"WebBrowserExUI"; }

    HWND GetOwnerWnd() const { return m_hOwnerWnd; }
    void SetOwnerWnd(HWND owner) { m_hOwnerWnd = owner; }

private:
    HWND m_hOwnerWnd = nullptr;
};
