#pragma once
// Controls that size themselves to their content, for skins that write "auto" (−2) as a width or a
// height: two layouts that add up their children, and a text that measures itself.
#include <skinkit/label.h>
#include <skinkit/layouts.h>

// Adds the children's widths and takes the tallest child.
class CAutoSizeHorizontalLayoutUI : public DuiLib::CHorizontalLayoutUI {
public:
    static DuiLib::CControlUI* CreateControl();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    SIZE EstimateSize(SIZE szAvailable) override;
};

// Adds the children's heights and takes the widest child.
class CAutoSizeVerticalLayoutUI : public DuiLib::CVerticalLayoutUI {
public:
    static DuiLib::CControlUI* CreateControl();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    SIZE EstimateSize(SIZE szAvailable) override;
};

// Measures the text it shows and takes that, plus its text padding, as its fixed size; a text wider
// than the available width wraps to as many lines as it needs.
class CAutoSizeTextUI : public DuiLib::CTextUI {
public:
    static DuiLib::CControlUI* CreateControl();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    // A new text changes the size: the parent lays out again.
    void SetText(LPCTSTR text) override;
};
