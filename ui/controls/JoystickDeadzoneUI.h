#pragma once
// A stick's plain dead zone: the travel disc with the dead-zone disc inside it.
#include "controls/DeadzoneDisc.h"

class CJoystickDeadzoneUI : public CDeadzoneDiscUI {
public:
    CJoystickDeadzoneUI();
    ~CJoystickDeadzoneUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

    // Stored when within min..max and different; repaints.
    void SetValue(int value);
    int GetValue() const { return m_nValue; }

protected:
    void PaintZones(Gdiplus::Graphics& g) override;

private:
    int m_nValue = 0;
};
