#pragma once
// Lists and their rows: a scrolling vertical list, text rows and container rows. Rows of a list or of
// a combo box take their text look from that owner.
#include "skinkit/layouts.h"

namespace DuiLib {

// How the rows of a list or combo box draw their text ("itemfont", "itemalign", "itemtextpadding",
// "itemtextcolor", "itemselectedtextcolor") and highlight ("itemhotbkcolor", "itemselectedbkcolor").
struct TListInfoUI {
    int nFont = -1;
    UINT uTextStyle = DT_VCENTER | DT_SINGLELINE;
    RECT rcTextPadding{0, 0, 0, 0};
    DWORD dwTextColor = 0;
    DWORD dwSelectedTextColor = 0;
    DWORD dwHotBkColor = 0xFFE5F3FF;
    DWORD dwSelectedBkColor = 0xFFCCE8FF;

    // True when `name` is one of the item attributes (then applied).
    bool SetAttribute(LPCTSTR name, LPCTSTR value);
};

// What a row asks of the list or combo box it belongs to.
class IListOwnerUI {
public:
    virtual ~IListOwnerUI() = default;
    virtual const TListInfoUI& GetListInfo() const = 0;
    virtual bool IsSelectedItem(int index) const = 0;
};

// The owner of a row: its parent (a list) or its parent's parent (a combo box); null when neither.
IListOwnerUI* FindListOwner(const CControlUI* item);

// Draws a row's shown text in its rectangle with its owner's item look.
void DrawListItemText(HDC hDC, CControlUI* item, bool selected);

constexpr int kDefaultListItemHeight = 24;

class CListUI : public CVerticalLayoutUI, public IListOwnerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

    const TListInfoUI& GetListInfo() const override { return m_info; }
    void SetListInfo(const TListInfoUI& info) { m_info = info; }
    bool IsSelectedItem(int) const override { return false; }
    int GetItemFont() const { return m_info.nFont; }
    DWORD GetItemTextColor() const { return m_info.dwTextColor; }
    DWORD GetSelectedItemTextColor() const { return m_info.dwSelectedTextColor; }

private:
    TListInfoUI m_info;
};

// A row showing its text with the owner's item look.
class CListLabelElementUI : public CControlUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    // Rows without a fixed height are kDefaultListItemHeight tall.
    SIZE EstimateSize(SIZE szAvailable) override;
    void PaintText(HDC hDC) override;
};

// A row holding controls, laid out horizontally.
class CListContainerElementUI : public CHorizontalLayoutUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    SIZE EstimateSize(SIZE szAvailable) override;
};

} // namespace DuiLib
