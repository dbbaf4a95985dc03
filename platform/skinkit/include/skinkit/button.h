#pragma once
// A label that takes the focus, paints a picture and a text colour per state, and sends "click".
#include "skinkit/label.h"

namespace DuiLib {

class CButtonUI : public CLabelUI {
public:
    CButtonUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override;

    // UISTATE_* bits (hot, pushed, focused, disabled …).
    UINT GetState() const { return m_uButtonState; }
    void SetState(UINT state);
    // False when hidden or disabled; otherwise sends "click" (0, 0) at once and returns true.
    bool Activate() override;
    void SetEnabled(bool enabled = true) override;

    CDuiString GetNormalImage() const { return m_sNormalImage; }
    void SetNormalImage(LPCTSTR image);
    CDuiString GetHotImage() const { return m_sHotImage; }
    void SetHotImage(LPCTSTR image);
    CDuiString GetPushedImage() const { return m_sPushedImage; }
    void SetPushedImage(LPCTSTR image);
    CDuiString GetFocusedImage() const { return m_sFocusedImage; }
    void SetFocusedImage(LPCTSTR image);
    CDuiString GetDisabledImage() const { return m_sDisabledImage; }
    void SetDisabledImage(LPCTSTR image);
    DWORD GetHotTextColor() const { return m_dwHotTextColor; }
    void SetHotTextColor(DWORD color);
    DWORD GetPushedTextColor() const { return m_dwPushedTextColor; }
    void SetPushedTextColor(DWORD color);
    DWORD GetFocusedTextColor() const { return m_dwFocusedTextColor; }
    void SetFocusedTextColor(DWORD color);
    int GetHotFont() const { return m_iHotFont; }
    int GetPushedFont() const { return m_iPushedFont; }
    int GetFocusedFont() const { return m_iFocusedFont; }

    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    // Pressed while the left button is held inside, activated by a release inside or by Space or Enter
    // while focused; hot while the pointer is over it; the hand cursor.
    void DoEvent(TEventUI& event) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

protected:
    bool IsFocusableClass() const override { return true; }
    // The state that decides the picture, colour and font: disabled, pushed, hot, focused or normal.
    UINT EffectiveState() const;

    UINT m_uButtonState = 0;
    CDuiString m_sNormalImage;
    CDuiString m_sHotImage;
    CDuiString m_sPushedImage;
    CDuiString m_sFocusedImage;
    CDuiString m_sDisabledImage;
    DWORD m_dwHotTextColor = 0;
    DWORD m_dwPushedTextColor = 0;
    DWORD m_dwFocusedTextColor = 0;
    int m_iHotFont = -1;
    int m_iPushedFont = -1;
    int m_iFocusedFont = -1;
};

} // namespace DuiLib
