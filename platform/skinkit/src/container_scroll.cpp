// Scrolling of the flow layouts: the bars a container makes for itself and the offset they give the
// content.
#include "rect_util.h"
#include "skinkit/container.h"
#include "skinkit/dispatch.h"
#include "skinkit/paint_manager.h"
#include "skinkit/scrollbar.h"

namespace DuiLib {
namespace {

void DropBar(CScrollBarUI*& bar) {
    if (!bar) return;
    bar->SetManager(nullptr, nullptr, false);
    CDispatchScope::DeleteControl(bar);
    bar = nullptr;
}

CScrollBarUI* MakeBar(CContainerUI* owner, CPaintManagerUI* pm, bool horizontal) {
    auto* bar = new CScrollBarUI();
    bar->SetHorizontal(horizontal);
    bar->SetOwner(owner);
    bar->SetManager(pm, owner, true);
    return bar;
}

} // namespace

void CContainerUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal) {
    if (bEnableVertical && !m_pVerticalScrollBar) m_pVerticalScrollBar = MakeBar(this, m_pManager, false);
    else if (!bEnableVertical) DropBar(m_pVerticalScrollBar);
    if (bEnableHorizontal && !m_pHorizontalScrollBar) m_pHorizontalScrollBar = MakeBar(this, m_pManager, true);
    else if (!bEnableHorizontal) DropBar(m_pHorizontalScrollBar);
    NeedUpdate();
}

SIZE CContainerUI::GetScrollPos() const {
    return SIZE{m_pHorizontalScrollBar ? m_pHorizontalScrollBar->GetScrollPos() : 0,
                m_pVerticalScrollBar ? m_pVerticalScrollBar->GetScrollPos() : 0};
}

SIZE CContainerUI::GetScrollRange() const {
    return SIZE{m_pHorizontalScrollBar ? m_pHorizontalScrollBar->GetScrollRange() : 0,
                m_pVerticalScrollBar ? m_pVerticalScrollBar->GetScrollRange() : 0};
}

void CContainerUI::SetScrollPos(SIZE szPos, bool bMsg) {
    const SIZE old = GetScrollPos();
    if (m_pVerticalScrollBar) m_pVerticalScrollBar->SetScrollPos(szPos.cy);
    if (m_pHorizontalScrollBar) m_pHorizontalScrollBar->SetScrollPos(szPos.cx);
    const SIZE now = GetScrollPos();
    if (now.cx == old.cx && now.cy == old.cy) return;
    // Children move now, so their rectangles are the scrolled ones right after the call.
    if (!skinkit::IsEmptyRect(m_rcItem)) SetPos(m_rcItem, false);
    Invalidate();
    if (bMsg && m_pManager) {
        CScrollBarUI* bar = now.cy != old.cy ? m_pVerticalScrollBar : m_pHorizontalScrollBar;
        m_pManager->SendNotify(bar, L"scroll", now.cx, now.cy);
    }
}

void CContainerUI::ScrollLineUp() {
    if (!m_pVerticalScrollBar) return;
    const SIZE pos = GetScrollPos();
    SetScrollPos(SIZE{pos.cx, pos.cy - m_pVerticalScrollBar->GetLineSize()});
}

void CContainerUI::ScrollLineDown() {
    if (!m_pVerticalScrollBar) return;
    const SIZE pos = GetScrollPos();
    SetScrollPos(SIZE{pos.cx, pos.cy + m_pVerticalScrollBar->GetLineSize()});
}

void CContainerUI::ScrollPageUp() {
    if (!m_pVerticalScrollBar) return;
    const SIZE pos = GetScrollPos();
    SetScrollPos(SIZE{pos.cx, pos.cy - m_pVerticalScrollBar->GetPageSize()});
}

void CContainerUI::ScrollPageDown() {
    if (!m_pVerticalScrollBar) return;
    const SIZE pos = GetScrollPos();
    SetScrollPos(SIZE{pos.cx, pos.cy + m_pVerticalScrollBar->GetPageSize()});
}

void CContainerUI::ScrollToTop() {
    m_bScrollToEndPending = false;
    SetScrollPos(SIZE{GetScrollPos().cx, 0});
}

void CContainerUI::ScrollToEnd() {
    SetScrollPos(SIZE{GetScrollPos().cx, GetScrollRange().cy});
    // Rows added just before are laid out only at the next layout, which finishes the scroll.
    m_bScrollToEndPending = true;
    NeedUpdate();
}

RECT CContainerUI::ScrollViewRect(const RECT& inner, SIZE extent) const {
    const int width = inner.right - inner.left, height = inner.bottom - inner.top;
    const int vThick = m_pVerticalScrollBar ? m_pVerticalScrollBar->GetThickness() : 0;
    const int hThick = m_pHorizontalScrollBar ? m_pHorizontalScrollBar->GetThickness() : 0;
    bool needV = m_pVerticalScrollBar && extent.cy > height;
    const bool needH = m_pHorizontalScrollBar && extent.cx > width - (needV ? vThick : 0);
    if (!needV && needH) needV = m_pVerticalScrollBar && extent.cy > height - hThick;
    RECT view = inner;
    if (needV) view.right = std::max(view.left, view.right - vThick);
    if (needH) view.bottom = std::max(view.top, view.bottom - hThick);
    return view;
}

SIZE CContainerUI::UpdateScrollBars(SIZE extent, const RECT& inner) {
    const RECT view = ScrollViewRect(inner, extent);
    const int viewW = view.right - view.left, viewH = view.bottom - view.top;
    SIZE offset{0, 0};
    if (CScrollBarUI* bar = m_pVerticalScrollBar) {
        const int range = std::max(0, static_cast<int>(extent.cy) - viewH);
        bar->SetScrollRange(range);
        bar->SetPageSize(viewH);
        if (m_bScrollToEndPending) bar->SetScrollPos(range);
        offset.cy = bar->GetScrollPos();
        bar->SetPos(range > 0 ? RECT{view.right, inner.top, inner.right, view.bottom} : RECT{0, 0, 0, 0}, false);
    }
    if (CScrollBarUI* bar = m_pHorizontalScrollBar) {
        const int range = std::max(0, static_cast<int>(extent.cx) - viewW);
        bar->SetScrollRange(range);
        bar->SetPageSize(viewW);
        offset.cx = bar->GetScrollPos();
        bar->SetPos(range > 0 ? RECT{inner.left, view.bottom, view.right, inner.bottom} : RECT{0, 0, 0, 0}, false);
    }
    m_bScrollToEndPending = false;
    return offset;
}

void CContainerUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_SCROLLWHEEL && m_pVerticalScrollBar && m_pVerticalScrollBar->GetScrollRange() > 0) {
        if (GET_WHEEL_DELTA_WPARAM(event.wParam) > 0) ScrollLineUp();
        else ScrollLineDown();
        return;
    }
    CControlUI::DoEvent(event);
}

} // namespace DuiLib
