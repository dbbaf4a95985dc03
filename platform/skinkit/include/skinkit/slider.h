#pragma once
// A progress bar with a thumb the pointer drags: the value follows the pointer while the thumb is
// captured, "movevaluechanged" on each move with "sendmove", "valuechanged" on release and on a wheel step.
#include "skinkit/progress.h"

namespace DuiLib {

class CSliderUI : public CProgressUI {
public:
    CSliderUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override;
    void SetEnabled(bool enabled = true) override;

    int GetStep() const { return m_nStep; }
    void SetStep(int step);
    bool IsSendMove() const { return m_bSendMove; }
    void SetSendMove(bool send = true) { m_bSendMove = send; }
    // Unscaled thumb size; drawn through the DPI scale.
    SIZE GetThumbSize() const { return m_szThumb; }
    void SetThumbSize(SIZE size);
    // The thumb at the current value, in window coordinates.
    RECT GetThumbRect() const;
    CDuiString GetThumbImage() const { return m_sThumbImage; }
    void SetThumbImage(LPCTSTR image);
    CDuiString GetThumbHotImage() const { return m_sThumbHotImage; }
    void SetThumbHotImage(LPCTSTR image);
    CDuiString GetThumbPushedImage() const { return m_sThumbPushedImage; }
    void SetThumbPushedImage(LPCTSTR image);
    // UISTATE_HOT and UISTATE_CAPTURED of the thumb.
    UINT GetThumbState() const { return m_uButtonState; }

    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void DoEvent(TEventUI& event) override;
    // The progress fore image, then the thumb.
    void PaintForeImage(HDC hDC) override;

protected:
    bool IsFocusableClass() const override { return true; }
    // The value the pointer stands for, limited to min…max.
    int ValueAt(POINT pt) const;
    // The thumb's picture for its state (pushed, hot, normal) at the thumb rectangle.
    void PaintThumb(HDC hDC);

    int m_nStep = 1;
    bool m_bSendMove = false;
    SIZE m_szThumb{10, 10};
    UINT m_uButtonState = 0;
    CDuiString m_sThumbImage;
    CDuiString m_sThumbHotImage;
    CDuiString m_sThumbPushedImage;
};

} // namespace DuiLib
