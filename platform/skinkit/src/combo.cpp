#include "skinkit/combo.h"

#include <algorithm>

#include "attribute_values.h"
#include "combo_wnd.h"
#include "skinkit/dispatch.h"
#include "skinkit/paint_manager.h"

namespace DuiLib {
namespace {

// The rows' parent. Rows count as visible only while the drop-down shows them (or the combo paints
// the selected one in place), so the focus order skips the contents of a closed combo.
class CComboListUI : public CVerticalLayoutUI {
public:
    bool IsVisible() const override { return m_bShown && CVerticalLayoutUI::IsVisible(); }
    void SetShown(bool shown) { m_bShown = shown; }

private:
    bool m_bShown = false;
};

CComboListUI* ListOf(CVerticalLayoutUI* list) {
    return static_cast<CComboListUI*>(list);
}

} // namespace

CComboUI::CComboUI() : m_pList(new CComboListUI()) {
    m_pList->SetManager(nullptr, this, false);
}

CComboUI::~CComboUI() {
    if (CComboWnd* window = m_pWindow) {
        m_pWindow = nullptr;
        window->Detach();
        DestroyWindow(window->GetHWND());
    }
    delete m_pList;
}

LPCTSTR CComboUI::GetClass() const {
    return L"ComboUI";
}

LPVOID CComboUI::GetInterface(LPCTSTR name) {
    if (name && skinkit::SameName(name, L"Combo")) return static_cast<CComboUI*>(this);
    if (name && skinkit::SameName(name, L"IListOwner")) return static_cast<IListOwnerUI*>(this);
    return CContainerUI::GetInterface(name);
}

CControlUI* CComboUI::GetItemAt(int index) const {
    return m_pList->GetItemAt(index);
}

int CComboUI::GetItemIndex(CControlUI* control) const {
    return m_pList->GetItemIndex(control);
}

int CComboUI::GetCount() const {
    return m_pList->GetCount();
}

bool CComboUI::Add(CControlUI* control) {
    return m_pList->Add(control);
}

bool CComboUI::AddAt(CControlUI* control, int index) {
    const int count = GetCount();
    if (!m_pList->AddAt(control, index)) return false;
    if (m_iCurSel >= 0 && std::clamp(index, 0, count) <= m_iCurSel) ++m_iCurSel;
    return true;
}

bool CComboUI::Remove(CControlUI* control) {
    const int index = GetItemIndex(control);
    if (index < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return RemoveAt(index);
}

bool CComboUI::RemoveAt(int index) {
    if (!m_pList->RemoveAt(index)) return false;
    if (index == m_iCurSel) m_iCurSel = -1;
    else if (index < m_iCurSel) --m_iCurSel;
    Invalidate();
    return true;
}

void CComboUI::RemoveAll() {
    CloseDropDown();
    m_pList->RemoveAll();
    m_iCurSel = -1;
    Invalidate();
}

bool CComboUI::SelectItem(int index, bool bTakeFocus) {
    if (index >= GetCount()) index = GetCount() - 1;
    if (index < 0) index = -1;
    if (bTakeFocus) SetFocus();
    if (index == m_iCurSel) return index >= 0;
    const int previous = m_iCurSel;
    m_iCurSel = index;
    Invalidate();
    if (m_pManager) m_pManager->SendNotify(this, L"itemselect", static_cast<WPARAM>(index), static_cast<LPARAM>(previous));
    return index >= 0;
}

bool CComboUI::Activate() {
    if (!CControlUI::Activate()) return false;
    if (m_pWindow) return true;
    if (!m_pManager || !m_pManager->GetPaintWindow()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    CDispatchScope scope; // a handler may remove the combo: it stays valid memory until we return
    CPaintManagerUI* pm = m_pManager;
    pm->SendNotify(this, L"predropdown");
    if (m_pManager != pm || m_pWindow) return m_pWindow != nullptr;
    auto* window = new CComboWnd(this);
    m_pWindow = window;
    ListOf(m_pList)->SetShown(true);
    if (!window->Open()) {
        if (m_pWindow == window) m_pWindow = nullptr;
        ListOf(m_pList)->SetShown(false);
        delete window;
        return false;
    }
    if (!m_pWindow) return false; // closed while it was being shown
    m_uButtonState |= UISTATE_PUSHED;
    Invalidate();
    pm->SendNotify(this, L"dropdown");
    return true;
}

void CComboUI::CloseDropDown() {
    if (m_pWindow && IsWindow(m_pWindow->GetHWND())) PostMessageW(m_pWindow->GetHWND(), WM_CLOSE, 0, 0);
}

void CComboUI::OnDropDownClosed() {
    m_pWindow = nullptr;
    ListOf(m_pList)->SetShown(false);
    m_uButtonState &= ~static_cast<UINT>(UISTATE_PUSHED);
    Invalidate();
}

void CComboUI::SetState(UINT state) {
    if (m_uButtonState == state) return;
    m_uButtonState = state;
    Invalidate();
}

void CComboUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    using skinkit::SameName;
    if (m_info.SetAttribute(name, value)) {
        Invalidate();
        return;
    }
    const LPCTSTR v = value ? value : L"";
    RECT rc;
    if (name && SameName(name, L"textpadding")) {
        if (skinkit::ParseRect(v, rc)) m_rcTextPadding = rc;
    } else if (name && SameName(name, L"normalimage")) m_sNormalImage = v;
    else if (name && SameName(name, L"hotimage")) m_sHotImage = v;
    else if (name && SameName(name, L"pushedimage")) m_sPushedImage = v;
    else if (name && SameName(name, L"disabledimage")) m_sDisabledImage = v;
    else {
        CContainerUI::SetAttribute(name, value);
        return;
    }
    Invalidate();
}

void CComboUI::SetManager(CPaintManagerUI* pm, CControlUI* parent, bool init) {
    if (!pm) CloseDropDown();
    CContainerUI::SetManager(pm, parent, init);
    m_pList->SetManager(pm, this, init);
}

void CComboUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        CControlUI::DoEvent(event); // "buttondown" with rich events
        Activate();
        return;
    case UIEVENT_KEYDOWN:
        switch (event.chKey) {
        case VK_UP:
            if (m_iCurSel > 0) SelectItem(m_iCurSel - 1);
            return;
        case VK_DOWN:
            SelectItem(m_iCurSel + 1);
            return;
        case VK_RETURN:
        case VK_SPACE:
            Activate();
            return;
        default:
            break;
        }
        break;
    case UIEVENT_MOUSEENTER:
        m_uButtonState |= UISTATE_HOT;
        Invalidate();
        break;
    case UIEVENT_MOUSELEAVE:
        m_uButtonState &= ~static_cast<UINT>(UISTATE_HOT);
        Invalidate();
        break;
    case UIEVENT_SCROLLWHEEL:
        break;
    default:
        break;
    }
    CControlUI::DoEvent(event);
}

void CComboUI::PaintStatusImage(HDC hDC) {
    const CDuiString* image = &m_sNormalImage;
    if (!IsEnabled()) image = &m_sDisabledImage;
    else if ((m_uButtonState & UISTATE_PUSHED) && !m_sPushedImage.IsEmpty()) image = &m_sPushedImage;
    else if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty()) image = &m_sHotImage;
    if (image->IsEmpty()) image = &m_sNormalImage;
    if (!image->IsEmpty()) DrawImage(hDC, *image);
}

void CComboUI::PaintText(HDC hDC) {
    CControlUI* item = GetItemAt(m_iCurSel);
    if (!item) return;
    const RECT pad = m_pManager ? m_pManager->ScaleRect(m_rcTextPadding) : m_rcTextPadding;
    const RECT rcText{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right,
                      m_rcItem.bottom - pad.bottom};
    // The selected row draws itself in the text area, then goes back to where the drop-down put it.
    const RECT saved = item->GetPos();
    const bool open = m_pWindow != nullptr;
    ListOf(m_pList)->SetShown(true);
    item->SetPos(rcText, false);
    item->DoPaint(hDC, rcText);
    item->SetPos(saved, false);
    ListOf(m_pList)->SetShown(open);
}

} // namespace DuiLib
