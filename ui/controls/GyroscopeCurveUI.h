#pragma once
// The motion sensor's response: a Bézier curve on a grid bent by the movement response (100 is a
// straight line), lifted at its start by the dead-zone compensation, which also shows as a band.
#include <skinkit/control.h>

#include "controls/CurveGeometry.h"

class CGyroscopeCurveUI : public DuiLib::CControlUI {
public:
    CGyroscopeCurveUI();
    ~CGyroscopeCurveUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override { return 0; }
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void PaintForeImage(HDC hDC) override;

    void SetMoveResp(int value);
    void SetDeadZoneComp(int value);
    int GetMoveResp() const { return m_nMoveResp; }
    int GetDeadZoneComp() const { return m_nDeadZoneComp; }

    curve::Grid GridNow() const;

private:
    int m_nGridLength = 9;
    int m_nGridNumX = 30;
    int m_nGridNumY = 22;
    int m_nMoveResp = 0;
    int m_nDeadZoneComp = 0;
    DWORD m_dwAxisColor = 0xFFE3E3E3;
    DWORD m_dwGridColor = 0xFFDEDEDE;
    DWORD m_dwCurveColor = 0xFFFC5800;
    DWORD m_dwDeadZoneColor = 0xFFFC5800;
    POINT m_ptOrigin{0, 0};
};
