#pragma once
// One key or stick of the controller as a vector shape for the key tests. A key's fill shows its test
// state: not pressed yet, pressed now, pressed and released. A stick draws its travel circle, a centre
// point and a dot that follows the stick.
#include <skinkit/control.h>

namespace Gdiplus {
class Graphics;
class GraphicsPath;
} // namespace Gdiplus

enum JoyKeyType {
    JoyKey_Home = 0,
    JoyKey_Select,
    JoyKey_Start,
    JoyKey_Capture,
    JoyKey_None,
    JoyKey_ABXY,
    JoyKey_DpadUp,
    JoyKey_DpadDown,
    JoyKey_DpadLeft,
    JoyKey_DpadRight,
    JoyKey_DummyCircle,
    JoyKey_Thumb,
    JoyKey_Fn,
    JoyKey_FnTriangle,
    JoyKey_L1,
    JoyKey_R1,
    JoyKey_L2,
    JoyKey_R2,
    JoyKey_L3,
    JoyKey_R3,
    JoyKey_M1,
    JoyKey_M2,
    JoyKey_M3,
    JoyKey_M4,
    JoyKey_Turbo,
    JoyKey_Keymap,
    JoyKey_Macromap,
    JoyKey_Config,
};

class CJoyKeyUI : public DuiLib::CControlUI {
public:
    enum State { StateNormal = 0, StatePushed = 1, StateTested = 2 };

    CJoyKeyUI();
    ~CJoyKeyUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void SetEnabled(bool enabled = true) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintStatusImage(HDC hDC) override;

    // Pressed: state pushed, and the key counts as tested; released: tested if it was pressed, else normal.
    void SetKeyPushed(bool pushed);
    // The stick's deflection, -32767..32767 on both axes, y up.
    void SetThumbPosition(short x, short y);
    // Forgets the test; the key shows its normal state again. The caller repaints.
    void ResetKeyState();

    int GetKeyType() const { return m_nKeyType; }
    int GetState() const { return m_nState; }
    bool IsTested() const { return m_bTested != 0; }
    // The fill of the current state.
    DWORD GetFillColor() const;
    // Top left corner of the stick dot's square, window pixels.
    POINT GetDotPosition() const;
    int GetPointRadius() const;

private:
    void PaintThumb(Gdiplus::Graphics& g);
    void PaintCircleKey(Gdiplus::Graphics& g);
    // The outline of the filled shapes; false for the types drawn another way.
    bool BuildOutline(Gdiplus::GraphicsPath& path, bool& roundJoins) const;

    int m_nKeyType = JoyKey_None;
    int m_nState = StateNormal;
    int m_bTested = 0;
    short m_thumbX = 0;
    short m_thumbY = 0;
    bool m_bHaveCenterPoint = true;
    bool m_bHaveCircle = true;
    int m_nPointRadius = 6;
    DWORD m_dwThumbCircleColor = 0xFF808080;
    DWORD m_dwThumbCenterColor = 0xFF707070;
    DWORD m_dwThumbStaticColor = 0xFF707070;
    DWORD m_dwThumbMoveColor = 0xFFFC5800;
    DWORD m_dwNormalColor = 0xFF707070;
    DWORD m_dwPushingColor = 0xFFFC5800;
    DWORD m_dwTestOKColor = 0xFF282828;
    DWORD m_dwBorderColor = 0xFF808080;
    DWORD m_dwBorderCircleColor = 0xFF808080;
};
