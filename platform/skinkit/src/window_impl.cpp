// The skinned window: its message order, creation from the layout, closing, caption and commands.
#include "skinkit/window_impl.h"

#include "skinkit/button.h"
#include "win32/misc.h"

namespace DuiLib {

SKIN_BEGIN_NOTIFY_MAP(WindowImplBase, CNotifyPump)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_END_NOTIFY_MAP()

WindowImplBase::~WindowImplBase() {
    // The window must not reach this object (or its paint manager) once the destructor has begun.
    if (m_hWnd && IsWindow(m_hWnd)) {
        const HWND hwnd = m_hWnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        m_hWnd = nullptr;
        DestroyWindow(hwnd);
    }
    m_PaintManager.RemovePreMessageFilter(this);
    m_PaintManager.RemoveNotifier(this);
    // A window that registered itself for language texts must not be asked after it is gone.
    CResourceManager* resources = CResourceManager::GetInstance();
    if (resources->GetTextQueryInterface() == static_cast<IQueryControlText*>(this))
        resources->SetTextQueryInterface(nullptr);
}

void WindowImplBase::Notify(TNotifyUI& msg) {
    Dispatch(msg);
}

void WindowImplBase::OnClick(TNotifyUI& msg) {
    if (!msg.pSender) return;
    const CDuiString& name = msg.pSender->GetName();
    if (name == L"closebtn") Close(0);
    else if (name == L"minbtn") SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else if (name == L"maxbtn") SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    else if (name == L"restorebtn") SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
}

LRESULT WindowImplBase::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
    if (uMsg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        if (ResponseDefaultKeyEvent(wParam)) bHandled = true;
    }
    return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT lRes = 0;
    BOOL bHandled = TRUE;
    switch (uMsg) {
    case WM_CREATE: lRes = OnCreate(uMsg, wParam, lParam, bHandled); break;
    case WM_CLOSE: lRes = OnClose(uMsg, wParam, lParam, bHandled); break;
    case WM_DESTROY: lRes = OnDestroy(uMsg, wParam, lParam, bHandled); break;
    case WM_SIZE: lRes = OnSize(uMsg, wParam, lParam, bHandled); break;
    case WM_SYSCOMMAND: lRes = OnSysCommand(uMsg, wParam, lParam, bHandled); break;
    case WM_NCHITTEST: lRes = OnNcHitTest(uMsg, wParam, lParam, bHandled); break;
    // No frame of the platform's own: nothing to compute or paint outside the client area.
    case WM_NCACTIVATE: lRes = IsIconic(m_hWnd) ? FALSE : TRUE; break;
    case WM_NCCALCSIZE:
    case WM_NCPAINT: lRes = 0; break;
    default: bHandled = FALSE; break;
    }
    if (bHandled) return lRes;
    lRes = HandleCustomMessage(uMsg, wParam, lParam, bHandled);
    if (bHandled) return lRes;
    if (m_PaintManager.MessageHandler(uMsg, wParam, lParam, lRes)) return lRes;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
    const LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
    SetWindowLongW(m_hWnd, GWL_STYLE, style & ~static_cast<LONG>(WS_CAPTION));
    m_PaintManager.Init(m_hWnd);
    m_PaintManager.AddPreMessageFilter(this);
    m_PaintManager.AddNotifier(this);
    const CDuiString skin = GetSkinFolder() + GetSkinFile();
    CDialogBuilder builder;
    CControlUI* root = builder.Create(skin, nullptr, this, &m_PaintManager);
    if (!root) {
        OutputDebugStringW((L"skinkit: window layout cannot be built: " + skin.str() + L"\n").c_str());
        return -1;
    }
    m_PaintManager.AttachRoot(root);
    const SIZE size = m_PaintManager.GetInitSize();
    if (IsDefaultSize() && size.cx > 0 && size.cy > 0) ResizeClient(size.cx, size.cy);
    // The pictures decode while the window initialises itself.
    m_PaintManager.PrefetchShownImages();
    InitWindow();
    return 0;
}

LRESULT WindowImplBase::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        SendMessage(WM_CLOSE, 0, 0);
        return 0;
    }
    const HWND hwnd = m_hWnd;
    const BOOL wasZoomed = IsZoomed(hwnd);
    const LRESULT result = CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    if (IsWindow(hwnd) && IsZoomed(hwnd) != wasZoomed) {
        const bool zoomed = IsZoomed(hwnd) != FALSE;
        if (CControlUI* max = m_PaintManager.FindControl(L"maxbtn")) max->SetVisible(!zoomed);
        if (CControlUI* restore = m_PaintManager.FindControl(L"restorebtn")) restore->SetVisible(zoomed);
    }
    return result;
}

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL&) {
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    const POINT pt{GET_X_LPARAM(lParam) - window.left, GET_Y_LPARAM(lParam) - window.top};
    const LONG w = window.right - window.left, h = window.bottom - window.top;
    if (!IsZoomed(m_hWnd)) {
        const RECT box = m_PaintManager.GetSizeBox();
        const bool left = pt.x < box.left, right = pt.x >= w - box.right;
        const bool top = pt.y < box.top, bottom = pt.y >= h - box.bottom;
        if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
    }
    const RECT caption = m_PaintManager.GetCaptionRect();
    if (pt.x >= caption.left && pt.x < w - caption.right && pt.y >= caption.top && pt.y < caption.bottom) {
        // Controls that answer input (buttons, edits, sliders …) stay clickable inside the caption.
        CControlUI* control = m_PaintManager.FindControl(pt);
        if (!control || control->GetControlFlags() == 0) return HTCAPTION;
    }
    return HTCLIENT;
}

void WindowImplBase::OnFinalMessage(HWND) {
    m_PaintManager.RemovePreMessageFilter(this);
    m_PaintManager.RemoveNotifier(this);
    m_PaintManager.DestroyRoot();
}

} // namespace DuiLib
