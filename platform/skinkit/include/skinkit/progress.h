#pragma once
// A bar showing a value between a minimum and a maximum: the fore colour and fore image cover the part
// up to the value. Base of the slider and of the program's own range controls.
#include "skinkit/label.h"

namespace DuiLib {

class CProgressUI : public CLabelUI {
public:
    CProgressUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;

    bool IsHorizontal() const { return m_bHorizontal; }
    void SetHorizontal(bool horizontal = true);
    bool IsStretchForeImage() const { return m_bStretchForeImage; }
    void SetStretchForeImage(bool stretch = true);
    bool IsShowText() const { return m_bShowText; }
    void SetShowText(bool show = true);
    int GetMinValue() const { return m_nMin; }
    void SetMinValue(int value);
    int GetMaxValue() const { return m_nMax; }
    void SetMaxValue(int value);
    int GetValue() const { return m_nValue; }
    // A value outside min…max is ignored; repaints; sends nothing.
    virtual void SetValue(int value);
    DWORD GetForeColor() const { return m_dwForeColor; }
    void SetForeColor(DWORD color);

    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    // The fore colour over the value part.
    void PaintStatusImage(HDC hDC) override;
    // The fore image over the value part, through the fore-image modifier computed here.
    void PaintForeImage(HDC hDC) override;
    // The label's text, only with "showtext".
    void PaintText(HDC hDC) override;

protected:
    // The value part relative to the control's top-left, in window pixels.
    RECT ValueRect() const;

    bool m_bHorizontal = true;
    bool m_bStretchForeImage = true;
    bool m_bShowText = false;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nValue = 0;
    DWORD m_dwForeColor = 0;
    // Applied over the fore image when it is drawn ("dest='…'" and, unstretched, "source='…'").
    CDuiString m_sForeImageModify;
};

} // namespace DuiLib
