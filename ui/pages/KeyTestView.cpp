#include "pages/KeyTestView.h"

#include <string>

#include "controls/JoyKeyUI.h"
#include "pages/PageSupport.h"

void CKeyTestView::Attach(DuiLib::CPaintManagerUI* pm, const wchar_t* prefix) {
    m_pm = pm;
    const std::wstring lead = prefix;
    for (const stTestKey& key : kTestKeys)
        m_keys[key.bit] = pages::FindAs<CJoyKeyUI>(pm, (lead + key.name).c_str());
    m_leftStick = pages::FindAs<CJoyKeyUI>(pm, (lead + L"LeftStick").c_str());
    m_rightStick = pages::FindAs<CJoyKeyUI>(pm, (lead + L"RightStick").c_str());
}

void CKeyTestView::Show(const stKeyState& state) {
    for (const stTestKey& key : kTestKeys) {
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
