#include "skinkit/scrollbar.h"

#include <algorithm>

#include "attribute_values.h"
#include "skinkit/container.h"
#include "skinkit/paint_manager.h"
#include "skinkit/render.h"

namespace DuiLib {
namespace {

constexpr int kDefaultThickness = 12;
constexpr int kMinThumb = 10;

bool PtIn(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

} // namespace

CScrollBarUI::CScrollBarUI() {
    m_dwBackColor = 0xFFF0F0F0;
    SetFixedWidth(kDefaultThickness);
}

LPCTSTR CScrollBarUI::GetClass() const {
    return L"ScrollBarUI";
}

LPVOID CScrollBarUI::GetInterface(LPCTSTR name) {
    if (name && skinkit::SameName(name, L"ScrollBar")) return this;
    return CControlUI::GetInterface(name);
}

void CScrollBarUI::SetHorizontal(bool horizontal) {
    if (m_bHorizontal == horizontal) return;
    const int thickness = m_bHorizontal ? m_cxyFixed.cy : m_cxyFixed.cx;
    m_bHorizontal = horizontal;
    m_cxyFixed = horizontal ? SIZE{0, thickness} : SIZE{thickness, 0};
    NeedParentUpdate();
}

int CScrollBarUI::GetThickness() const {
    return m_bHorizontal ? GetFixedHeight() : GetFixedWidth();
}

void CScrollBarUI::SetScrollRange(int range) {
    m_nRange = std::max(range, 0);
    m_nScrollPos = std::clamp(m_nScrollPos, 0, m_nRange);
    Relayout();
}

void CScrollBarUI::SetScrollPos(int pos) {
    pos = std::clamp(pos, 0, m_nRange);
    if (pos == m_nScrollPos) return;
    m_nScrollPos = pos;
    Relayout();
}

void CScrollBarUI::SetLineSize(int size) {
    if (size > 0) m_nLineSize = size;
}

void CScrollBarUI::SetPageSize(int size) {
    m_nPageSize = std::max(size, 0);
    Relayout();
}

void CScrollBarUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    Relayout();
}

void CScrollBarUI::Relayout() {
    const RECT rc = m_rcItem;
    const int length = m_bHorizontal ? rc.right - rc.left : rc.bottom - rc.top;
    const int across = m_bHorizontal ? rc.bottom - rc.top : rc.right - rc.left;
    // Square arrow buttons at both ends, unless the bar is too short for them.
    const int button = length >= 3 * across ? across : 0;
    const int track = std::max(length - 2 * button, 0);
    const int content = m_nRange + m_nPageSize;
    int thumb = content > 0 ? static_cast<int>(static_cast<long long>(track) * m_nPageSize / content) : track;
    thumb = std::clamp(thumb, std::min(kMinThumb, track), track);
    const int travel = track - thumb;
    const int offset = m_nRange > 0 ? static_cast<int>(static_cast<long long>(travel) * m_nScrollPos / m_nRange) : 0;
    if (m_bHorizontal) {
        m_rcButton1 = RECT{rc.left, rc.top, rc.left + button, rc.bottom};
        m_rcButton2 = RECT{rc.right - button, rc.top, rc.right, rc.bottom};
        m_rcThumb = RECT{rc.left + button + offset, rc.top, rc.left + button + offset + thumb, rc.bottom};
    } else {
        m_rcButton1 = RECT{rc.left, rc.top, rc.right, rc.top + button};
        m_rcButton2 = RECT{rc.left, rc.bottom - button, rc.right, rc.bottom};
        m_rcThumb = RECT{rc.left, rc.top + button + offset, rc.right, rc.top + button + offset + thumb};
    }
    Invalidate();
}

void CScrollBarUI::ScrollOwnerTo(int pos) {
    if (!m_pOwner) {
        SetScrollPos(pos);
        return;
    }
    SIZE sz = m_pOwner->GetScrollPos();
    (m_bHorizontal ? sz.cx : sz.cy) = pos;
    m_pOwner->SetScrollPos(sz, true);
}

void CScrollBarUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring_view v = value ? value : L"";
    if (name && skinkit::SameName(name, L"hor")) SetHorizontal(skinkit::ParseBool(v));
    else if (name && skinkit::SameName(name, L"linesize")) SetLineSize(skinkit::ParseLength(v));
    else if (name && skinkit::SameName(name, L"thumbcolor")) m_dwThumbColor = skinkit::ParseColor(v);
    else if (name && skinkit::SameName(name, L"buttoncolor")) m_dwButtonColor = skinkit::ParseColor(v);
    else CControlUI::SetAttribute(name, value);
}

void CScrollBarUI::DoEvent(TEventUI& event) {
    const int along = m_bHorizontal ? event.ptMouse.x : event.ptMouse.y;
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK: {
        const int page = std::max(m_nPageSize, m_nLineSize);
        if (PtIn(m_rcButton1, event.ptMouse)) ScrollOwnerTo(m_nScrollPos - m_nLineSize);
        else if (PtIn(m_rcButton2, event.ptMouse)) ScrollOwnerTo(m_nScrollPos + m_nLineSize);
        else if (PtIn(m_rcThumb, event.ptMouse)) {
            m_bDragging = true;
            m_nDragStart = along;
            m_nDragStartPos = m_nScrollPos;
        } else {
            const int thumbStart = m_bHorizontal ? m_rcThumb.left : m_rcThumb.top;
            ScrollOwnerTo(m_nScrollPos + (along < thumbStart ? -page : page));
        }
        return;
    }
    case UIEVENT_MOUSEMOVE: {
        if (!m_bDragging) return;
        const int track = m_bHorizontal ? m_rcButton2.left - m_rcButton1.right : m_rcButton2.top - m_rcButton1.bottom;
        const int thumb = m_bHorizontal ? m_rcThumb.right - m_rcThumb.left : m_rcThumb.bottom - m_rcThumb.top;
        const int travel = track - thumb;
        if (travel <= 0) return;
        const long long moved = static_cast<long long>(along - m_nDragStart) * m_nRange / travel;
        ScrollOwnerTo(m_nDragStartPos + static_cast<int>(moved));
        return;
    }
    case UIEVENT_BUTTONUP:
        m_bDragging = false;
        return;
    case UIEVENT_SCROLLWHEEL:
        if (m_pOwner) m_pOwner->DoEvent(event);
        return;
    default:
        CControlUI::DoEvent(event);
        return;
    }
}

void CScrollBarUI::PaintStatusImage(HDC hDC) {
    if (m_nRange <= 0) return;
    if (m_rcButton1.right > m_rcButton1.left) {
        CRenderEngine::DrawColor(hDC, m_rcButton1, m_dwButtonColor);
        CRenderEngine::DrawColor(hDC, m_rcButton2, m_dwButtonColor);
    }
    CRenderEngine::DrawColor(hDC, m_rcThumb, m_dwThumbColor);
}

} // namespace DuiLib
