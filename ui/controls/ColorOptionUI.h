#pragma once
// A selectable colour swatch: a rounded patch in its background colour, a border in a darker shade of
// it and a tick in the complementary colour.
#include <skinkit/option.h>

class CColorOptionUI : public DuiLib::COptionUI {
public:
    static DuiLib::CControlUI* CreateControl();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void PaintBkColor(HDC hDC) override;
    void PaintText(HDC hDC) override;
    void PaintBorder(HDC hDC) override;

    // The colour the tick is drawn in: the swatch's complement, a tenth darker.
    DWORD GetTickColor() const;
    // The border colour of the last border painted.
    DWORD GetComputedBorderColor() const { return m_dwBorderColor2; }

private:
    DWORD m_dwBorderColor2 = 0;
    RECT m_rcPaint{0, 0, 0, 0};
};
