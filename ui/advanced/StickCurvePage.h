#pragma once
// The stick curve pages: one implementation for a stick side (0 left, 1 right) and a curve slot
// (0 Default, 1 Curve1, 2 Curve2). A page edits exactly joystick[side].curve[slot] of the profile:
// centre dead zone and margin with their sliders, the curve's two points, the stabilisation factor,
// the centre offsets and the four directional triggers with their thresholds and key bindings.
// Each page acts only on the controls carrying its own suffix; six named classes fix the parameters.
#include <skinkit/notify_pump.h>

#include <array>
#include <string>

#include "advanced/AdvancedPage.h"

class CStickCurvePage : public CAdvancedPage {
public:
    // The directions in the order every step visits them.
    static constexpr std::array<const wchar_t*, 4> kDirections = {L"Up", L"Down", L"Left", L"Right"};
    static constexpr UINT_PTR kCaptureTimeoutTimer = 40001;
    static constexpr UINT_PTR kCaptureEndTimer = 40002;
    static constexpr DWORD kCaptureTimeoutMs = 2000;

    CStickCurvePage(int side, int slot);

    int Side() const { return m_side; }
    int Slot() const { return m_slot; }
    // The page's own name of a control, from its base name: "twowayslider_rocker_center" gives
    // "twowayslider_rocker_center_left_Curve1" on the left stick's Curve1 page.
    struct stNames {
        std::wstring centerSlider, marginSlider, centerEdit, marginEdit, centerSave, marginSave;
        std::wstring centerAdd, centerSubtract, marginAdd, marginSubtract, curve, stabilization, offsetX, offsetY;
        std::wstring label;
        std::array<std::wstring, 4> percentButton, percentEdit, captureBox, keyButton;
    };
    const stNames& Names() const { return m_names; }

    void InitWindow() override;
    void OnWindowInitialized(DuiLib::TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    // Shows the page's slot of a profile; nothing for null.
    void FillControls(const stProfile* profile);
    // The page's tab is the one shown: the stick tab on the side, the side's tab on the slot.
    bool IsCurrentPage();
    // "(Ax,Ay)-(Bx,By)" on the label the curve control's user data names; x low, y high 16 bits.
    void ShowCurvePoints(DuiLib::CControlUI* curve, uint32_t a, uint32_t b);

protected:
    // ---- notifications
    void OnNothing(DuiLib::TNotifyUI& msg) {}
    void OnClick(DuiLib::TNotifyUI& msg);
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnSetFocus(DuiLib::TNotifyUI& msg);
    void OnItemSelect(DuiLib::TNotifyUI& msg);
    void OnValueChanged(DuiLib::TNotifyUI& msg);
    void OnValueChangedMove(DuiLib::TNotifyUI& msg);
    void OnTextChanged(DuiLib::TNotifyUI& msg) {}
    void OnValueChangedByGamepad(DuiLib::TNotifyUI& msg);
    void OnValueRestoredByGamepad(DuiLib::TNotifyUI& msg);
    void OnValueConfirmedByGamepad(DuiLib::TNotifyUI& msg) {}
    void OnKillFocus(DuiLib::TNotifyUI& msg);
    void OnKeymapSave(DuiLib::TNotifyUI& msg);

    // ---- private messages
    LRESULT OnDeviceConnect(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnDeviceLastConfigReport(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGamepadKeyReport(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnPageSwitch(WPARAM wParam, LPARAM lParam, BOOL& bHandled);

    SKIN_DECLARE_NOTIFY_MAP(CStickCurvePage);

private:
    std::string Trace(const char* method) const;
    void LogNotify(const char* method, const DuiLib::TNotifyUI& msg, bool withWParam);
    stJoystickCurve& SlotOf(stProfile& profile) const { return profile.joystick[m_side].curve[m_slot]; }

    // ---- value editing
    void Step(const std::wstring& slider, bool add);
    void SaveWithButton(const std::wstring& edit, const std::wstring& slider, const std::wstring& button);
    void FocusLossWithButton(const std::wstring& edit, const std::wstring& button);
    // Checks the entry; a valid one that differs from the last applied value is written.
    void SaveOnFocusLoss(const std::wstring& edit, const std::function<void(stJoystickCurve&, int)>& apply);
    // The entry as an integer in the edit's range; otherwise the toast, the old value back, false.
    bool CheckEntry(const std::wstring& edit, int& value);
    void PercentEntry(int direction);
    void GamepadPreview(const DuiLib::TNotifyUI& msg);
    void SetRangeAttributes(const std::wstring& edit, int value, int minimum, int maximum);

    // ---- sliders and curve
    // The centre slider (or the margin slider) dropped (`write`) or dragged.
    void ApplySlider(bool center, bool write);
    void ApplyCurve(WPARAM a, LPARAM b);

    // ---- key capture
    void ToggleCapture(int direction, bool selected);
    void OnKeyDown(WPARAM virtualKey);
    bool IsCapturing(const std::wstring& box);
    // One key offered to a box's capture: at most three, no key twice, never keys of both kinds; a
    // keyboard binding holds one modifier, first, and two other keys.
    void TakeKey(const std::wstring& box, int key, bool keyboard);
    void CheckCaptureTimeout();
    void EndCaptures();

    void StoreBinding(int direction, int mapType, const std::vector<int>& keys);

    const int m_side;
    const int m_slot;
    const std::string m_className;
    const stNames m_names;
};

class CAdvanceConfigJoystickLeftDefaultVirtualWnd : public CStickCurvePage {
public:
    CAdvanceConfigJoystickLeftDefaultVirtualWnd() : CStickCurvePage(0, 0) {}
};
class CAdvanceConfigJoystickLeftCurve1VirtualWnd : public CStickCurvePage {
public:
    CAdvanceConfigJoystickLeftCurve1VirtualWnd() : CStickCurvePage(0, 1) {}
};
class CAdvanceConfigJoystickLeftCurve2VirtualWnd : public CStickCurvePage {
public:
    CAdvanceConfigJoystickLeftCurve2VirtualWnd() : CStickCurvePage(0, 2) {}
};
class CAdvanceConfigJoystickRightDefaultVirtualWnd : public CStickCurvePage {
public:
    CAdvanceConfigJoystickRightDefaultVirtualWnd() : CStickCurvePage(1, 0) {}
};
class CAdvanceConfigJoystickRightCurve1VirtualWnd : public CStickCurvePage {
public:
    CAdvanceConfigJoystickRightCurve1VirtualWnd() : CStickCurvePage(1, 1) {}
};
class CAdvanceConfigJoystickRightCurve2VirtualWnd : public CStickCurvePage {
public:
    CAdvanceConfigJoystickRightCurve2VirtualWnd() : CStickCurvePage(1, 2) {}
};
