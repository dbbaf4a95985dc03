#pragma once
// A hue and saturation wheel: the angle around the centre is the hue, the distance from it the
// saturation, brightness full. A pick that starts inside the wheel ends at the release with
// "colorchanged" (wParam = the colour, ARGB).
#include <skinkit/control.h>

class CColorWheelUI : public DuiLib::CControlUI {
public:
    static DuiLib::CControlUI* CreateControl();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    // A wheel image named in the layout is measured once the control has a window to load it from.
    void SetManager(DuiLib::CPaintManagerUI* pm, DuiLib::CControlUI* parent, bool init = true) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintForeImage(HDC hDC) override;
    virtual void PaintSelector(HDC hDC);

    void SetCircleImage(LPCTSTR image);
    void SetSelectorColor(DWORD argb);
    DWORD GetSelectorColor() const { return m_dwSelectorColor; }
    // 0xFF000000 | red << 16 | green << 8 | blue of the chosen hue and saturation at full value.
    DWORD GetColor() const;
    int GetHue() const { return m_nHue; }
    int GetSaturation() const { return m_nSaturation; }
    SIZE GetWheelSize() const { return m_szWheel; }
    POINT GetSelectorPos() const { return m_ptSelector; }
    bool IsInCircle(POINT pt) const;
    RECT GetThumbRect() const;

private:
    void MeasureWheel();
    double Distance(POINT pt) const;
    int HueAt(POINT pt) const;

    UINT m_uButtonState = 0;
    int m_nHue = 0;
    int m_nSaturation = 0;
    int m_nValue = 100;
    SIZE m_szWheel{0, 0};
    SIZE m_szSelector{0, 0};
    POINT m_ptCentre{0, 0};
    POINT m_ptSelector{0, 0};
    DuiLib::CDuiString m_sCircleImage;
    DWORD m_dwSelectorColor = 0xFFFFFFFF;
};
