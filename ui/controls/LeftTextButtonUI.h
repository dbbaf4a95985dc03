#pragma once
// A button whose text starts at its left edge (ellipsised when too long) and whose optional icon
// ("iconimage", "iconsize") stands at its right edge, vertically centred.
#include <skinkit/button.h>

class CLeftTextButtonUI : public DuiLib::CButtonUI {
public:
    CLeftTextButtonUI();
    static DuiLib::CControlUI* CreateControl();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintForeImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

    DuiLib::CDuiString GetIconImage() const { return m_sIconImage; }
    void SetIconImage(LPCTSTR image);
    SIZE GetIconSize() const { return m_szIcon; }
    // The icon's place, in window coordinates; empty without an icon size.
    RECT GetIconRect() const;

private:
    DuiLib::CDuiString m_sIconImage;
    SIZE m_szIcon{0, 0};
};
