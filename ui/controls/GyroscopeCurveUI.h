#pragma once
// The motion sensor's response: a Bézier curve on a grid bent by the movement response (100 is a
// straight line), lifted at its start by the dead-zone compensation, which also shows as a band.
#include "controls/CurvePaint.h"

class CGyroscopeCurveUI : public CCurvePictureUI {
public:
    CGyroscopeCurveUI();
    ~CGyroscopeCurveUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override { return 0; }
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

    void SetMoveResp(int value);
    void SetDeadZoneComp(int value);
    int GetMoveResp() const { return m_nMoveResp; }
    int GetDeadZoneComp() const { return m_nDeadZoneComp; }

protected:
    // The axes run along the control's edges over its whole size, not only the grid's.
    void PaintAxesAndGrid(Gdiplus::Graphics& g, const curve::Grid& grid) override;
    void PaintCurve(Gdiplus::Graphics& g, const curve::Grid& grid) override;

private:
    int m_nMoveResp = 0;
    int m_nDeadZoneComp = 0;
    DWORD m_dwDeadZoneColor = 0xFFFC5800;
};
