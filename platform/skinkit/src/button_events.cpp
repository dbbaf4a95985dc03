// The button's pointer and key handling: pushed while pressed inside, a release inside or Space or
// Enter activates it ("click"), hot under the pointer, the hand cursor.
#include "skinkit/button.h"
#include "skinkit/paint_manager.h"
#include "win32/input.h"

namespace DuiLib {
namespace {

bool PtIn(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

} // namespace

void CButtonUI::DoEvent(TEventUI& event) {
    if (!IsMouseEnabled() && IsMouseEvent(event.Type)) { // the parent takes what this one does not
        if (m_pParent) m_pParent->DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_KEYDOWN:
        if (IsKeyboardEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
            Activate();
            return;
        }
        break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        if (PtIn(m_rcItem, event.ptMouse) && IsEnabled()) {
            SetState(m_uButtonState | UISTATE_PUSHED | UISTATE_CAPTURED);
            if (event.Type == UIEVENT_BUTTONDOWN) NotifyRichEvent(event);
        }
        return;
    case UIEVENT_MOUSEMOVE:
        if (m_uButtonState & UISTATE_CAPTURED) {
            const UINT pushed = PtIn(m_rcItem, event.ptMouse) ? UISTATE_PUSHED : 0;
            SetState((m_uButtonState & ~UISTATE_PUSHED) | pushed);
        }
        return;
    case UIEVENT_BUTTONUP:
        if (m_uButtonState & UISTATE_CAPTURED) {
            const bool inside = PtIn(m_rcItem, event.ptMouse);
            SetState(m_uButtonState & ~(UISTATE_PUSHED | UISTATE_CAPTURED));
            if (inside) Activate(); // may remove this button; it stays valid memory until dispatch ends
        }
        return;
    case UIEVENT_MOUSEENTER:
        if (IsEnabled()) SetState(m_uButtonState | UISTATE_HOT);
        NotifyRichEvent(event);
        return;
    case UIEVENT_MOUSELEAVE:
        SetState(m_uButtonState & ~UISTATE_HOT);
        NotifyRichEvent(event);
        return;
    case UIEVENT_SETCURSOR:
        ::SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

} // namespace DuiLib
