#include "controls/JoystickCompensationDeadzoneUI.h"

#include <gdiplus.h>

#include <algorithm>
#include <cstdlib>

using namespace DuiLib;

CJoystickCompensationDeadzoneUI::CJoystickCompensationDeadzoneUI() = default;
CJoystickCompensationDeadzoneUI::~CJoystickCompensationDeadzoneUI() = default;

LPCTSTR CJoystickCompensationDeadzoneUI::GetClass() const {
    return L"JoystickCompensationDeadzoneUI";
}

LPVOID CJoystickCompensationDeadzoneUI::GetInterface(LPCTSTR name) {
    if (curve::SameName(name, L"JoystickCompensationDeadzone")) return this;
    return CControlUI::GetInterface(name);
}

void CJoystickCompensationDeadzoneUI::SetValue(int value) {
    if (value == m_nValue || !Accepts(std::abs(value))) return;
    m_nValue = value;
    Invalidate();
}

void CJoystickCompensationDeadzoneUI::SetValue2(int value) {
    if (value == m_nValue2 || !Accepts(std::abs(value))) return;
    m_nValue2 = value;
    Invalidate();
}

void CJoystickCompensationDeadzoneUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (curve::SameName(name, L"value"))
        SetValue(curve::ParseInt(value));
    else if (curve::SameName(name, L"value2"))
        SetValue2(curve::ParseInt(value));
    else
        CDeadzoneDiscUI::SetAttribute(name, value);
}

void CJoystickCompensationDeadzoneUI::PaintZones(Gdiplus::Graphics& g) {
    const int magnitude = std::clamp(std::abs(m_nValue), m_nMin, m_nMax);
    m_nValue = m_nValue >= 0 ? magnitude : -magnitude;
    const int r1 = InnerRadius(magnitude);
    FillCircle(g, r1, m_nValue >= 0 ? m_dwDeadZoneColor : m_dwCompensationColor);
    DrawCircle(g, r1, m_dwDeadZoneCircleColor, 2);

    const int R = m_nCircleRadius;
    if (m_nValue2 < 0) {
        const double width = std::abs(m_nValue2) / 5.0;
        DrawCircle(g, int(R + width / 2), m_dwCompensationColor, float(width));
    } else {
        const int width = int(float(m_nValue2 * R) / float(m_nMax - m_nMin));
        DrawCircle(g, int(R - width / 2.0), m_dwDeadZoneColor, float(width));
    }
}
