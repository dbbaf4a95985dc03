#pragma once
// A slider with two thumbs on one track choosing a range inside [min, max]: the thumbs always keep
// at least the minimum interval between them. "valuechanged" at every release over the enabled
// control, "movevaluechanged" while a thumb is dragged with "sendmove"; both with 0, 0.
#include <skinkit/progress.h>

class CBidSliderUI : public DuiLib::CProgressUI {
public:
    CBidSliderUI();
    static DuiLib::CControlUI* CreateControl();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetEnabled(bool enabled = true) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintForeImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

    void SetLeftValue(int value);
    int GetLeftValue() const { return m_nLeftValue; }
    void SetRightValue(int value);
    int GetRightValue() const { return m_nRightValue; }
    int GetMinimumInterval() const { return m_nMinInterval; }
    void SetMinimumInterval(int value);
    int GetMinCutoff() const { return m_nMinCutoff; }
    void SetMinCutoff(int value);
    void SetThumbSize(int width, int height) { m_szThumb = SIZE{width, height}; }
    void SetStep(int step) { m_nStep = step; }
    int GetStep() const { return m_nStep; }
    void SetSendMove(bool send) { m_bSendMove = send; }
    void SetThumbImage(LPCTSTR image);
    void SetThumbHotImage(LPCTSTR image);
    void SetThumbPushedImage(LPCTSTR image);

    UINT GetLeftThumbState() const { return m_uLeftState; }
    UINT GetRightThumbState() const { return m_uRightState; }
    DuiLib::CDuiString GetLeftText() const { return m_sLeftText; }
    DuiLib::CDuiString GetRightText() const { return m_sRightText; }
    RECT GetTrackRect() const { return m_rcTrack; }
    RECT GetLeftThumbRect() const { return ThumbRect(m_nLeftValue); }
    RECT GetRightThumbRect() const { return ThumbRect(m_nRightValue); }

private:
    RECT ThumbRect(int value) const;
    // max, or min + 1 when the layout gave no range.
    int RangeMax() const { return m_nMax > m_nMin ? m_nMax : m_nMin + 1; }
    void RefreshLeftText();
    void RefreshRightText();
    void RefreshText(DuiLib::CDuiString& text, int value);
    void DragLeft(POINT pt);
    void DragRight(POINT pt);
    void PaintThumb(HDC hDC, const RECT& thumb, UINT state);

    SIZE m_szThumb{10, 10};
    UINT m_uLeftState = 0;
    UINT m_uRightState = 0;
    int m_nStep = 1;
    int m_nLeftValue = 0;
    int m_nRightValue = 0;
    int m_nMinCutoff = 0;
    int m_nMinInterval = 1;
    DuiLib::CDuiString m_sThumbImage;
    DuiLib::CDuiString m_sThumbHotImage;
    DuiLib::CDuiString m_sThumbPushedImage;
    DuiLib::CDuiString m_sImageModify;
    bool m_bSendMove = false;
    DuiLib::CDuiString m_sLeftText;
    DuiLib::CDuiString m_sRightText;
    RECT m_rcTrack{0, 0, 0, 0};
    RECT m_rcLeftText{0, 0, 0, 0};
    RECT m_rcRightText{0, 0, 0, 0};
};
