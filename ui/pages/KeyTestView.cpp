#include "pages/KeyTestView.h"

#include <string>

#include "controls/JoyKeyUI.h"
#include "pages/PageSupport.h"

// The device key bits, as the controller numbers them in its reports.
const stTestKey CKeyTestView::kKeys[] = {
    {0, L"A"},       {1, L"B"},      {3, L"X"},       {4, L"Y"},        {6, L"LB"},       {7, L"RB"},
    {8, L"LT"},      {9, L"RT"},     {10, L"View"},   {11, L"Menu"},    {12, L"Home"},    {13, L"L3"},
    {14, L"R3"},     {15, L"Share"}, {16, L"Up"},     {17, L"Down"},    {18, L"Left"},    {19, L"Right"},
    {23, L"M1"},     {24, L"M2"},    {25, L"M3"},     {26, L"M4"},
};
const int CKeyTestView::kKeyCount = int(std::size(kKeys));

void CKeyTestView::Attach(DuiLib::CPaintManagerUI* pm, const wchar_t* prefix) {
    m_pm = pm;
    const std::wstring lead = prefix;
    for (const stTestKey& key : kKeys) m_keys[key.bit] = pages::FindAs<CJoyKeyUI>(pm, (lead + key.name).c_str());
    m_leftStick = pages::FindAs<CJoyKeyUI>(pm, (lead + L"LeftStick").c_str());
    m_rightStick = pages::FindAs<CJoyKeyUI>(pm, (lead + L"RightStick").c_str());
}

void CKeyTestView::Show(const stKeyState& state) {
    for (const stTestKey& key : kKeys) {
        CJoyKeyUI* indicator = m_keys[key.bit];
        if (!indicator) continue;
        const bool down = (state.keys >> key.bit) & 1u;
        if (down || indicator->GetState() == CJoyKeyUI::StatePushed) {
            indicator->SetKeyPushed(down);
            indicator->Invalidate();
        }
    }
    if (m_leftStick) {
        m_leftStick->SetThumbPosition(state.lx, state.ly);
        m_leftStick->Invalidate();
    }
    if (m_rightStick) {
        m_rightStick->SetThumbPosition(state.rx, state.ry);
        m_rightStick->Invalidate();
    }
}

void CKeyTestView::Reset() {
    for (CJoyKeyUI* indicator : m_keys)
        if (indicator) {
            indicator->ResetKeyState();
            indicator->Invalidate();
        }
    for (CJoyKeyUI* stick : {m_leftStick, m_rightStick})
        if (stick) {
            stick->SetThumbPosition(0, 0);
            stick->Invalidate();
        }
}
