// The manager bound to its window: the kit's step of the window's message handling, painting at
// WM_PAINT, and the message loops' pre-translation.
#include <algorithm>

#include "cairo_util.h"
#include "paint_manager_registry.h"
#include "rect_util.h"
#include "screen_report.h"
#include "skinkit/dispatch.h"
#include "skinkit/host.h"
#include "skinkit/paint_manager.h"

namespace DuiLib {
namespace {

CPaintManagerUI* ManagerOfWindow(HWND hwnd) {
    CPaintManagerUI* found = nullptr;
    skinkit::ForEachPaintManager([&found, hwnd](CPaintManagerUI* pm) {
        if (!found && pm->GetPaintWindow() == hwnd) found = pm;
    });
    return found;
}

} // namespace

void CPaintManagerUI::Init(HWND hWnd) {
    CheckThread();
    m_hWndPaint = hWnd;
    m_bFirstLayout = true;
    if (hWnd) NeedUpdate();
}

bool CPaintManagerUI::TranslateMessage(const MSG* pMsg) {
    if (!pMsg || !pMsg->hwnd) return false;
    // The manager of the message's window, or of the nearest window it is a child of.
    for (HWND hwnd = pMsg->hwnd; hwnd;) {
        if (CPaintManagerUI* pm = ManagerOfWindow(hwnd))
            return pm->PreMessageHandler(pMsg->message, pMsg->wParam, pMsg->lParam);
        if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) break;
        hwnd = GetParent(hwnd);
    }
    return false;
}

void CPaintManagerUI::MessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (TranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool CPaintManagerUI::RunFilters(const std::vector<IMessageFilterUI*>& filters, UINT uMsg, WPARAM wParam,
                                 LPARAM lParam, LRESULT& lRes) {
    std::shared_ptr<bool> alive = m_alive;
    const std::vector<IMessageFilterUI*> snapshot = filters;
    for (IMessageFilterUI* filter : snapshot) {
        if (!*alive) return true; // a filter destroyed the window and its manager: nothing is left to do
        if (std::find(filters.begin(), filters.end(), filter) == filters.end()) continue;
        bool handled = false;
        LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, handled);
        if (handled) {
            lRes = result;
            return true;
        }
    }
    return !*alive;
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CDispatchScope scope;
    std::shared_ptr<bool> alive = m_alive;
    LRESULT unused = 0;
    if (RunFilters(m_preMessageFilters, uMsg, wParam, lParam, unused)) return true;
    if (uMsg == WM_KEYDOWN && wParam == VK_TAB) {
        SetNextTabControl(GetKeyState(VK_SHIFT) >= 0);
        return true;
    }
    return false;
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    lRes = 0;
    if (!m_hWndPaint) return false;
    CheckThread();
    CDispatchScope scope;
    if (RunFilters(m_messageFilters, uMsg, wParam, lParam, lRes)) return true;
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (uMsg) {
    case WM_APP_DUILIB_NOTIFY:
        DeliverPosted(wParam);
        return true;
    case WM_PAINT:
        OnPaint();
        return true;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) NeedUpdate();
        return false;
    case WM_TIMER:
        return OnTimer(wParam);
    case WM_MOUSEMOVE:
        OnMouseMove(pt, wParam);
        return true;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return true;
    case WM_LBUTTONDOWN:
        OnButtonDown(UIEVENT_BUTTONDOWN, pt, wParam);
        return true;
    case WM_LBUTTONDBLCLK:
        OnButtonDown(UIEVENT_DBLCLICK, pt, wParam);
        return true;
    case WM_LBUTTONUP:
        OnButtonUp(pt, wParam);
        return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        OnRightButton(UIEVENT_RBUTTONDOWN, pt, wParam);
        return true;
    case WM_RBUTTONUP:
        // Not consumed: the default procedure turns the release into WM_CONTEXTMENU.
        OnRightButton(UIEVENT_RBUTTONUP, pt, wParam);
        return false;
    case WM_CONTEXTMENU:
        OnContextMenu(wParam, lParam);
        return true;
    case WM_MOUSEWHEEL:
        OnWheel(wParam, lParam);
        return true;
    case WM_SETCURSOR:
        if (!OnSetCursor(lParam)) return false;
        lRes = TRUE;
        return true;
    case WM_KEYDOWN:
        return OnKey(UIEVENT_KEYDOWN, wParam, lParam);
    case WM_KEYUP:
        return OnKey(UIEVENT_KEYUP, wParam, lParam);
    case WM_CHAR:
        return OnKey(UIEVENT_CHAR, wParam, lParam);
    case WM_SYSKEYDOWN:
        // Also the default procedure's: Alt+F4 becomes the close command there.
        OnKey(UIEVENT_SYSKEY, wParam, lParam);
        return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The control focus stays through deactivation; its look follows the window's.
        if (m_pFocus) m_pFocus->Invalidate();
        return false;
    case WM_NCDESTROY:
        KillAllTimers();
        m_postedNotify.clear();
        m_enteredControls.clear();
        m_pEventHover = nullptr;
        m_pEventClick = nullptr;
        m_bMouseCapture = false;
        skinkit::ForgetShownWindow(m_hWndPaint);
        m_hWndPaint = nullptr;
        return false;
    default:
        return false;
    }
}

void CPaintManagerUI::OnPaint() {
    const HWND hwnd = m_hWndPaint;
    RECT update{};
    const bool hasUpdate = GetUpdateRect(hwnd, &update, FALSE);
    ValidateRect(hwnd, nullptr);
    RECT client{};
    GetClientRect(hwnd, &client);
    const SIZE size{client.right, client.bottom};
    std::shared_ptr<bool> alive = m_alive;
    LayoutIfNeeded(size);
    if (m_bFirstLayout) {
        m_bFirstLayout = false;
        if (m_pRoot) SendNotify(m_pRoot, L"windowinit");
        if (!*alive || !IsWindow(hwnd)) return;
        LayoutIfNeeded(size); // the handlers may have changed the tree
    }
    CHostUI* host = CHostUI::Current();
    platform::gdi::ImageDC* buffer = host ? host->GetBackBuffer(hwnd) : nullptr;
    if (!buffer) { // nothing shows this window: laid out, nothing to paint
        m_rcInvalid = RECT{0, 0, 0, 0};
        return;
    }
    RECT paint = hasUpdate ? skinkit::Union(update, m_rcInvalid) : m_rcInvalid;
    if (buffer->width() != size.cx || buffer->height() != size.cy) paint = client;
    if (!skinkit::Intersect(paint, paint, RECT{0, 0, buffer->width(), buffer->height()})) {
        m_rcInvalid = RECT{0, 0, 0, 0};
        return;
    }
    // Only the damage is cleared, and not even that when the root's own square opaque background
    // paints over all of it first.
    RECT covered{};
    const bool opaqueRoot = m_pRoot && (m_pRoot->GetBkColor() >> 24) == 0xFF &&
                            (m_pRoot->GetBorderRound().cx <= 0 || m_pRoot->GetBorderRound().cy <= 0) &&
                            skinkit::Intersect(covered, paint, m_pRoot->GetPos()) && skinkit::Equal(covered, paint);
    cairo_t* cr = buffer->cairo();
    if (!opaqueRoot) {
        cairo_save(cr);
        skinkit::ClipRect(cr, paint);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    Render(buffer->dc(), size, paint);
    cairo_surface_flush(buffer->surface());
    host->Present(hwnd, paint);
    skinkit::ReportShownWindow(hwnd, m_pRoot);
}

} // namespace DuiLib
