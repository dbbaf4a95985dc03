#include "skinkit/control.h"

#include "attribute_values.h"
#include "control_tree.h"
#include "skinkit/paint_manager.h"
#include "skinkit/resources.h"
#include "win32/errors.h"

namespace DuiLib {
namespace {

bool IsSelfOrAncestor(const CControlUI* candidate, const CControlUI* control) {
    for (const CControlUI* c = control; c; c = c->GetParent())
        if (c == candidate) return true;
    return false;
}

} // namespace

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
    skinkit::NoteTreeChange();
    if (m_pManager) m_pManager->OnControlDetached(this);
}

void CControlUI::SetName(LPCTSTR name) {
    skinkit::NoteTreeChange();
    m_sName = name;
}

LPCTSTR CControlUI::GetClass() const {
    return L"ControlUI";
}

LPVOID CControlUI::GetInterface(LPCTSTR name) {
    return name && skinkit::SameName(name, L"Control") ? this : nullptr;
}

void CControlUI::SetManager(CPaintManagerUI* pm, CControlUI* parent, bool init) {
    skinkit::NoteTreeChange();
    if (m_pManager && m_pManager != pm) m_pManager->OnControlDetached(this);
    m_pManager = pm;
    m_pParent = parent;
    if (pm && init && !m_bAttachedOnce) {
        m_bAttachedOnce = true;
        OnAttach();
    }
}

void CControlUI::SetText(LPCTSTR text) {
    if (m_sText == text) return;
    m_sText = text;
    Invalidate();
}

void CControlUI::SetResourceText(bool resourceText) {
    if (m_bResourceText == resourceText) return;
    m_bResourceText = resourceText;
    Invalidate();
}

CDuiString CControlUI::GetShownText() const {
    if (!m_bResourceText) return m_sText;
    return CResourceManager::GetInstance()->GetControlText(m_sText, GetClass());
}

void CControlUI::SetPos(RECT rc, bool bNeedInvalidate) {
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    const RECT old = m_rcItem;
    const bool same = old.left == rc.left && old.top == rc.top && old.right == rc.right && old.bottom == rc.bottom;
    m_bUpdateNeeded = false;
    if (same) return;
    m_rcItem = rc;
    if (bNeedInvalidate && m_pManager) {
        m_pManager->Invalidate(old);
        m_pManager->Invalidate(rc);
    }
}

int CControlUI::Scale(int value) const {
    return m_pManager ? m_pManager->ScaleValue(value) : value;
}

RECT CControlUI::GetPadding() const {
    return m_pManager ? m_pManager->ScaleRect(m_rcPadding) : m_rcPadding;
}

void CControlUI::SetPadding(RECT rc) {
    m_rcPadding = rc;
    NeedParentUpdate();
}

void CControlUI::SetFloatPos(RECT rc) {
    m_rcFloat = rc;
    if (rc.right >= rc.left) m_cxyFixed.cx = rc.right - rc.left;
    if (rc.bottom >= rc.top) m_cxyFixed.cy = rc.bottom - rc.top;
    NeedParentUpdate();
}

void CControlUI::SetFloat(bool floating) {
    if (m_bFloat == floating) return;
    m_bFloat = floating;
    NeedParentUpdate();
}

int CControlUI::GetFixedWidth() const {
    return m_cxyFixed.cx == -2 ? -2 : Scale(m_cxyFixed.cx);
}

int CControlUI::GetFixedHeight() const {
    return m_cxyFixed.cy == -2 ? -2 : Scale(m_cxyFixed.cy);
}

void CControlUI::SetFixedWidth(int cx) {
    if (cx < 0 && cx != -2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    m_cxyFixed.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
    if (cy < 0 && cy != -2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    m_cxyFixed.cy = cy;
    NeedParentUpdate();
}

int CControlUI::GetMinWidth() const {
    return Scale(m_cxyMin.cx);
}

int CControlUI::GetMaxWidth() const {
    return m_cxyMax.cx < 0 ? m_cxyMax.cx : Scale(m_cxyMax.cx);
}

int CControlUI::GetMinHeight() const {
    return Scale(m_cxyMin.cy);
}

int CControlUI::GetMaxHeight() const {
    return m_cxyMax.cy < 0 ? m_cxyMax.cy : Scale(m_cxyMax.cy);
}

void CControlUI::SetMinWidth(int cx) {
    if (cx < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    m_cxyMin.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetMaxWidth(int cx) {
    m_cxyMax.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetMinHeight(int cy) {
    if (cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    m_cxyMin.cy = cy;
    NeedParentUpdate();
}

void CControlUI::SetMaxHeight(int cy) {
    m_cxyMax.cy = cy;
    NeedParentUpdate();
}

SIZE CControlUI::EstimateSize(SIZE) {
    return SIZE{GetFixedWidth(), GetFixedHeight()};
}

bool CControlUI::IsVisible() const {
    if (!m_bVisible || !m_bInternVisible) return false;
    return !m_pParent || m_pParent->IsVisible();
}

void CControlUI::SetVisible(bool visible) {
    if (m_bVisible == visible) return;
    m_bVisible = visible;
    NeedParentUpdate();
    if (!visible) ReleaseFocusIfLost();
}

void CControlUI::SetInternVisible(bool visible) {
    if (m_bInternVisible == visible) return;
    m_bInternVisible = visible;
    NeedParentUpdate();
    if (!visible) ReleaseFocusIfLost();
}

void CControlUI::SetEnabled(bool enabled) {
    if (m_bEnabled == enabled) return;
    m_bEnabled = enabled;
    Invalidate();
    if (!enabled) ReleaseFocusIfLost();
}

void CControlUI::ReleaseFocusIfLost() {
    if (!m_pManager) return;
    CControlUI* focus = m_pManager->GetFocus();
    if (focus && IsSelfOrAncestor(this, focus) && !focus->CanTakeFocus()) m_pManager->SetFocus(nullptr);
}

void CControlUI::SetFocus() {
    if (m_pManager) m_pManager->SetFocus(this);
}

bool CControlUI::CanTakeFocus() const {
    if (!IsFocusableClass() || !IsVisible() || !IsEnabled() || !IsKeyboardEnabled()) return false;
    for (const CControlUI* p = m_pParent; p; p = p->GetParent())
        if (!p->IsEnabled()) return false;
    return true;
}

bool CControlUI::Activate() {
    return IsVisible() && IsEnabled();
}

void CControlUI::SetBkColor(DWORD color) {
    if (m_dwBackColor == color) return;
    m_dwBackColor = color;
    Invalidate();
}

void CControlUI::SetBkImage(LPCTSTR image) {
    if (m_sBkImage == image) return;
    m_sBkImage = image;
    Invalidate();
}

void CControlUI::SetForeImage(LPCTSTR image) {
    if (m_sForeImage == image) return;
    m_sForeImage = image;
    Invalidate();
}

void CControlUI::SetBorderColor(DWORD color) {
    m_dwBorderColor = color;
    Invalidate();
}

void CControlUI::SetBorderSize(int size) {
    m_nBorderSize = size < 0 ? 0 : size;
    m_rcBorderSize = RECT{0, 0, 0, 0};
    Invalidate();
}

void CControlUI::SetBorderSize(RECT sizes) {
    m_rcBorderSize = sizes;
    Invalidate();
}

void CControlUI::SetBorderRound(SIZE round) {
    m_cxyBorderRound = round;
    Invalidate();
}

void CControlUI::SetBorderStyle(int style) {
    m_nBorderStyle = style;
    Invalidate();
}

void CControlUI::AddCustomAttribute(LPCTSTR name, LPCTSTR value) {
    if (!name || !*name || !value || !*value) return;
    m_customAttributes.emplace(name, CDuiString(value));
}

LPCTSTR CControlUI::GetCustomAttribute(LPCTSTR name) const {
    if (!name) return nullptr;
    auto found = m_customAttributes.find(name);
    return found == m_customAttributes.end() ? nullptr : found->second.GetData();
}

bool CControlUI::RemoveCustomAttribute(LPCTSTR name) {
    return name && m_customAttributes.erase(name) > 0;
}

void CControlUI::Invalidate() {
    if (m_pManager) m_pManager->Invalidate(m_rcItem);
}

void CControlUI::NeedUpdate() {
    m_bUpdateNeeded = true;
    if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::NeedParentUpdate() {
    if (m_pParent) m_pParent->NeedUpdate();
    else NeedUpdate();
}

bool CControlUI::NotifyRichEvent(const TEventUI& event) {
    if (!m_bRichEvent || !m_pManager) return false;
    switch (event.Type) {
    case UIEVENT_MOUSEENTER: m_pManager->SendNotify(this, L"mouseenter"); return true;
    case UIEVENT_MOUSELEAVE: m_pManager->SendNotify(this, L"mouseleave"); return true;
    case UIEVENT_BUTTONDOWN: m_pManager->SendNotify(this, L"buttondown"); return true;
    default: return false;
    }
}

void CControlUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
        Invalidate();
        return;
    case UIEVENT_CONTEXTMENU:
        if (m_bMenuUsed && m_pManager) {
            m_pManager->SendNotify(this, L"menu", event.wParam, event.lParam);
            return;
        }
        break;
    // Every entered control gets its own enter and leave; the rest are the control's alone.
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
        NotifyRichEvent(event);
        return;
    case UIEVENT_MOUSEHOVER:
    case UIEVENT_SETCURSOR:
    case UIEVENT_TIMER:
        return;
    case UIEVENT_BUTTONDOWN:
        if (NotifyRichEvent(event)) return;
        break;
    default:
        break;
    }
    if (m_pParent) m_pParent->DoEvent(event);
}

CControlUI* CControlUI::FindControlAt(POINT pt) {
    if (!IsVisible()) return nullptr;
    if (pt.x < m_rcItem.left || pt.x >= m_rcItem.right || pt.y < m_rcItem.top || pt.y >= m_rcItem.bottom) return nullptr;
    return IsMouseEnabled() ? this : nullptr;
}

} // namespace DuiLib
