#pragma once
// The two small modal windows of a firmware upgrade. The upgrading window covers the application while
// files download and are written: the page drives its title and progress and closes it with WM_CLOSE
// at the end; the user can neither move it nor close it (caption drag, Alt+F4 and the window manager's
// close are refused), so an upgrade is never left half-done by a stray close. The result window tells
// what went wrong and closes with its confirm button.
#include <skinkit/window_impl.h>

class CUpgradingWnd : public DuiLib::WindowImplBase {
public:
    // Creates the window owned by hOwner, stores its handle in *phWnd before the modal loop (so the
    // page can address it from its handlers), centres it and runs it until it is destroyed; 0.
    static int ShowUpgradingWnd(HWND hOwner, HWND* phWnd);
    // Creates and shows the window without a loop, for the caller's own loop (tests, the gallery).
    static CUpgradingWnd* Open(HWND hOwner);

    LPCTSTR GetWindowClassName() const override { return L"UpgradingWnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"upgrading_wnd.xml"; }
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // Escape does not close it either.
    bool ResponseDefaultKeyEvent(WPARAM wParam) override { return wParam == VK_ESCAPE; }

    SKIN_DECLARE_NOTIFY_MAP(CUpgradingWnd);
};

class CUpgradeResultWnd : public DuiLib::WindowImplBase {
public:
    // Title (a language id or a ready text) and content; runs modally; 1 when closed by "btnConfirm".
    static int ShowUpgradeResultWnd(HWND hOwner, LPCWSTR pszTitle, LPCWSTR pszContent);
    // Creates and shows the window without a loop; it deletes itself when its window goes.
    static CUpgradeResultWnd* Open(HWND hOwner, LPCWSTR pszTitle, LPCWSTR pszContent);

    LPCTSTR GetWindowClassName() const override { return L"UpgradeResultWnd"; }
    DuiLib::CDuiString GetSkinFile() override { return L"upgrade_result_wnd.xml"; }
    void OnClick(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // A null or empty text changes nothing.
    void SetTitle(LPCWSTR pszTitle);
    void SetContent(LPCWSTR pszContent);

protected:
    void OnFinalMessage(HWND hWnd) override;

    SKIN_DECLARE_NOTIFY_MAP(CUpgradeResultWnd);
};
