// Keys to the focused control, and the control timers carried on the window's timers.
#include <algorithm>

#include "kit_timers.h"
#include "tooltip.h"
#include "skinkit/paint_manager.h"

namespace DuiLib {

bool CPaintManagerUI::OnKey(int type, WPARAM wParam, LPARAM lParam) {
    CControlUI* focus = m_pFocus;
    if (!focus) return false;
    TEventUI event;
    event.Type = type;
    event.chKey = static_cast<TCHAR>(wParam);
    event.ptMouse = m_ptLastMousePos;
    event.wKeyState = static_cast<WORD>(((GetKeyState(VK_SHIFT) < 0) ? MK_SHIFT : 0) |
                                        ((GetKeyState(VK_CONTROL) < 0) ? MK_CONTROL : 0));
    event.wParam = wParam;
    event.lParam = lParam;
    SendEvent(focus, event);
    return true;
}

bool CPaintManagerUI::SetTimer(CControlUI* control, UINT nTimerID, UINT uElapse) {
    if (!control || !m_hWndPaint) {
        SetLastError(m_hWndPaint ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    for (const TTimerInfo& timer : m_timers) {
        if (timer.control == control && timer.id == nTimerID)
            return ::SetTimer(m_hWndPaint, timer.windowTimer, uElapse, nullptr) != 0;
    }
    // A window-timer id no live control timer of this window holds.
    UINT_PTR windowTimer = 0;
    for (UINT_PTR tries = 0; tries < skinkit::kControlTimerCount && !windowTimer; ++tries) {
        const UINT_PTR candidate = skinkit::kFirstControlTimer + m_nextTimer;
        m_nextTimer = (m_nextTimer + 1) % skinkit::kControlTimerCount;
        if (std::none_of(m_timers.begin(), m_timers.end(),
                         [candidate](const TTimerInfo& t) { return t.windowTimer == candidate; }))
            windowTimer = candidate;
    }
    if (!windowTimer || !::SetTimer(m_hWndPaint, windowTimer, uElapse, nullptr)) return false;
    m_timers.push_back(TTimerInfo{control, nTimerID, windowTimer});
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, UINT nTimerID) {
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->control != control || it->id != nTimerID) continue;
        if (m_hWndPaint) ::KillTimer(m_hWndPaint, it->windowTimer);
        m_timers.erase(it);
        return true;
    }
    return false;
}

void CPaintManagerUI::KillTimer(CControlUI* control) {
    std::erase_if(m_timers, [this, control](const TTimerInfo& t) {
        if (t.control != control) return false;
        if (m_hWndPaint) ::KillTimer(m_hWndPaint, t.windowTimer);
        return true;
    });
}

void CPaintManagerUI::KillAllTimers() {
    if (m_hWndPaint) {
        for (const TTimerInfo& t : m_timers) ::KillTimer(m_hWndPaint, t.windowTimer);
        ::KillTimer(m_hWndPaint, skinkit::kHoverTimer);
    }
    m_timers.clear();
}

bool CPaintManagerUI::OnTimer(UINT_PTR windowTimer) {
    if (!skinkit::IsKitTimer(windowTimer)) return false;
    if (windowTimer == skinkit::kHoverTimer) {
        // One hover per rest of the pointer.
        ::KillTimer(m_hWndPaint, skinkit::kHoverTimer);
        TEventUI event;
        event.Type = UIEVENT_MOUSEHOVER;
        event.ptMouse = m_ptLastMousePos;
        if (SendEvent(m_pEventHover, event)) skinkit::ShowToolTip(this, m_pEventHover);
        return true;
    }
    auto found = std::find_if(m_timers.begin(), m_timers.end(),
                              [windowTimer](const TTimerInfo& t) { return t.windowTimer == windowTimer; });
    if (found == m_timers.end()) return true;
    TEventUI event;
    event.Type = UIEVENT_TIMER;
    event.wParam = found->id;
    event.ptMouse = m_ptLastMousePos;
    SendEvent(found->control, event);
    return true;
}

} // namespace DuiLib
