#include "controls/MySliderUI.h"

#include <skinkit/paint_manager.h>

#include <algorithm>

#include "controls/ControlText.h"

using namespace DuiLib;

DuiLib::CControlUI* CMySliderUI::CreateControl() {
    return new CMySliderUI;
}

LPCTSTR CMySliderUI::GetClass() const {
    return L"MySliderUI";
}

LPVOID CMySliderUI::GetInterface(LPCTSTR name) {
    if (controls::SameName(name, L"MySlider")) return this;
    return CSliderUI::GetInterface(name);
}

void CMySliderUI::SetValue(int value, bool notify) {
    if (value == m_nValue) return;
    const int max = std::max(m_nMax, m_nMin);
    CSliderUI::SetValue(std::clamp(value, m_nMin, max));
    if (notify && m_pManager) m_pManager->SendNotify(this, L"valuechanged");
}
