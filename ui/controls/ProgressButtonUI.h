#pragma once
// A button that also shows progress: the part of it up to the value is covered in the progress
// colour (or the progress image) under its text, for actions that run a while (a download, an upgrade).
#include <skinkit/button.h>

class CProgressButtonUI : public DuiLib::CButtonUI {
public:
    static DuiLib::CControlUI* CreateControl();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintStatusImage(HDC hDC) override;

    int GetMinValue() const { return m_nMin; }
    int GetMaxValue() const { return m_nMax; }
    void SetMinValue(int value);
    void SetMaxValue(int value);
    int GetValue() const { return m_nValue; }
    // Limited to min…max; repaints when it changes.
    void SetValue(int value);
    DWORD GetProgressColor() const { return m_dwProgressColor; }
    void SetProgressColor(DWORD color);
    // The covered part, in window coordinates.
    RECT GetProgressRect() const;

private:
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nValue = 0;
    DWORD m_dwProgressColor = 0;
    DuiLib::CDuiString m_sProgressImage;
};
