#include "controls/JoystickDeadzoneUI.h"

#include <gdiplus.h>

#include <algorithm>

using namespace DuiLib;

CJoystickDeadzoneUI::CJoystickDeadzoneUI() = default;
CJoystickDeadzoneUI::~CJoystickDeadzoneUI() = default;

LPCTSTR CJoystickDeadzoneUI::GetClass() const {
    return L"JoystickDeadzoneUI";
}

LPVOID CJoystickDeadzoneUI::GetInterface(LPCTSTR name) {
    if (curve::SameName(name, L"JoystickDeadzone")) return this;
    return CControlUI::GetInterface(name);
}

void CJoystickDeadzoneUI::SetValue(int value) {
    if (value == m_nValue || !Accepts(value)) return;
    m_nValue = value;
    Invalidate();
}

void CJoystickDeadzoneUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (curve::SameName(name, L"value"))
        SetValue(curve::ParseInt(value));
    else
        CDeadzoneDiscUI::SetAttribute(name, value);
}

void CJoystickDeadzoneUI::PaintZones(Gdiplus::Graphics& g) {
    const int r1 = InnerRadius(std::clamp(m_nValue, m_nMin, m_nMax));
    FillCircle(g, r1, m_dwDeadZoneColor);
    DrawCircle(g, r1, m_dwDeadZoneCircleColor, 2);
}
