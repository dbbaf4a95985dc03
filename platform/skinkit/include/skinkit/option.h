#pragma once
// Options (radio-style within a group) and check boxes: a button with a selected state.
#include "skinkit/button.h"

namespace DuiLib {

class COptionUI : public CButtonUI {
public:
    COptionUI() = default;
    ~COptionUI() override;
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;

    // Joins the group of the manager it is attached to, leaves it when detached.
    void SetManager(CPaintManagerUI* pm, CControlUI* parent, bool init = true) override;

    LPCTSTR GetGroup() const { return m_sGroupName.GetData(); }
    void SetGroup(LPCTSTR group);
    bool IsSelected() const { return m_bSelected; }
    // Only a change does anything. Selecting a grouped option first unselects the group's other
    // selected options (each notified with the same flag), then selects this one, shows its bound tab
    // page and sends "selectchanged" (wParam 1 selected, 0 unselected) when bTriggerEvent is set.
    virtual void Selected(bool bSelected, bool bTriggerEvent = true);
    // "click" first; then a grouped option is selected, an ungrouped one toggled, both with events.
    bool Activate() override;

    CDuiString GetSelectedImage() const { return m_sSelectedImage; }
    void SetSelectedImage(LPCTSTR image);
    CDuiString GetSelectedHotImage() const { return m_sSelectedHotImage; }
    void SetSelectedHotImage(LPCTSTR image);
    // "selectedtextcolor", or the window's default font colour when none was given.
    DWORD GetSelectedTextColor() const;
    void SetSelectedTextColor(DWORD color);
    int GetSelectedFont() const { return m_iSelectedFont; }
    void SetSelectedFont(int id);

    // The tab layout (by name) whose page `index` shows while this option is selected.
    CDuiString GetBindTabLayoutName() const { return m_sBindTabLayoutName; }
    void SetBindTabLayoutName(LPCTSTR name) { m_sBindTabLayoutName = name; }
    int GetBindTabLayoutIndex() const { return m_iBindTabIndex; }
    void SetBindTabLayoutIndex(int index) { m_iBindTabIndex = index; }

    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

protected:
    // Selects the bound tab page, if any, with the same event flag.
    void SelectBoundTab(bool bTriggerEvent);

    bool m_bSelected = false;
    CDuiString m_sGroupName;
    CPaintManagerUI* m_pGroupManager = nullptr; // the manager whose group holds this option
    CDuiString m_sSelectedImage;
    CDuiString m_sSelectedHotImage;
    DWORD m_dwSelectedTextColor = 0;
    int m_iSelectedFont = -1;
    CDuiString m_sBindTabLayoutName;
    int m_iBindTabIndex = -1;

private:
    void JoinGroup(CPaintManagerUI* pm);
    void LeaveGroup();
};

// An option that toggles on activation, normally without a group.
class CCheckBoxUI : public COptionUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    bool Activate() override;
};

} // namespace DuiLib
