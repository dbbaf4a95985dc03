#pragma once
// A stick response curve on a percent grid: a polyline from the origin through two thumbs the user
// drags, A and B, to the far corner. Thumb positions reach the page as packed points: A in wParam,
// B in lParam.
#include <skinkit/control.h>

#include <utility>

#include "controls/CurveGeometry.h"

namespace Gdiplus {
class Graphics;
}

// One draggable point: where it is drawn, its percent values and the kit's captured bit.
struct CurveThumb {
    POINT pixel{0, 0};
    int nValueX = 0;
    int nValueY = 0;
    UINT state = 0;
};

class CJoystickCurveCustomUI : public DuiLib::CControlUI {
public:
    CJoystickCurveCustomUI();
    ~CJoystickCurveCustomUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void PaintForeImage(HDC hDC) override;

    // Thumb 0 is A, any other B. Stored as given, without clamping; bMsg sends "valuechanged".
    virtual void SetThumbValue(int nThumbType, int nValueX, int nValueY, bool bMsg);
    // (x, y) of A for 0, of B for 1, (0, 0) otherwise.
    std::pair<int, int> GetThumbValue(int nThumbType) const;

    // The grid as drawn now: its origin, and cells through the window's DPI scale.
    curve::Grid GridNow() const;
    int ThumbDiameter() const;

protected:
    // The limits of a dragged thumb's new values.
    virtual void ClampDrag(bool thumbA, int& x, int& y) const;
    // Everything the picture shows above the grid.
    virtual void PaintCurve(Gdiplus::Graphics& g, const curve::Grid& grid);
    // Axes 8 pixels beyond the grid, then the grid lines.
    void PaintAxesAndGrid(Gdiplus::Graphics& g, const curve::Grid& grid);
    void PaintThumbs(Gdiplus::Graphics& g);
    // The thumbs' pixel positions from their values.
    void PlaceThumbs();
    void Send(LPCTSTR type, bool async = false);
    float PenWidth(float width) const;
    bool SetColorAttribute(LPCTSTR name, LPCTSTR value);

    bool m_bSendMove = false;
    CurveThumb m_thumbA;
    CurveThumb m_thumbB;
    int m_nGridLength = 9;
    int m_nGridNumX = 30;
    int m_nGridNumY = 22;
    int m_nThumbDiameter = 10;
    DWORD m_dwAxisColor = 0xFFE3E3E3;
    DWORD m_dwGridColor = 0xFFDEDEDE;
    DWORD m_dwThumbColor = 0xFFFC5800;
    DWORD m_dwCurveColor = 0xFFFC5800;
    DWORD m_dwBaselineColor = 0xFFE3E3E3;
    POINT m_ptOrigin{0, 0};

private:
    bool OnThumb(const CurveThumb& thumb, POINT pt) const;
    void DragTo(CurveThumb& thumb, bool thumbA, POINT pt);
};
