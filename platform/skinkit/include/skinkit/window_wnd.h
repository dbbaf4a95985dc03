#pragma once
// A window object over a window of the message layer: the class it registers, creation, showing,
// placing, modal loops and closing. The object's HandleMessage is the window's procedure.
#include "win32/input.h"
#include "win32/window.h"

namespace DuiLib {

class CWindowWnd {
public:
    CWindowWnd() = default;
    // A window still alive is detached from the object (its later messages go to the default
    // procedure) and destroyed.
    virtual ~CWindowWnd();
    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    HWND GetHWND() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    virtual LPCTSTR GetWindowClassName() const = 0;

    // Registers GetWindowClassName() (once per process) and creates a top-level window owned by
    // `hwndParent`. CW_USEDEFAULT places it at (0, 0) and lets the window size itself (a skinned
    // window takes its layout's size). Null when the class or the window cannot be made.
    HWND Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x = CW_USEDEFAULT,
                int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU hMenu = nullptr);
    // Shows (activating it when bTakeFocus) or hides the window.
    void ShowWindow(bool bShow = true, bool bTakeFocus = true);
    // Disables the owner, shows and activates the window and runs the thread's messages until the
    // window is destroyed; re-enables the owner as it closes. Returns the wParam of the WM_CLOSE that
    // closed it (0 when it was destroyed otherwise). A WM_QUIT ends the loop and is posted again for
    // the loop outside. The object is not touched after the window is gone: it may delete itself.
    UINT ShowModal();
    // Posts WM_CLOSE(nRet) when the window exists.
    void Close(UINT nRet = IDOK);
    // Centres on the owner's window, or on the screen when there is no visible owner; kept on screen.
    void CenterWindow();
    // The window icon "icon<nRes>.png" from the skin or the resource folder; missing: no icon.
    void SetIcon(UINT nRes);
    // Client size; -1 keeps that dimension.
    void ResizeClient(int cx = -1, int cy = -1);

    LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);

protected:
    virtual UINT GetClassStyle() const { return CS_DBLCLKS; }
    // The window procedure; the default one of the message layer unless overridden.
    virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // After WM_NCDESTROY, once the window is gone; the object may delete itself here.
    virtual void OnFinalMessage(HWND hWnd) {}
    // Whether Create was given CW_USEDEFAULT for the size.
    bool IsDefaultSize() const { return m_bDefaultSize; }

    HWND m_hWnd = nullptr;

private:
    static LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    bool RegisterWindowClass();

    bool m_bDefaultSize = false;
};

} // namespace DuiLib
