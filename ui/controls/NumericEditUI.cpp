#include "controls/NumericEditUI.h"

#include <skinkit/paint_manager.h>
#include <win32/input.h>

#include <algorithm>

#include "controls/ControlText.h"

using namespace DuiLib;

DuiLib::CControlUI* CNumericEditUI::CreateControl() {
    return new CNumericEditUI;
}

LPCTSTR CNumericEditUI::GetClass() const {
    return L"NumericEditUI";
}

LPVOID CNumericEditUI::GetInterface(LPCTSTR name) {
    if (controls::SameName(name, L"NumericEdit")) return this;
    return CEditUI::GetInterface(name);
}

void CNumericEditUI::DoEvent(DuiLib::TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_CHAR: {
        const TCHAR ch = event.chKey;
        if (ch < 0x20 || ch == 0x7F) break; // control characters belong to their keys
        const bool digit = ch >= L'0' && ch <= L'9';
        // A minus sign only in front, and only once.
        const int start = std::min(m_iCaret, m_iAnchor);
        const bool sign =
            ch == L'-' && start == 0 &&
            (m_sText.IsEmpty() || m_sText.GetAt(0) != L'-' || std::max(m_iCaret, m_iAnchor) > 0);
        if (!digit && !sign) return;
        break;
    }
    case UIEVENT_KEYDOWN:
        if (event.chKey == VK_RETURN) {
            if (m_pManager) m_pManager->SendNotify(this, L"edit_value_save");
            return;
        }
        break;
    case UIEVENT_KILLFOCUS:
        CEditUI::DoEvent(event);
        if (m_pManager) m_pManager->SendNotify(this, L"edit_value_save");
        return;
    default:
        break;
    }
    CEditUI::DoEvent(event);
}
