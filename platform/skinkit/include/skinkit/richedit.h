#pragma once
// A multi-line, word-wrapped text view with a vertical scroll bar that shows while the text does not
// fit. Plain text by default; in rich mode the text is the kit's markup (as a label's "showhtml").
// The user reads it; the program sets its text.
#include "skinkit/container.h"

namespace DuiLib {

class CRichEditUI : public CContainerUI {
public:
    CRichEditUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;

    void SetText(LPCTSTR text) override;
    bool IsRich() const { return m_bRich; }
    void SetRich(bool rich = true);
    DWORD GetTextColor() const { return m_dwTextColor; }
    void SetTextColor(DWORD color);
    int GetFont() const { return m_iFont; }
    void SetFont(int id);
    RECT GetTextPadding() const;
    void SetTextPadding(RECT rc);
    // Height of the wrapped text at the last layout, and the rectangle it is shown in.
    int GetTextHeight() const { return m_nTextHeight; }
    RECT GetTextViewRect() const { return m_rcView; }

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintText(HDC hDC) override;

protected:
    bool IsFocusableClass() const override { return true; }
    // Height of the text wrapped to `width`.
    int MeasureHeight(int width);
    UINT TextStyle(bool measure) const;

    bool m_bRich = false;
    DWORD m_dwTextColor = 0;
    int m_iFont = -1;
    RECT m_rcTextPadding{0, 0, 0, 0};
    int m_nTextHeight = 0;
    RECT m_rcView{0, 0, 0, 0};
    int m_nScrollY = 0;
};

} // namespace DuiLib
