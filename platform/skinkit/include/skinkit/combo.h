#pragma once
// A combo box: rows kept in an inner list (each row's parent's parent is the combo) that is neither
// laid out, painted nor hit in the combo's window; the selected row is shown in place, and a drop-down
// popup lists the rows while it is open.
#include "skinkit/list.h"

namespace DuiLib {

class CComboWnd;

class CComboUI : public CContainerUI, public IListOwnerUI {
public:
    CComboUI();
    ~CComboUI() override;
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override { return UIFLAG_TABSTOP; }

    // The rows (of the inner list).
    CControlUI* GetItemAt(int index) const override;
    int GetItemIndex(CControlUI* control) const override;
    int GetCount() const override;
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control) override;
    bool RemoveAt(int index) override;
    void RemoveAll() override;

    int GetCurSel() const { return m_iCurSel; }
    // An index at or above the count selects the last row, below 0 none. A change sends "itemselect"
    // (new index, previous index) before returning. True when a row is selected afterwards.
    bool SelectItem(int index, bool bTakeFocus = false);

    // Opens the drop-down: "predropdown", the popup, "dropdown"; pushed while it is open.
    bool Activate() override;
    bool IsDropDownOpen() const { return m_pWindow != nullptr; }
    // Closes an open drop-down (it goes at the next message dispatch).
    void CloseDropDown();
    UINT GetState() const { return m_uButtonState; }
    void SetState(UINT state);

    const TListInfoUI& GetListInfo() const override { return m_info; }
    bool IsSelectedItem(int index) const override { return index >= 0 && index == m_iCurSel; }
    int GetItemFont() const { return m_info.nFont; }
    UINT GetItemTextStyle() const { return m_info.uTextStyle; }
    RECT GetItemTextPadding() const { return m_info.rcTextPadding; }
    DWORD GetItemTextColor() const { return m_info.dwTextColor; }
    DWORD GetSelectedItemTextColor() const { return m_info.dwSelectedTextColor; }

    // "textpadding" (where the selected row is shown), "normalimage", "hotimage", "pushedimage",
    // "disabledimage", and the item attributes.
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void SetManager(CPaintManagerUI* pm, CControlUI* parent, bool init = true) override;
    // A press opens the drop-down; Up and Down select the neighbouring row; Enter or Space open it.
    void DoEvent(TEventUI& event) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

protected:
    bool IsFocusableClass() const override { return true; }

private:
    friend class CComboWnd;
    void OnDropDownClosed();

    CVerticalLayoutUI* m_pList;
    CComboWnd* m_pWindow = nullptr;
    int m_iCurSel = -1;
    UINT m_uButtonState = 0;
    TListInfoUI m_info;
    RECT m_rcTextPadding{0, 0, 0, 0};
    CDuiString m_sNormalImage;
    CDuiString m_sHotImage;
    CDuiString m_sPushedImage;
    CDuiString m_sDisabledImage;
};

} // namespace DuiLib
