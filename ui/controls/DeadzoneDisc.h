#pragma once
// The stick dead-zone pictures' common part: a travel disc of radius R around the control's centre,
// the accepted range of a value (min..max), the dead-zone disc and the centre dot.
#include <skinkit/control.h>

#include "controls/CurveGeometry.h"

namespace Gdiplus {
class Graphics;
}

class CDeadzoneDiscUI : public DuiLib::CControlUI {
public:
    UINT GetControlFlags() const override { return 0; }
    // The centre follows the control's rectangle.
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    // The travel disc, the picture's zones, then the centre dot, anti-aliased.
    void PaintForeImage(HDC hDC) override;

    void SetMin(int value);
    void SetMax(int value);
    // Taken only when greater than 0.
    void SetCenterRadius(int value);
    // Taken only from 1 to half the larger of the fixed width and height.
    void SetCircleRadius(int value);
    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }
    int GetCircleRadius() const { return m_nCircleRadius; }
    POINT GetCenter() const { return m_ptCenter; }

protected:
    // The picture's own circles, drawn over the travel disc once the range is whole.
    virtual void PaintZones(Gdiplus::Graphics& g) = 0;
    // Whether a magnitude lies in min..max.
    bool Accepts(int magnitude) const { return magnitude >= m_nMin && magnitude <= m_nMax; }
    // An empty range cannot be divided by: max becomes min + 1.
    void RepairRange();
    // The inner radius of a magnitude, from 0 at min to R at max.
    int InnerRadius(int magnitude) const;
    float Scaled(float value) const;
    void FillCircle(Gdiplus::Graphics& g, int radius, DWORD colour);
    void DrawCircle(Gdiplus::Graphics& g, double radius, DWORD colour, float width);
    void PaintTravelDisc(Gdiplus::Graphics& g);
    void PaintCentreDot(Gdiplus::Graphics& g);
    bool SetColorAttribute(LPCTSTR name, LPCTSTR value);

    POINT m_ptCenter{0, 0};
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nCircleRadius = 100;
    int m_nCenterRadius = 2;
    DWORD m_dwCircleColor = 0xFFFFFFFF;
    DWORD m_dwCenterColor = 0xFF373737;
    DWORD m_dwDeadZoneColor = 0x88B6B6B6;
    DWORD m_dwDeadZoneCircleColor = 0x3CFC5800;
    DWORD m_dwCompensationColor = 0xFFFC5800;
};
