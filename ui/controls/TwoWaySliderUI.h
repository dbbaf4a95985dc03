#pragma once
// A slider with a signed value that is filled from 0 towards the value, either way. The thumb can only
// be slid inside the slidable range ("minslidvalue" … "maxslidvalue"), which may be narrower than the
// full range ("min" … "max").
#include <skinkit/slider.h>

class CTwoWaySliderUI : public DuiLib::CSliderUI {
public:
    static DuiLib::CControlUI* CreateControl();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintForeImage(HDC hDC) override;

    // Sets the value only when it lies in the slidable range and differs from the current one; the
    // kit's slider then takes it unless it is outside min…max or the thumb is being dragged. With
    // `notify`, "valuechanged" (0, 0) is sent when the value did change.
    void SetSlideValue(int value, bool notify);
    int GetMinSlidValue() const { return m_nMinSlid; }
    int GetMaxSlidValue() const { return m_nMaxSlid; }
    // Store the end and repaint; the current value is left as it is.
    void SetMinSlidValue(int value);
    void SetMaxSlidValue(int value);

private:
    int Slidable(int value) const;
    // The part between 0 and the value, relative to the control's top-left.
    RECT BandRect() const;

    int m_nMinSlid = -10000;
    int m_nMaxSlid = 10000;
};
