#pragma once
// The trigger's travel drawn as an arc around the control's centre: the whole travel as a track from
// "ancstartangle" over "ancanglerange" degrees, the part before the active start as a dead-zone wedge
// and the active part as a thicker arc. The left trigger ("triggertype" 0) runs counter-clockwise from
// the start angle, any other type clockwise. Angles are degrees clockwise from the right-hand
// horizontal, as the drawing layer takes them.
#include <skinkit/control.h>

class CTriggerDeadzoneUI : public DuiLib::CControlUI {
public:
    static DuiLib::CControlUI* CreateControl();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintForeImage(HDC hDC) override;

    // start angle − percent / 100 × range for type 0, + for any other type.
    float CalcActiveAngle(int type, int percent) const;
    // Store the angle when it lies within 0…360; repaint in any case.
    void SetActiveStartAngle(float angle);
    void SetActiveEndAngle(float angle);
    float GetActiveStartAngle() const { return m_fActiveStart; }
    float GetActiveEndAngle() const { return m_fActiveEnd; }
    // The active arc's ends at a percentage of the travel, for this control's trigger type.
    void SetActiveStartValue(int percent) { SetActiveStartAngle(CalcActiveAngle(m_nType, percent)); }
    void SetActiveEndValue(int percent) { SetActiveEndAngle(CalcActiveAngle(m_nType, percent)); }

    int GetTriggerType() const { return m_nType; }
    void SetTriggerType(int type);
    float GetStartAngle() const { return m_fStartAngle; }
    float GetAngleRange() const { return m_fAngleRange; }

private:
    // The circle the arcs follow: centred in the control, inside it by half the widest pen.
    struct ArcBox {
        float x, y, size;
    };
    ArcBox Box() const;

    int m_nType = 0;
    float m_fStartAngle = 0;
    float m_fAngleRange = 0;
    float m_fActiveStart = 0;
    float m_fActiveEnd = 0;
    int m_nArcWidth = 6;
    int m_nTrackWidth = 2;
    DWORD m_dwActiveColor = 0xFF3B8BEA;
    DWORD m_dwTrackColor = 0xFFB0B6BE;
    DWORD m_dwDeadzoneColor = 0x66E04F4F;
};
