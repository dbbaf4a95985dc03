#pragma once
// A stick response curve on a percent grid: a polyline from the origin through two thumbs the user
// drags, A and B, to the far corner. Thumb positions reach the page as packed points: A in wParam,
// B in lParam.
#include <utility>

#include "controls/CurvePaint.h"

// One draggable point: where it is drawn, its percent values and the kit's captured bit.
struct CurveThumb {
    POINT pixel{0, 0};
    int nValueX = 0;
    int nValueY = 0;
    UINT state = 0;
};

class CJoystickCurveCustomUI : public CCurvePictureUI {
public:
    CJoystickCurveCustomUI();
    ~CJoystickCurveCustomUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

    // Thumb 0 is A, any other B. Stored as given, without clamping; bMsg sends "valuechanged".
    virtual void SetThumbValue(int nThumbType, int nValueX, int nValueY, bool bMsg);
    // (x, y) of A for 0, of B for 1, (0, 0) otherwise.
    std::pair<int, int> GetThumbValue(int nThumbType) const;

    int ThumbDiameter() const;

protected:
    // The limits of a dragged thumb's new values.
    virtual void ClampDrag(bool thumbA, int& x, int& y) const;
    void PaintCurve(Gdiplus::Graphics& g, const curve::Grid& grid) override;
    void PaintThumbs(Gdiplus::Graphics& g);
    // The thumbs' pixel positions from their values.
    void PlaceThumbs();
    void Send(LPCTSTR type, bool async = false);

    bool m_bSendMove = false;
    CurveThumb m_thumbA;
    CurveThumb m_thumbB;
    int m_nThumbDiameter = 10;
    DWORD m_dwThumbColor = 0xFFFC5800;
    DWORD m_dwBaselineColor = 0xFFE3E3E3;

private:
    bool OnThumb(const CurveThumb& thumb, POINT pt) const;
    void DragTo(CurveThumb& thumb, bool thumbA, POINT pt);

    // Pressed where both thumbs lie on one point: A moves only down and left of B, B only up and
    // right of A, so the first move picks the one that can follow it.
    bool m_bPickOnMove = false;
    POINT m_ptPress{};
};
