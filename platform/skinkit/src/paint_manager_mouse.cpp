// Pointer input to control events: the control under the pointer, entering and leaving by rectangle,
// the pressed control's capture, hover after a rest, the cursor.
#include <algorithm>

#include "kit_timers.h"
#include "tooltip.h"
#include "skinkit/dispatch.h"
#include "skinkit/paint_manager.h"
#include "win32/misc.h"

namespace DuiLib {
namespace {

constexpr UINT kHoverDelay = 500;

bool PtIn(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// Enabled itself and under enabled ancestors: a disabled control (or container) takes no input.
bool TakesInput(const CControlUI* control) {
    for (const CControlUI* c = control; c; c = c->GetParent())
        if (!c->IsEnabled()) return false;
    return true;
}

WORD KeyStateOf(WPARAM keys) {
    return static_cast<WORD>(keys & 0xFFFF);
}

} // namespace

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
    return m_pRoot ? m_pRoot->FindControlAt(pt) : nullptr;
}

void CPaintManagerUI::SetCapture() {
    m_bMouseCapture = true;
}

void CPaintManagerUI::ReleaseCapture() {
    m_bMouseCapture = false;
    m_pEventClick = nullptr;
}

POINT CPaintManagerUI::ScreenToClientPoint(LPARAM screen) const {
    RECT rect{};
    GetWindowRect(m_hWndPaint, &rect);
    return POINT{GET_X_LPARAM(screen) - rect.left, GET_Y_LPARAM(screen) - rect.top};
}

bool CPaintManagerUI::SendEvent(CControlUI* control, TEventUI& event) {
    std::shared_ptr<bool> alive = m_alive;
    if (!control || control->GetManager() != this) return true;
    // Leaving, the release of a press and timers reach a control even when it no longer takes input.
    const bool always = event.Type == UIEVENT_MOUSELEAVE || event.Type == UIEVENT_BUTTONUP || event.Type == UIEVENT_TIMER;
    if (!always && !TakesInput(control)) return true;
    event.pSender = control;
    event.dwTimestamp = GetTickCount();
    control->DoEvent(event);
    return *alive;
}

void CPaintManagerUI::UpdateHover(CControlUI* hit, POINT pt) {
    std::vector<CControlUI*> entered;
    for (CControlUI* c = hit; c; c = c->GetParent())
        if (PtIn(c->GetPos(), pt) && TakesInput(c)) entered.push_back(c);
    const std::vector<CControlUI*> left = m_enteredControls;
    m_enteredControls = entered;
    m_pEventHover = hit;
    std::shared_ptr<bool> alive = m_alive;
    for (CControlUI* c : left) { // deepest first
        if (std::find(entered.begin(), entered.end(), c) != entered.end()) continue;
        TEventUI event;
        event.Type = UIEVENT_MOUSELEAVE;
        event.ptMouse = pt;
        if (!SendEvent(c, event)) return;
    }
    for (auto it = entered.rbegin(); it != entered.rend(); ++it) { // outermost first
        if (std::find(left.begin(), left.end(), *it) != left.end()) continue;
        // An earlier handler may have removed it: only controls still entered are told.
        if (std::find(m_enteredControls.begin(), m_enteredControls.end(), *it) == m_enteredControls.end()) continue;
        TEventUI event;
        event.Type = UIEVENT_MOUSEENTER;
        event.ptMouse = pt;
        if (!SendEvent(*it, event)) return;
    }
}

void CPaintManagerUI::RestartHoverTimer() {
    if (!m_hWndPaint) return;
    ::KillTimer(m_hWndPaint, skinkit::kHoverTimer);
    if (m_pEventHover) ::SetTimer(m_hWndPaint, skinkit::kHoverTimer, kHoverDelay, nullptr);
}

void CPaintManagerUI::OnMouseMove(POINT pt, WPARAM keys) {
    const bool moved = pt.x != m_ptLastMousePos.x || pt.y != m_ptLastMousePos.y;
    m_ptLastMousePos = pt;
    m_bMouseTracking = true;
    std::shared_ptr<bool> alive = m_alive;
    UpdateHover(FindControl(pt), pt);
    if (!*alive) return;
    skinkit::ToolTipPointerOver(m_hWndPaint, m_pEventHover);
    if (moved) RestartHoverTimer();
    TEventUI event;
    event.Type = UIEVENT_MOUSEMOVE;
    event.ptMouse = pt;
    event.wKeyState = KeyStateOf(keys);
    event.wParam = keys;
    event.lParam = MAKELPARAM(pt.x, pt.y);
    SendEvent(m_pEventClick ? m_pEventClick : m_pEventHover, event);
}

void CPaintManagerUI::OnMouseLeave() {
    m_bMouseTracking = false;
    if (m_hWndPaint) ::KillTimer(m_hWndPaint, skinkit::kHoverTimer);
    skinkit::HideToolTip(m_hWndPaint);
    // Every entered control is left; a pressed one still gets its release.
    UpdateHover(nullptr, m_ptLastMousePos);
}

void CPaintManagerUI::OnButtonDown(int type, POINT pt, WPARAM keys) {
    m_ptLastMousePos = pt;
    skinkit::HideToolTip(m_hWndPaint);
    std::shared_ptr<bool> alive = m_alive;
    CControlUI* control = FindControl(pt);
    if (!control || !TakesInput(control)) return;
    if (control->CanTakeFocus()) {
        SetFocus(control);
        if (!*alive || control->GetManager() != this) return; // a focus handler removed it
    }
    m_pEventClick = control;
    m_bMouseCapture = true;
    TEventUI event;
    event.Type = type;
    event.ptMouse = pt;
    event.wKeyState = KeyStateOf(keys);
    event.wParam = keys;
    event.lParam = MAKELPARAM(pt.x, pt.y);
    SendEvent(control, event);
}

void CPaintManagerUI::OnButtonUp(POINT pt, WPARAM keys) {
    m_ptLastMousePos = pt;
    CControlUI* control = m_pEventClick;
    m_pEventClick = nullptr;
    m_bMouseCapture = false;
    if (!control) return;
    TEventUI event;
    event.Type = UIEVENT_BUTTONUP;
    event.ptMouse = pt;
    event.wKeyState = KeyStateOf(keys);
    event.wParam = keys;
    event.lParam = MAKELPARAM(pt.x, pt.y);
    SendEvent(control, event);
}

void CPaintManagerUI::OnRightButton(int type, POINT pt, WPARAM keys) {
    m_ptLastMousePos = pt;
    TEventUI event;
    event.Type = type;
    event.ptMouse = pt;
    event.wKeyState = KeyStateOf(keys);
    event.wParam = keys;
    event.lParam = MAKELPARAM(pt.x, pt.y);
    SendEvent(FindControl(pt), event);
}

void CPaintManagerUI::OnContextMenu(WPARAM wParam, LPARAM lParam) {
    const POINT pt = ScreenToClientPoint(lParam);
    TEventUI event;
    event.Type = UIEVENT_CONTEXTMENU;
    event.ptMouse = pt;
    event.wParam = wParam;
    event.lParam = lParam;
    SendEvent(FindControl(pt), event);
}

void CPaintManagerUI::OnWheel(WPARAM wParam, LPARAM lParam) {
    const POINT pt = ScreenToClientPoint(lParam);
    skinkit::HideToolTip(m_hWndPaint);
    TEventUI event;
    event.Type = UIEVENT_SCROLLWHEEL;
    event.ptMouse = pt;
    event.wKeyState = KeyStateOf(wParam);
    event.wParam = wParam;
    event.lParam = lParam;
    SendEvent(FindControl(pt), event);
}

bool CPaintManagerUI::OnSetCursor(LPARAM lParam) {
    if (LOWORD(lParam) != HTCLIENT) return false;
    CControlUI* control = m_pEventClick ? m_pEventClick : FindControl(m_ptLastMousePos);
    if (control && TakesInput(control) && (control->GetControlFlags() & UIFLAG_SETCURSOR)) {
        TEventUI event;
        event.Type = UIEVENT_SETCURSOR;
        event.ptMouse = m_ptLastMousePos;
        SendEvent(control, event);
        return true;
    }
    ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return true;
}

} // namespace DuiLib
