#pragma once
// A label whose text is drawn turned by "angle" degrees (clockwise on the screen) around the
// control's centre; at a quarter turn the text runs along the control's height.
#include <skinkit/label.h>

class CRotateTextUI : public DuiLib::CLabelUI {
public:
    CRotateTextUI();
    static DuiLib::CControlUI* CreateControl();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintText(HDC hDC) override;

    float GetAngle() const { return m_fAngle; }
    void SetAngle(float degrees);
    // The box the text is laid out in before it is turned, centred on the origin: the control's own
    // size, with width and height exchanged when the turn is nearer a quarter than a half.
    RECT GetTextBox() const;

private:
    float m_fAngle = 90;
};
