#include "controls/TriggerDeadzoneUI.h"

#include <gdiplus.h>

#include <algorithm>
#include <cwchar>

#include "controls/ControlText.h"

using namespace DuiLib;

namespace {

float ParseFloat(LPCTSTR value) {
    return value ? std::wcstof(value, nullptr) : 0.0f;
}

} // namespace

DuiLib::CControlUI* CTriggerDeadzoneUI::CreateControl() {
    return new CTriggerDeadzoneUI;
}

LPCTSTR CTriggerDeadzoneUI::GetClass() const {
    return L"TriggerDeadzoneUI";
}

LPVOID CTriggerDeadzoneUI::GetInterface(LPCTSTR name) {
    if (controls::SameName(name, L"TriggerDeadzone")) return this;
    return CControlUI::GetInterface(name);
}

float CTriggerDeadzoneUI::CalcActiveAngle(int type, int percent) const {
    const float turn = percent / 100.0f * m_fAngleRange;
    return type == 0 ? m_fStartAngle - turn : m_fStartAngle + turn;
}

void CTriggerDeadzoneUI::SetActiveStartAngle(float angle) {
    if (angle >= 0 && angle <= 360) m_fActiveStart = angle;
    Invalidate();
}

void CTriggerDeadzoneUI::SetActiveEndAngle(float angle) {
    if (angle >= 0 && angle <= 360) m_fActiveEnd = angle;
    Invalidate();
}

void CTriggerDeadzoneUI::SetTriggerType(int type) {
    if (type == m_nType) return;
    m_nType = type;
    Invalidate();
}

void CTriggerDeadzoneUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    using controls::SameName;
    if (SameName(name, L"ancstartangle")) {
        m_fStartAngle = ParseFloat(value);
        m_fActiveStart = m_fActiveEnd = m_fStartAngle;
        Invalidate();
    } else if (SameName(name, L"ancanglerange")) {
        m_fAngleRange = ParseFloat(value);
        Invalidate();
    } else if (SameName(name, L"triggertype")) {
        SetTriggerType(controls::ParseInt(value));
    } else if (SameName(name, L"arcwidth")) {
        m_nArcWidth = std::max(controls::ParseInt(value), 0);
        Invalidate();
    } else if (SameName(name, L"trackwidth")) {
        m_nTrackWidth = std::max(controls::ParseInt(value), 0);
        Invalidate();
    } else if (SameName(name, L"activecolor")) {
        m_dwActiveColor = controls::ParseColor(value);
        Invalidate();
    } else if (SameName(name, L"trackcolor")) {
        m_dwTrackColor = controls::ParseColor(value);
        Invalidate();
    } else if (SameName(name, L"deadzonecolor")) {
        m_dwDeadzoneColor = controls::ParseColor(value);
        Invalidate();
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

CTriggerDeadzoneUI::ArcBox CTriggerDeadzoneUI::Box() const {
    const float inset = std::max(m_nArcWidth, m_nTrackWidth) / 2.0f;
    const float size = std::max(std::min(GetWidth(), GetHeight()) - 2 * inset, 0.0f);
    return ArcBox{m_rcItem.left + (GetWidth() - size) / 2, m_rcItem.top + (GetHeight() - size) / 2, size};
}

void CTriggerDeadzoneUI::PaintForeImage(HDC hDC) {
    CControlUI::PaintForeImage(hDC);
    const ArcBox box = Box();
    if (box.size <= 0) return;
    Gdiplus::Graphics graphics(hDC);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    const float travel = m_nType == 0 ? -m_fAngleRange : m_fAngleRange;
    if (m_dwTrackColor != 0 && travel != 0) {
        Gdiplus::Pen track(Gdiplus::Color(m_dwTrackColor), static_cast<Gdiplus::REAL>(m_nTrackWidth));
        graphics.DrawArc(&track, box.x, box.y, box.size, box.size, m_fStartAngle, travel);
    }
    // The travel before the active part does nothing: the dead zone.
    const float dead = m_fActiveStart - m_fStartAngle;
    if (m_dwDeadzoneColor != 0 && dead != 0) {
        Gdiplus::SolidBrush wedge{Gdiplus::Color(m_dwDeadzoneColor)};
        graphics.FillPie(&wedge, box.x, box.y, box.size, box.size, m_fStartAngle, dead);
    }
    const float active = m_fActiveEnd - m_fActiveStart;
    if (m_dwActiveColor != 0 && active != 0) {
        Gdiplus::Pen arc(Gdiplus::Color(m_dwActiveColor), static_cast<Gdiplus::REAL>(m_nArcWidth));
        graphics.DrawArc(&arc, box.x, box.y, box.size, box.size, m_fActiveStart, active);
    }
}
