#pragma once
// A preset response curve: a fixed reference polyline through A and B, and the actual curve through A
// and a floating point F that shares B's x and takes its y from the page.
#include <utility>

#include "controls/CurvePaint.h"

class CJoystickCurveSpecificUI : public CCurvePictureUI {
public:
    CJoystickCurveSpecificUI();
    ~CJoystickCurveSpecificUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

    // Type 0 sets A; any other sets B and F's x. No range check, no notification.
    void SetFixedPoint(int type, int x, int y);
    std::pair<int, int> GetFixedPointCoordPos(int type) const;
    // 0..100 only; sends "movevaluechanged" (A, F) even when the value is unchanged.
    void SetFloatPointValueY(int value);
    std::pair<int, int> GetFloatPoint() const { return {m_floatX, m_floatY}; }
    int GetFloatRangeY() const { return m_nFloatRange; }

protected:
    void PaintCurve(Gdiplus::Graphics& g, const curve::Grid& grid) override;

private:
    int m_fixedAX = 0, m_fixedAY = 0;
    int m_fixedBX = 0, m_fixedBY = 0;
    int m_floatX = 0, m_floatY = 0;
    int m_nFloatRange = 20;
    DWORD m_dwBaselineColor = 0xFFE3E3E3;
};
