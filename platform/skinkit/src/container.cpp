#include "skinkit/container.h"

#include <algorithm>

#include "attribute_values.h"
#include "cairo_util.h"
#include "rect_util.h"
#include "skinkit/dc.h"
#include "skinkit/dispatch.h"
#include "skinkit/paint_manager.h"
#include "skinkit/scrollbar.h"
#include "win32/errors.h"

namespace DuiLib {

CContainerUI::~CContainerUI() {
    for (CControlUI* item : m_items) delete item;
    delete m_pVerticalScrollBar;
    delete m_pHorizontalScrollBar;
}

LPCTSTR CContainerUI::GetClass() const {
    return L"ContainerUI";
}

LPVOID CContainerUI::GetInterface(LPCTSTR name) {
    if (name && skinkit::SameName(name, L"Container")) return static_cast<CContainerUI*>(this);
    if (name && skinkit::SameName(name, L"IContainer")) return static_cast<IContainerUI*>(this);
    return CControlUI::GetInterface(name);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_items[static_cast<size_t>(index)];
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
    auto found = std::find(m_items.begin(), m_items.end(), control);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

bool CContainerUI::Add(CControlUI* control) {
    return AddAt(control, GetCount());
}

bool CContainerUI::AddAt(CControlUI* control, int index) {
    if (!control || control == this || control->GetParent() || GetItemIndex(control) >= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    index = std::clamp(index, 0, GetCount());
    m_items.insert(m_items.begin() + index, control);
    control->SetManager(m_pManager, this, true);
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* control) {
    const int index = GetItemIndex(control);
    if (index < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return RemoveAt(index);
}

bool CContainerUI::RemoveAt(int index) {
    CControlUI* control = GetItemAt(index);
    if (!control) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    m_items.erase(m_items.begin() + index);
    control->SetManager(nullptr, nullptr, false);
    CDispatchScope::DeleteControl(control);
    NeedUpdate();
    return true;
}

void CContainerUI::RemoveAll() {
    std::vector<CControlUI*> items;
    items.swap(m_items);
    for (CControlUI* control : items) {
        control->SetManager(nullptr, nullptr, false);
        CDispatchScope::DeleteControl(control);
    }
    NeedUpdate();
}

void CContainerUI::SetInset(RECT rc) {
    m_rcInset = rc;
    NeedUpdate();
}

void CContainerUI::SetChildPadding(int padding) {
    m_iChildPadding = padding;
    NeedUpdate();
}

void CContainerUI::SetManager(CPaintManagerUI* pm, CControlUI* parent, bool init) {
    CControlUI::SetManager(pm, parent, init);
    for (CControlUI* item : m_items) item->SetManager(pm, this, init);
    if (m_pVerticalScrollBar) m_pVerticalScrollBar->SetManager(pm, this, init);
    if (m_pHorizontalScrollBar) m_pHorizontalScrollBar->SetManager(pm, this, init);
}

RECT CContainerUI::GetInnerRect() const {
    RECT rc = m_rcItem;
    const RECT inset = m_pManager ? m_pManager->ScaleRect(m_rcInset) : m_rcInset;
    rc.left += inset.left;
    rc.top += inset.top;
    rc.right -= inset.right;
    rc.bottom -= inset.bottom;
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    return rc;
}

int CContainerUI::ClampWidth(CControlUI* child, int cx) {
    if (cx < child->GetMinWidth()) cx = child->GetMinWidth();
    const int max = child->GetMaxWidth();
    if (max >= 0 && cx > max) cx = max;
    return cx;
}

int CContainerUI::ClampHeight(CControlUI* child, int cy) {
    if (cy < child->GetMinHeight()) cy = child->GetMinHeight();
    const int max = child->GetMaxHeight();
    if (max >= 0 && cy > max) cy = max;
    return cy;
}

void CContainerUI::SetFloatPos(CControlUI* child) {
    const RECT pos = m_pManager ? m_pManager->ScaleRect(child->GetFloatPos()) : child->GetFloatPos();
    const RECT inner = GetInnerRect();
    const SIZE est = child->EstimateSize(SIZE{inner.right - inner.left, inner.bottom - inner.top});
    const int cx = est.cx > 0 ? est.cx : pos.right - pos.left;
    const int cy = est.cy > 0 ? est.cy : pos.bottom - pos.top;
    const LONG left = m_rcItem.left + pos.left;
    const LONG top = m_rcItem.top + pos.top;
    child->SetPos(RECT{left, top, left + ClampWidth(child, cx), top + ClampHeight(child, cy)}, false);
}

void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    const RECT inner = GetInnerRect();
    for (CControlUI* child : m_items) {
        if (!child->IsVisible()) continue;
        if (child->IsFloat()) {
            SetFloatPos(child);
            continue;
        }
        const RECT pad = child->GetPadding();
        child->SetPos(RECT{inner.left + pad.left, inner.top + pad.top, inner.right - pad.right, inner.bottom - pad.bottom},
                      false);
    }
}

void CContainerUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    RECT rc;
    if (name && skinkit::SameName(name, L"inset")) {
        if (skinkit::ParseRect(value ? value : L"", rc)) SetInset(rc);
    } else if (name && skinkit::SameName(name, L"childpadding")) {
        SetChildPadding(skinkit::ParseLength(value ? value : L""));
    } else if (name && skinkit::SameName(name, L"vscrollbar")) {
        EnableScrollBar(skinkit::ParseBool(value ? value : L""), m_pHorizontalScrollBar != nullptr);
    } else if (name && skinkit::SameName(name, L"hscrollbar")) {
        EnableScrollBar(m_pVerticalScrollBar != nullptr, skinkit::ParseBool(value ? value : L""));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

CControlUI* CContainerUI::FindControlAt(POINT pt) {
    if (!IsVisible()) return nullptr;
    auto inside = [pt](const RECT& rc) {
        return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
    };
    if (!inside(m_rcItem)) return nullptr;
    for (CScrollBarUI* bar : {m_pVerticalScrollBar, m_pHorizontalScrollBar}) {
        if (bar && bar->IsMouseEnabled() && inside(bar->GetPos())) return bar;
    }
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (!(*it)->IsFloat()) continue;
        if (CControlUI* found = (*it)->FindControlAt(pt)) return found;
    }
    if (inside(GetInnerRect())) {
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
            if ((*it)->IsFloat()) continue;
            if (CControlUI* found = (*it)->FindControlAt(pt)) return found;
        }
    }
    return IsMouseEnabled() ? this : nullptr;
}

void CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    RECT rcOwn;
    if (!skinkit::Intersect(rcOwn, rcPaint, m_rcItem)) return;
    CControlUI::DoPaint(hDC, rcPaint);
    cairo_t* cr = platform::gdi::GetDCCairo(hDC);
    if (!cr) return;
    RECT rcInner;
    const bool innerVisible = skinkit::Intersect(rcInner, rcOwn, GetInnerRect());
    for (size_t i = 0; i < m_items.size(); ++i) {
        CControlUI* child = m_items[i];
        if (!child->IsVisible()) continue;
        // Floating children may cover the inset; flowing ones stay inside it.
        if (!child->IsFloat() && !innerVisible) continue;
        const RECT& clip = child->IsFloat() ? rcOwn : rcInner;
        RECT rcChild;
        if (!skinkit::Intersect(rcChild, clip, child->GetPos())) continue;
        cairo_save(cr);
        skinkit::ClipRect(cr, clip);
        child->DoPaint(hDC, clip);
        cairo_restore(cr);
    }
    for (CScrollBarUI* bar : {m_pVerticalScrollBar, m_pHorizontalScrollBar}) {
        if (bar && !skinkit::IsEmptyRect(bar->GetPos())) bar->DoPaint(hDC, rcOwn);
    }
}

} // namespace DuiLib
