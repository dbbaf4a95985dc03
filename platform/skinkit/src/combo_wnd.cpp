#include "combo_wnd.h"

#include <algorithm>

#include "skinkit/dispatch.h"
#include "skinkit/render.h"
#include "win32/misc.h"

namespace DuiLib {
namespace {

// The popup's only control: lays the combo's rows out in the popup and paints them there, with the
// highlight under the hot row and the selection under the selected one.
class CComboBodyUI : public CControlUI {
public:
    explicit CComboBodyUI(CComboWnd* window) : m_pWindow(window) { m_dwBackColor = 0xFFFFFFFF; }

    void SetPos(RECT rc, bool bNeedInvalidate) override {
        CControlUI::SetPos(rc, bNeedInvalidate);
        CComboUI* owner = m_pWindow->GetOwner();
        if (!owner) return;
        LONG y = rc.top;
        for (int i = 0; i < owner->GetCount(); ++i) {
            CControlUI* item = owner->GetItemAt(i);
            if (!item->IsVisible()) continue;
            const LONG h = item->EstimateSize(SIZE{rc.right - rc.left, 0}).cy;
            item->SetPos(RECT{rc.left, y, rc.right, y + h}, false);
            y += h;
        }
    }

    int RowAt(POINT pt) const {
        CComboUI* owner = m_pWindow->GetOwner();
        if (!owner) return -1;
        for (int i = 0; i < owner->GetCount(); ++i) {
            CControlUI* item = owner->GetItemAt(i);
            const RECT& rc = item->GetPos();
            if (item->IsVisible() && item->IsEnabled() && pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top &&
                pt.y < rc.bottom)
                return i;
        }
        return -1;
    }

    void DoEvent(TEventUI& event) override {
        switch (event.Type) {
        case UIEVENT_MOUSEMOVE:
            if (RowAt(event.ptMouse) >= 0) m_pWindow->SetHot(RowAt(event.ptMouse));
            return;
        case UIEVENT_BUTTONUP:
            if (RowAt(event.ptMouse) >= 0) m_pWindow->Choose(RowAt(event.ptMouse));
            return;
        default:
            CControlUI::DoEvent(event);
        }
    }

    void PaintStatusImage(HDC hDC) override {
        CComboUI* owner = m_pWindow->GetOwner();
        if (!owner) return;
        // The rows keep their own manager (the combo's window) for fonts and pictures.
        const TListInfoUI& info = owner->GetListInfo();
        for (int i = 0; i < owner->GetCount(); ++i) {
            CControlUI* item = owner->GetItemAt(i);
            if (!item->IsVisible()) continue;
            if (i == m_pWindow->GetHot()) CRenderEngine::DrawColor(hDC, item->GetPos(), info.dwHotBkColor);
            else if (owner->IsSelectedItem(i)) CRenderEngine::DrawColor(hDC, item->GetPos(), info.dwSelectedBkColor);
            item->DoPaint(hDC, m_rcItem);
        }
    }

private:
    CComboWnd* m_pWindow;
};

} // namespace

bool CComboWnd::Open() {
    CComboUI* owner = m_pOwner;
    CPaintManagerUI* pm = owner->GetManager();
    const HWND parent = pm ? pm->GetPaintWindow() : nullptr;
    if (!parent) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    RECT window{};
    GetWindowRect(parent, &window);
    const RECT& combo = owner->GetPos();
    int height = 0;
    for (int i = 0; i < owner->GetCount(); ++i) {
        CControlUI* item = owner->GetItemAt(i);
        if (item->IsVisible()) height += item->EstimateSize(SIZE{combo.right - combo.left, 0}).cy;
    }
    const int width = std::max<int>(combo.right - combo.left, 1);
    height = std::max(height, 1);
    int x = window.left + combo.left, y = window.top + combo.bottom;
    // Above the combo when there is no room below it.
    if (y + height > GetSystemMetrics(SM_CYSCREEN) && window.top + combo.top - height >= 0)
        y = window.top + combo.top - height;
    if (!Create(parent, L"", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, x, y, width, height)) return false;
    m_bCreated = true;
    ShowWindow(true, true);
    return true;
}

void CComboWnd::SetHot(int index) {
    if (index == m_iHot) return;
    m_iHot = index;
    m_pm.Invalidate();
}

void CComboWnd::MoveHot(int step) {
    if (!m_pOwner) return;
    for (int i = m_iHot + step; i >= 0 && i < m_pOwner->GetCount(); i += step) {
        CControlUI* item = m_pOwner->GetItemAt(i);
        if (item->IsVisible() && item->IsEnabled()) {
            SetHot(i);
            return;
        }
    }
}

void CComboWnd::Choose(int index) {
    const HWND hwnd = m_hWnd;
    if (CComboUI* owner = m_pOwner) owner->SelectItem(index, false);
    if (IsWindow(hwnd)) PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

LRESULT CComboWnd::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
    if (uMsg != WM_KEYDOWN) return 0;
    bHandled = true;
    switch (wParam) {
    case VK_UP: MoveHot(-1); break;
    case VK_DOWN: MoveHot(1); break;
    case VK_TAB: MoveHot(GetKeyState(VK_SHIFT) < 0 ? -1 : 1); break;
    case VK_RETURN:
        if (m_iHot >= 0) Choose(m_iHot);
        else Close(0);
        break;
    case VK_ESCAPE: Close(0); break;
    default: bHandled = false; break;
    }
    return 0;
}

LRESULT CComboWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_CREATE:
        m_pm.Init(m_hWnd);
        m_pm.AddPreMessageFilter(this);
        m_pm.AttachRoot(new CComboBodyUI(this));
        return 0;
    case WM_ACTIVATE:
        // A click elsewhere, or another window coming forward, closes the list.
        if (LOWORD(wParam) == WA_INACTIVE) PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
    LRESULT lRes = 0;
    if (m_pm.MessageHandler(uMsg, wParam, lParam, lRes)) return lRes;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void CComboWnd::OnFinalMessage(HWND) {
    m_pm.RemovePreMessageFilter(this);
    if (m_pOwner) m_pOwner->OnDropDownClosed();
    if (m_bCreated) delete this;
}

} // namespace DuiLib
