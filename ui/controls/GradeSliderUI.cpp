#include "controls/GradeSliderUI.h"

#include <skinkit/image.h>
#include <skinkit/paint_manager.h>
#include <win32/input.h>
#include <win32/text.h>

#include <algorithm>

#include "controls/ControlText.h"
#include "controls/SliderMath.h"

using namespace DuiLib;

DuiLib::CControlUI* CGradeSliderUI::CreateControl() {
    return new CGradeSliderUI;
}

LPCTSTR CGradeSliderUI::GetClass() const {
    return L"GradeSliderUI";
}

LPVOID CGradeSliderUI::GetInterface(LPCTSTR name) {
    if (controls::SameName(name, L"GradeSlider")) return this;
    return CSliderUI::GetInterface(name);
}

void CGradeSliderUI::SetGradeNum(int count) {
    if (count <= 0) return;
    std::vector<int> grades;
    const int step = count > 1 ? (m_nMax - m_nMin) / (count - 1) : 0;
    for (int i = 0; i + 1 < count; ++i)
        grades.push_back(m_nMin + i * step);
    grades.push_back(m_nMax);
    m_grades = std::move(grades);
    m_nGradeNum = count;
    Invalidate();
}

void CGradeSliderUI::SetGrade(int index) {
    if (index < 0 || index >= static_cast<int>(m_grades.size())) return;
    m_nGrade = index;
    m_nValue = m_grades[index];
    Invalidate();
}

int CGradeSliderUI::GradeAt(int value) const {
    for (size_t i = 0; i < m_grades.size(); ++i)
        if (m_grades[i] >= value) return static_cast<int>(i);
    return m_nGrade;
}

int CGradeSliderUI::DragValue(POINT pt) const {
    // Without a grade table the ends are the range's own.
    const int first = m_grades.empty() ? m_nMin : m_grades.front();
    const int last = m_grades.empty() ? m_nMax : m_grades.back();
    if (m_bHorizontal) {
        const int tw = m_szThumb.cx;
        if (pt.x >= m_rcItem.right - tw / 2) return last;
        if (pt.x <= m_rcItem.left + tw / 2) return first;
        return controls::ValueAlong(m_nMin, m_nMax, pt.x - m_rcItem.left - tw / 2, GetWidth() - tw);
    }
    const int th = m_szThumb.cy;
    if (pt.y >= m_rcItem.bottom - th / 2) return first;
    if (pt.y <= m_rcItem.top + th / 2) return last;
    return controls::ValueAlong(m_nMin, m_nMax, m_rcItem.bottom - pt.y - th / 2, GetHeight() - th);
}

void CGradeSliderUI::DoEvent(DuiLib::TEventUI& event) {
    if (!IsMouseEnabled() && DuiLib::IsMouseEvent(event.Type)) {
        if (m_pParent)
            m_pParent->DoEvent(event);
        else
            CLabelUI::DoEvent(event);
        return;
    }
    const bool enabled = IsEnabled();
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        if (enabled && controls::PtIn(GetThumbRect(), event.ptMouse)) m_uButtonState |= UISTATE_CAPTURED;
        return;
    case UIEVENT_BUTTONUP:
    case UIEVENT_RBUTTONUP:
        if (!enabled) return;
        m_uButtonState &= ~UISTATE_CAPTURED;
        // Snapped up to the first grade at or above the value; with no grade the value stays.
        m_nGrade = GradeAt(m_nValue);
        if (m_nGrade >= 0 && m_nGrade < static_cast<int>(m_grades.size())) m_nValue = m_grades[m_nGrade];
        Invalidate();
        if (m_pManager) m_pManager->SendNotify(this, L"valuechanged", m_nGrade, 0);
        return;
    case UIEVENT_CONTEXTMENU:
        return;
    case UIEVENT_MOUSEMOVE: {
        if (m_uButtonState & UISTATE_CAPTURED) {
            m_nValue = DragValue(event.ptMouse);
            m_nGrade = GradeAt(m_nValue);
            if (m_bSendMove && m_pManager) m_pManager->SendNotify(this, L"movevaluechanged", m_nGrade, 0);
            Invalidate();
        }
        const bool hot = IsEnabled() && controls::PtIn(GetThumbRect(), event.ptMouse);
        m_uButtonState = hot ? (m_uButtonState | UISTATE_HOT) : (m_uButtonState & ~UISTATE_HOT);
        Invalidate();
        return;
    }
    case UIEVENT_SETCURSOR:
        if (enabled && controls::PtIn(GetThumbRect(), event.ptMouse)) {
            ::SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return;
        }
        break;
    case UIEVENT_MOUSELEAVE:
        if (enabled) {
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
        }
        return;
    default:
        break;
    }
    CControlUI::DoEvent(event);
}

void CGradeSliderUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (controls::SameName(name, L"gradenum"))
        SetGradeNum(controls::ParseInt(value));
    else if (controls::SameName(name, L"grade"))
        SetGrade(controls::ParseInt(value));
    else
        CSliderUI::SetAttribute(name, value);
}

void CGradeSliderUI::PaintForeImage(HDC hDC) {
    // Drawn from a repaired copy of the range; the stored values stay as they were set.
    const int min = m_nMin;
    const int max = m_nMax > m_nMin ? m_nMax : m_nMin + 1;
    const int value = std::clamp(m_nValue, min, max);
    const int width = GetWidth(), height = GetHeight();
    RECT part;
    if (m_bHorizontal) {
        part = RECT{0, 0, static_cast<int>(static_cast<float>((value - min) * 1LL * width) / (max - min)),
                    height};
    } else {
        part = RECT{0, static_cast<int>(static_cast<float>(height * 1LL * (max - value)) / (max - min)),
                    width, height};
    }
    const DuiLib::TDrawInfo* info =
        m_pManager && !m_sForeImage.IsEmpty() ? m_pManager->GetDrawInfo(m_sForeImage, L"") : nullptr;
    if (info) {
        const int scale = m_pManager->GetDpiScale();
        RECT dest{MulDiv(part.left, 100, scale), info->rcDest.top, 0, info->rcDest.bottom};
        dest.right = dest.left + MulDiv(part.right - part.left, 100, scale) - 1;
        m_sForeImageModify.Format(L"dest='%d,%d,%d,%d'", dest.left, dest.top, dest.right, dest.bottom);
        if (!m_bStretchForeImage) {
            DuiLib::CDuiString source;
            const RECT& s = info->rcSource;
            source.Format(L" source='%d,%d,%d,%d'", s.left, s.top, s.right, s.bottom);
            m_sForeImageModify += source;
        }
        DrawImage(hDC, m_sForeImage, m_sForeImageModify);
    }
    PaintThumb(hDC);
}
