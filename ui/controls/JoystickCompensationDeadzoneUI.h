#pragma once
// A stick's centre and outer settings as circles: a positive value is a dead zone, a negative one a
// compensation. The centre setting is an inner disc; the outer setting a ring inside the travel disc's
// edge (dead zone) or outside it (compensation).
#include "controls/DeadzoneDisc.h"

class CJoystickCompensationDeadzoneUI : public CDeadzoneDiscUI {
public:
    CJoystickCompensationDeadzoneUI();
    ~CJoystickCompensationDeadzoneUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

    // Ignored when equal to the current value or when the magnitude is outside min..max.
    void SetValue(int value);
    void SetValue2(int value);
    int GetValue() const { return m_nValue; }
    int GetValue2() const { return m_nValue2; }

protected:
    void PaintZones(Gdiplus::Graphics& g) override;

private:
    int m_nValue = 0;
    int m_nValue2 = 0;
};
