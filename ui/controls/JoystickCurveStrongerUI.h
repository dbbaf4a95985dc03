#pragma once
// The response curve with dead-zone bands along the grid's edges that the curve and its thumbs stay
// out of. Each thumb also keeps its place relative to the free area between the bands, so a changed
// band moves the thumbs with it.
#include "controls/JoystickCurveCustomUI.h"

class CJoystickCurveStrongerUI : public CJoystickCurveCustomUI {
public:
    CJoystickCurveStrongerUI();
    ~CJoystickCurveStrongerUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

    // As the plain curve, and the relative records then hold the absolute values.
    void SetThumbValue(int nThumbType, int nValueX, int nValueY, bool bMsg) override;
    // The relative records from the current thumbs and bands; repaints.
    void CalcValueOld();
    // The thumbs from the relative records and the bands; posts "movevaluechanged".
    void ReCalcThumbPostion();
    void SetTopLimitLine(int percent);
    void SetBottomLimitLine(int percent);
    // The pages set only the top and bottom bands; the side bands stay empty.
    void SetLeftLimitLine(int percent);
    void SetRightLimitLine(int percent);
    int GetTopLimitLine() const { return m_iTopLimitLine; }
    int GetBottomLimitLine() const { return m_iBottomLimitLine; }
    std::pair<int, int> GetRelativeValue(int nThumbType) const;

    // Raised by the pages while they fill the thumbs; painting never moves the thumbs either way.
    bool m_bFilling = false;

protected:
    void ClampDrag(bool thumbA, int& x, int& y) const override;
    void PaintCurve(Gdiplus::Graphics& g, const curve::Grid& grid) override;

private:
    int FreeX() const { return 100 - m_iLeftLimitLine - m_iRightLimitLine; }
    int FreeY() const { return 100 - m_iBottomLimitLine - m_iTopLimitLine; }

    CurveThumb m_thumbAOld;
    CurveThumb m_thumbBOld;
    int m_iLeftLimitLine = 0;
    int m_iRightLimitLine = 0;
    int m_iTopLimitLine = 0;
    int m_iBottomLimitLine = 0;
    DWORD m_dwLimitColorV = 0x88FC5800;
    DWORD m_dwLimitColorH = 0x88E3E3E3;
};
