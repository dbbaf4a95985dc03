#include "controls/JoystickCurveCustomUI.h"

#include <gdiplus.h>
#include <skinkit/paint_manager.h>
#include <win32/input.h>

#include <algorithm>

#include "controls/CurvePaint.h"

using namespace DuiLib;

CJoystickCurveCustomUI::CJoystickCurveCustomUI() = default;
CJoystickCurveCustomUI::~CJoystickCurveCustomUI() = default;

LPCTSTR CJoystickCurveCustomUI::GetClass() const {
    return L"JoystickCurveCustomUI";
}

LPVOID CJoystickCurveCustomUI::GetInterface(LPCTSTR name) {
    if (curve::SameName(name, L"JoystickCurveCustom")) return this;
    return CControlUI::GetInterface(name);
}

UINT CJoystickCurveCustomUI::GetControlFlags() const {
    return IsEnabled() ? UIFLAG_SETCURSOR : 0;
}

void CJoystickCurveCustomUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    const int d = ThumbDiameter();
    m_ptOrigin = POINT{m_rcItem.left + (d + 1) / 2, m_rcItem.bottom - (d + 2) / 2};
    PlaceThumbs();
}

int CJoystickCurveCustomUI::ThumbDiameter() const {
    return Scale(m_nThumbDiameter);
}

void CJoystickCurveCustomUI::PlaceThumbs() {
    const curve::Grid grid = GridNow();
    m_thumbA.pixel = curve::PercentToPixel(grid, m_thumbA.nValueX, m_thumbA.nValueY);
    m_thumbB.pixel = curve::PercentToPixel(grid, m_thumbB.nValueX, m_thumbB.nValueY);
}

void CJoystickCurveCustomUI::SetThumbValue(int nThumbType, int nValueX, int nValueY, bool bMsg) {
    CurveThumb& thumb = nThumbType == 0 ? m_thumbA : m_thumbB;
    thumb.nValueX = nValueX;
    thumb.nValueY = nValueY;
    PlaceThumbs();
    Invalidate();
    if (bMsg) Send(L"valuechanged");
}

std::pair<int, int> CJoystickCurveCustomUI::GetThumbValue(int nThumbType) const {
    if (nThumbType == 0) return {m_thumbA.nValueX, m_thumbA.nValueY};
    if (nThumbType == 1) return {m_thumbB.nValueX, m_thumbB.nValueY};
    return {0, 0};
}

void CJoystickCurveCustomUI::Send(LPCTSTR type, bool async) {
    if (m_pManager == nullptr) return;
    m_pManager->SendNotify(this, type, WPARAM(curve::PackPoint(m_thumbA.nValueX, m_thumbA.nValueY)),
                           curve::PackPoint(m_thumbB.nValueX, m_thumbB.nValueY), async);
}

void CJoystickCurveCustomUI::ClampDrag(bool thumbA, int& x, int& y) const {
    if (thumbA) {
        x = std::min(x, m_thumbB.nValueX);
        y = std::min(y, m_thumbB.nValueY);
    } else {
        x = std::max(x, m_thumbA.nValueX);
        y = std::max(y, m_thumbA.nValueY);
    }
    x = std::clamp(x, 0, 100);
    y = std::clamp(y, 0, 100);
}

bool CJoystickCurveCustomUI::OnThumb(const CurveThumb& thumb, POINT pt) const {
    return curve::PointIn(curve::ThumbRect(thumb.pixel, ThumbDiameter()), pt);
}

void CJoystickCurveCustomUI::DragTo(CurveThumb& thumb, bool thumbA, POINT pt) {
    auto [x, y] = curve::PixelToPercent(GridNow(), pt);
    ClampDrag(thumbA, x, y);
    SetThumbValue(thumbA ? 0 : 1, x, y, false);
}

void CJoystickCurveCustomUI::DoEvent(TEventUI& event) {
    if (!IsMouseEnabled() && IsMouseEvent(event.Type)) {
        if (m_pParent != nullptr)
            m_pParent->DoEvent(event);
        else
            CControlUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        if (!IsEnabled()) return;
        m_bPickOnMove = false;
        if (OnThumb(m_thumbA, event.ptMouse) && OnThumb(m_thumbB, event.ptMouse) &&
            GetThumbValue(0) == GetThumbValue(1)) {
            m_bPickOnMove = true;
            m_ptPress = event.ptMouse;
        } else if (OnThumb(m_thumbA, event.ptMouse)) // A wins where the thumbs overlap.
            m_thumbA.state |= UISTATE_CAPTURED;
        else if (OnThumb(m_thumbB, event.ptMouse))
            m_thumbB.state |= UISTATE_CAPTURED;
        return;
    case UIEVENT_BUTTONUP:
    case UIEVENT_RBUTTONUP:
        if (!IsEnabled()) break;
        m_thumbA.state &= ~UISTATE_CAPTURED;
        m_thumbB.state &= ~UISTATE_CAPTURED;
        m_bPickOnMove = false;
        Send(L"valuechanged");
        return;
    case UIEVENT_MOUSEMOVE: {
        if (!IsEnabled()) return;
        if (m_bPickOnMove && (event.ptMouse.x != m_ptPress.x || event.ptMouse.y != m_ptPress.y)) {
            m_bPickOnMove = false;
            // A wins unless the move points where A cannot follow at all.
            const bool upAndRight = event.ptMouse.x >= m_ptPress.x && event.ptMouse.y <= m_ptPress.y;
            (upAndRight ? m_thumbB : m_thumbA).state |= UISTATE_CAPTURED;
        }
        const bool dragging = ((m_thumbA.state | m_thumbB.state) & UISTATE_CAPTURED) != 0;
        if (m_thumbA.state & UISTATE_CAPTURED) DragTo(m_thumbA, true, event.ptMouse);
        if (m_thumbB.state & UISTATE_CAPTURED) DragTo(m_thumbB, false, event.ptMouse);
        // Moving over the picture without a thumb in hand changes nothing, so it reports nothing.
        if (dragging && m_bSendMove) Send(L"movevaluechanged");
        return;
    }
    case UIEVENT_SETCURSOR: {
        const bool hand =
            IsEnabled() && (OnThumb(m_thumbA, event.ptMouse) || OnThumb(m_thumbB, event.ptMouse));
        SetCursor(LoadCursorW(nullptr, hand ? IDC_HAND : IDC_ARROW));
        return;
    }
    case UIEVENT_MOUSELEAVE:
        return;
    default:
        break;
    }
    CControlUI::DoEvent(event);
}

void CJoystickCurveCustomUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    int x = 0, y = 0;
    if (curve::SameName(name, L"thumbdiameter"))
        m_nThumbDiameter = curve::ParseInt(value);
    else if (curve::SameName(name, L"thumbAcoordpos")) {
        if (curve::ParsePoint(value, x, y)) SetThumbValue(0, x, y, false);
    } else if (curve::SameName(name, L"thumbBcoordpos")) {
        if (curve::ParsePoint(value, x, y)) SetThumbValue(1, x, y, false);
    } else if (curve::SameName(name, L"sendmove"))
        m_bSendMove = curve::IsTrue(value);
    else if (curve::SameName(name, L"baselinecolor"))
        SetColour(m_dwBaselineColor, value);
    else if (curve::SameName(name, L"thumbcolor"))
        SetColour(m_dwThumbColor, value);
    else
        CCurvePictureUI::SetAttribute(name, value);
}

void CJoystickCurveCustomUI::PaintThumbs(Gdiplus::Graphics& g) {
    Gdiplus::SolidBrush brush(Gdiplus::Color(GetAdjustColor(m_dwThumbColor)));
    for (const CurveThumb* thumb : {&m_thumbA, &m_thumbB}) {
        const RECT rc = curve::ThumbRect(thumb->pixel, ThumbDiameter());
        g.FillEllipse(&brush, int(rc.left), int(rc.top), int(rc.right - rc.left), int(rc.bottom - rc.top));
    }
}

void CJoystickCurveCustomUI::PaintCurve(Gdiplus::Graphics& g, const curve::Grid& grid) {
    const POINT end{grid.Right(), grid.Top()};
    curve::DrawPolyline(g, {grid.origin, end}, GetAdjustColor(m_dwBaselineColor), PenWidth(2));
    PlaceThumbs();
    curve::DrawPolyline(g, {grid.origin, m_thumbA.pixel, m_thumbB.pixel, end}, GetAdjustColor(m_dwCurveColor),
                        PenWidth(2));
    PaintThumbs(g);
}
