#pragma once
// The flow layouts: children stacked vertically or horizontally, a grid of tiles, pages of a tab.
#include "skinkit/container.h"

namespace DuiLib {

// Children from the top: fixed (or estimated) heights within their limits, the rest shared equally
// by the children without a height; widths fixed or the full inner width less padding.
class CVerticalLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
};

// The vertical layout with the axes exchanged.
class CHorizontalLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
};

// Rows of "columns" cells, or of as many "itemsize" cells as fit; rows as tall as their tallest item
// (or the item size).
class CTileLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

    int GetColumns() const { return m_nColumns; }
    void SetColumns(int columns);
    SIZE GetItemSize() const { return m_szItem; }
    void SetItemSize(SIZE size);

private:
    int m_nColumns = 1;
    SIZE m_szItem{0, 0};
};

// Pages in one place: each gets the full inner rectangle, only the selected one is visible.
class CTabLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;

    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool RemoveAt(int index) override;
    void RemoveAll() override;
    // Shows page `index` and hides the others; on a change sends "tabselect" (new, previous) at once
    // unless told not to. An index outside the pages changes nothing and answers false; the shown one
    // answers true and sends nothing.
    bool SelectItem(int index, bool bTriggerEvent = true);
    bool SelectItem(CControlUI* page, bool bTriggerEvent = true);
    int GetCurSel() const { return m_iCurSel; }

    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

private:
    void ShowOnly(int index);

    int m_iCurSel = -1;
    int m_iInitialSel = 0; // "selectedid" given before the pages were added
};

} // namespace DuiLib
