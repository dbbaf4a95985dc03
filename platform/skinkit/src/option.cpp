#include "skinkit/option.h"

#include <algorithm>
#include <vector>

#include "attribute_values.h"
#include "skinkit/dispatch.h"
#include "skinkit/layouts.h"
#include "skinkit/paint_manager.h"

namespace DuiLib {

using skinkit::SameName;

COptionUI::~COptionUI() {
    LeaveGroup();
}

LPCTSTR COptionUI::GetClass() const {
    return L"OptionUI";
}

LPVOID COptionUI::GetInterface(LPCTSTR name) {
    if (name && SameName(name, L"Option")) return static_cast<COptionUI*>(this);
    return CButtonUI::GetInterface(name);
}

void COptionUI::SetManager(CPaintManagerUI* pm, CControlUI* parent, bool init) {
    if (pm != m_pGroupManager) LeaveGroup();
    CButtonUI::SetManager(pm, parent, init);
    if (pm) JoinGroup(pm);
}

void COptionUI::JoinGroup(CPaintManagerUI* pm) {
    if (m_pGroupManager || m_sGroupName.IsEmpty()) return;
    if (pm->AddOptionGroup(m_sGroupName, this)) m_pGroupManager = pm;
}

void COptionUI::LeaveGroup() {
    if (!m_pGroupManager) return;
    m_pGroupManager->RemoveOptionGroup(m_sGroupName, this);
    m_pGroupManager = nullptr;
}

void COptionUI::SetGroup(LPCTSTR group) {
    const CDuiString name(group ? group : L"");
    if (name == m_sGroupName) return;
    LeaveGroup();
    m_sGroupName = name;
    if (m_pManager) JoinGroup(m_pManager);
}

void COptionUI::Selected(bool bSelected, bool bTriggerEvent) {
    if (m_bSelected == bSelected) return;
    // Handlers below may remove this option; it stays valid memory until they have all returned.
    CDispatchScope scope;
    if (bSelected && m_pManager && !m_sGroupName.IsEmpty()) {
        // The losers first, each with its own notification; a handler may change the group meanwhile.
        if (const std::vector<CControlUI*>* group = m_pManager->GetOptionGroup(m_sGroupName)) {
            const std::vector<CControlUI*> members = *group;
            for (CControlUI* member : members) {
                auto* option = static_cast<COptionUI*>(member);
                if (option == this || !m_pManager) continue;
                const std::vector<CControlUI*>* now = m_pManager->GetOptionGroup(m_sGroupName);
                if (!now || std::find(now->begin(), now->end(), member) == now->end()) continue;
                option->Selected(false, bTriggerEvent);
            }
        }
        if (m_bSelected) return; // a loser's handler selected this option already
    }
    m_bSelected = bSelected;
    if (bSelected) m_uButtonState |= UISTATE_SELECTED;
    else m_uButtonState &= ~UISTATE_SELECTED;
    Invalidate();
    if (bSelected) SelectBoundTab(bTriggerEvent);
    if (bTriggerEvent && m_pManager)
        m_pManager->SendNotify(this, L"selectchanged", bSelected ? 1 : 0, 0);
}

void COptionUI::SelectBoundTab(bool bTriggerEvent) {
    if (!m_pManager || m_sBindTabLayoutName.IsEmpty() || m_iBindTabIndex < 0) return;
    auto* tab = dynamic_cast<CTabLayoutUI*>(m_pManager->FindControl(m_sBindTabLayoutName));
    if (tab) tab->SelectItem(m_iBindTabIndex, bTriggerEvent);
}

bool COptionUI::Activate() {
    CDispatchScope scope;
    if (!CButtonUI::Activate()) return false;
    if (!m_sGroupName.IsEmpty()) Selected(true);
    else Selected(!m_bSelected);
    return true;
}

void COptionUI::SetSelectedImage(LPCTSTR image) {
    m_sSelectedImage = image;
    Invalidate();
}

void COptionUI::SetSelectedHotImage(LPCTSTR image) {
    m_sSelectedHotImage = image;
    Invalidate();
}

DWORD COptionUI::GetSelectedTextColor() const {
    if (m_dwSelectedTextColor == 0 && m_pManager) return m_pManager->GetDefaultFontColor();
    return m_dwSelectedTextColor;
}

void COptionUI::SetSelectedTextColor(DWORD color) {
    m_dwSelectedTextColor = color;
    Invalidate();
}

void COptionUI::SetSelectedFont(int id) {
    m_iSelectedFont = id;
    Invalidate();
}

void COptionUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (!pstrName) return;
    const std::wstring_view name(pstrName);
    const std::wstring_view value(pstrValue ? pstrValue : L"");
    if (SameName(name, L"group")) SetGroup(pstrValue);
    else if (SameName(name, L"selected")) Selected(skinkit::ParseBool(value), false);
    else if (SameName(name, L"selectedimage")) SetSelectedImage(pstrValue);
    else if (SameName(name, L"selectedhotimage")) SetSelectedHotImage(pstrValue);
    else if (SameName(name, L"selectedtextcolor")) SetSelectedTextColor(skinkit::ParseColor(value));
    else if (SameName(name, L"selectedfont")) SetSelectedFont(skinkit::ParseInt(value));
    else if (SameName(name, L"bindtablayoutname")) SetBindTabLayoutName(pstrValue);
    else if (SameName(name, L"bindtabindex")) SetBindTabLayoutIndex(skinkit::ParseInt(value));
    else CButtonUI::SetAttribute(pstrName, pstrValue);
}

void COptionUI::PaintStatusImage(HDC hDC) {
    if (m_bSelected && IsEnabled()) {
        // The selected look replaces the button's; hot while selected has its own picture.
        if ((m_uButtonState & UISTATE_HOT) && !m_sSelectedHotImage.IsEmpty() && DrawImage(hDC, m_sSelectedHotImage))
            return;
        if (!m_sSelectedImage.IsEmpty() && DrawImage(hDC, m_sSelectedImage)) return;
    }
    CButtonUI::PaintStatusImage(hDC);
}

void COptionUI::PaintText(HDC hDC) {
    if (!m_bSelected || !IsEnabled()) {
        CButtonUI::PaintText(hDC);
        return;
    }
    const int font = m_iSelectedFont >= 0 ? m_iSelectedFont : m_iFont;
    DrawShownText(hDC, GetSelectedTextColor(), font);
}

LPCTSTR CCheckBoxUI::GetClass() const {
    return L"CheckBoxUI";
}

LPVOID CCheckBoxUI::GetInterface(LPCTSTR name) {
    if (name && SameName(name, L"CheckBox")) return static_cast<CCheckBoxUI*>(this);
    return COptionUI::GetInterface(name);
}

bool CCheckBoxUI::Activate() {
    CDispatchScope scope;
    if (!CButtonUI::Activate()) return false;
    Selected(!m_bSelected);
    return true;
}

} // namespace DuiLib
