#include <algorithm>

#include "attribute_values.h"
#include "skinkit/layouts.h"
#include "skinkit/paint_manager.h"
#include "win32/errors.h"

namespace DuiLib {

LPCTSTR CTabLayoutUI::GetClass() const {
    return L"TabLayoutUI";
}

LPVOID CTabLayoutUI::GetInterface(LPCTSTR name) {
    if (name && skinkit::SameName(name, L"TabLayout")) return static_cast<CTabLayoutUI*>(this);
    return CContainerUI::GetInterface(name);
}

bool CTabLayoutUI::Add(CControlUI* control) {
    return AddAt(control, GetCount());
}

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
    if (!CContainerUI::AddAt(control, index)) return false;
    const int at = GetItemIndex(control);
    if (m_iCurSel >= at) ++m_iCurSel;
    // The first page shows unless "selectedid" named another one, which shows once it is added.
    if (m_iCurSel < 0 && at == m_iInitialSel) m_iCurSel = at;
    control->SetInternVisible(at == m_iCurSel);
    return true;
}

bool CTabLayoutUI::RemoveAt(int index) {
    if (!CContainerUI::RemoveAt(index)) return false;
    if (index < m_iCurSel) {
        --m_iCurSel;
    } else if (index == m_iCurSel) {
        // The page after the removed one (or the new last page) takes its place, without a notification.
        m_iCurSel = std::min(m_iCurSel, GetCount() - 1);
        ShowOnly(m_iCurSel);
    }
    return true;
}

void CTabLayoutUI::RemoveAll() {
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
}

bool CTabLayoutUI::SelectItem(int index, bool bTriggerEvent) {
    if (index < 0 || index >= GetCount()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (index == m_iCurSel) return true;
    const int previous = m_iCurSel;
    m_iCurSel = index;
    ShowOnly(index);
    NeedUpdate();
    if (bTriggerEvent && m_pManager)
        m_pManager->SendNotify(this, L"tabselect", static_cast<WPARAM>(index), previous);
    return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* page, bool bTriggerEvent) {
    return SelectItem(GetItemIndex(page), bTriggerEvent);
}

void CTabLayoutUI::ShowOnly(int index) {
    for (int i = 0; i < GetCount(); ++i) GetItemAt(i)->SetInternVisible(i == index);
}


void CTabLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (name && skinkit::SameName(name, L"selectedid")) {
        const int index = skinkit::ParseInt(value ? value : L"");
        if (index >= 0 && index < GetCount()) {
            SelectItem(index);
        } else if (m_iCurSel < 0) {
            m_iInitialSel = index;
        }
    } else {
        CContainerUI::SetAttribute(name, value);
    }
}

} // namespace DuiLib
