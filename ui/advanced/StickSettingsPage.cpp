#include "advanced/StickSettingsPage.h"

#include <skinkit/combo.h>
#include <skinkit/label.h>
#include <skinkit/layouts.h>
#include <skinkit/option.h>

#include <cwchar>

#include "DeviceTypes.h"
#include "Log.h"
#include "WindowMessages.h"
#include "controls/CurveKeySelectDlg.h"
#include "controls/ModalDialog.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "core/PageControlLookup.h"
#include "win32/format.h"
#include "win32/text.h"

namespace {

constexpr const char* kClassName = "CAdvanceConfigJoystickVirtualWnd";
constexpr const wchar_t* kStickOptions[2] = {L"optionJoystickLeft", L"optionJoystickRight"};
constexpr const wchar_t* kStickFlags[2] = {L"controlJoystickLeftSelectedFlag", L"controlJoystickRightSelectedFlag"};
constexpr const wchar_t* kStickTab = L"tabLayoutAdvanceConfigJoystick";
constexpr const wchar_t* kCurveTabs[2] = {L"tabLayoutAdvanceConfigJoystickLeft", L"tabLayoutAdvanceConfigJoystickRight"};
constexpr const wchar_t* kCurveCombos[2] = {L"comboBox_Joystick_Curve_Left", L"comboBox_Joystick_Curve_Right"};
constexpr const wchar_t* kFlagColourLabel = L"labelSkinConfig";
// The buttons that show a slot of a stick, by stick and slot.
constexpr const wchar_t* kSlotButtons[2][3] = {
    {L"btnJoystickConfig_Default_Left", L"btnJoystickConfig_Curve1_Left", L"btnJoystickConfig_Curve2_Left"},
    {L"btnJoystickConfig_Default_Right", L"btnJoystickConfig_Curve1_Right", L"btnJoystickConfig_Curve2_Right"}};

// The options of a stick, their fields and the captions of their two states.
struct stStickOption {
    const wchar_t* box;
    int stJoystick::*field;
    const wchar_t* on;
    const wchar_t* off;
    bool refreshWrites; // whether a fill's refresh of the box also writes
};
const stStickOption kOptions[] = {
    {L"checkBox_rectangular_boundary_algorithm", &stJoystick::bRectangularBoundary, L"Open_OneWord_text",
     L"Close_OneWord_text", false},
    {L"checkBox_dfl_dynamic_filter", &stJoystick::bDynamicFilter, L"Open_OneWord_text", L"Close_OneWord_text", false},
    {L"checkBox_dynamic_calibration", &stJoystick::bDynamicCalibration, L"Open_OneWord_text", L"Close_OneWord_text",
     false},
    {L"checkBox_joystick_axis_reversal_x", &stJoystick::bAxisReversal_x, L"X_Open_text", L"X_Close_text", true},
    {L"checkBox_joystick_axis_reversal_y", &stJoystick::bAxisReversal_y, L"Y_Open_text", L"Y_Close_text", true},
};
// A fill queues the refresh of the first three boxes with this lParam.
constexpr LPARAM kRefreshMarker = -1;

// The picker's key names that are words, shown in the user's language.
struct stKeyCaption {
    const wchar_t* name;
    const wchar_t* textId;
};
constexpr stKeyCaption kKeyCaptions[] = {
    {L"Empty", L"no_key_text"},     {L"Capture", L"key_capture_text"}, {L"Select", L"key_select_text"},
    {L"Start", L"key_start_text"},  {L"Up", L"key_up_text"},           {L"Down", L"key_down_text"},
    {L"Left", L"key_left_text"},    {L"Right", L"key_right_text"},
};

// ---- the rows of the advanced editor by model
enum : int { U = 0, S = -1, H = -2, P = -3 }; // unchanged, show, hide, by protocol; a positive value is a height
constexpr int kCompactHeight = 430, kFullHeight = 1000;
// Columns: Tolk, Fenk, Ambriel 2 SE and Vandrel, Ambriel 2 Pro, Fenk Hall, Torvy 2 and its receiver.
struct stRow {
    const wchar_t* name;
    int ops[6];
};
const stRow kRows[] = {
    {L"vlMotorShakeLevel", {S, H, H, H, H, U}},
    {L"vlMotorShakeAdjust", {H, S, S, H, H, U}},
    {L"vlRockerDeadzoneLeft", {S, S, S, S, S, U}},
    {L"hlTabLayoutBarRockerCurveLeft", {S, S, S, S, S, U}},
    {L"vlRockerDeadzoneRight", {S, S, S, S, S, U}},
    {L"hlTabLayoutBarRockerCurveRight", {S, S, S, S, S, U}},
    {L"vl_rocker_center_left", {H, H, H, S, S, U}},
    {L"vl_rocker_margin_left", {H, H, H, S, S, U}},
    {L"vl_rocker_center_right", {H, H, H, S, S, U}},
    {L"vl_rocker_margin_right", {H, H, H, S, S, U}},
    {L"hl_left_rectangular_boundary_algorithm", {H, H, S, S, H, U}},
    {L"hl_left_dfl_dynamic_filter", {H, H, S, S, H, U}},
    {L"hl_left_dynamic_calibration", {H, S, S, S, S, U}},
    {L"hl_right_rectangular_boundary_algorithm", {H, H, S, S, H, U}},
    {L"hl_right_dfl_dynamic_filter", {H, H, S, S, H, U}},
    {L"hl_right_dynamic_calibration", {H, S, S, S, S, U}},
    {L"hl_rectangular_boundary_algorithm", {H, H, S, S, H, S}},
    {L"hl_dfl_dynamic_filter", {H, H, S, S, H, H}},
    {L"hl_dynamic_calibration", {H, H, S, S, U, H}},
    {L"vlRockerCurveAreaLeft", {P, P, P, kFullHeight, 850, U}},
    {L"vlRockerCurveAreaRight", {P, P, P, kFullHeight, 850, U}},
    {L"hlCaptureKey", {P, P, P, S, S, U}},
    {L"vl_rocker_margin_left_Default", {U, U, U, U, H, U}},
    {L"vl_rocker_margin_left_Curve_1", {U, U, U, U, H, U}},
    {L"vl_rocker_margin_left_Curve_2", {U, U, U, U, H, U}},
    {L"vl_rocker_margin_right_Default", {U, U, U, U, H, U}},
    {L"vl_rocker_margin_right_Curve_1", {U, U, U, U, H, U}},
    {L"vl_rocker_margin_right_Curve_2", {U, U, U, U, H, U}},
};

int ColumnOf(int model) {
    switch (model) {
    case VEXO_TOLK:
        return 0;
    case VEXO_FENK:
        return 1;
    case VEXO_AMBRIEL2_SE:
    case VEXO_VANDREL:
        return 2;
    case VEXO_AMBRIEL2_PRO:
        return 3;
    case VEXO_FENK_HALL:
        return 4;
    case VEXO_TORVY2:
    case VEXO_TORVY2_DONGLE:
        return 5;
    default:
        return -1;
    }
}

// Fixed and least height `height`, highest twice that; nothing for null.
void SetHeightOf(DuiLib::CControlUI* control, int height) {
    if (!control) return;
    control->SetFixedHeight(height);
    control->SetMinHeight(height);
    control->SetMaxHeight(2 * height);
}

bool SenderIs(const DuiLib::TNotifyUI& msg, const wchar_t* name) {
    return msg.pSender && wcscasecmp(msg.pSender->GetName().GetData(), name) == 0;
}

} // namespace

const CAdvanceConfigJoystickVirtualWnd::stCurveKeyButton CAdvanceConfigJoystickVirtualWnd::kCurveKeyButtons[4] = {
    {L"btnSelectCurve1Key_Left", 0, 1},
    {L"btnSelectCurve2Key_Left", 0, 2},
    {L"btnSelectCurve1Key_Right", 1, 1},
    {L"btnSelectCurve2Key_Right", 1, 2},
};

SKIN_BEGIN_NOTIFY_MAP(CAdvanceConfigJoystickVirtualWnd, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInit)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_ON_NOTIFY(L"tabselect", OnTabSelect)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_ON_NOTIFY(L"setfocus", OnSetFocus)
SKIN_ON_NOTIFY(L"itemselect", OnItemSelect)
SKIN_END_NOTIFY_MAP()


// ---- frame

void CAdvanceConfigJoystickVirtualWnd::InitWindow() {
    CScopeLog trace("CAdvanceConfigJoystickVirtualWnd::InitWindow");
    // Looked up once so that the skin checks see a missing name; nothing is kept.
    for (const wchar_t* name : {kStickOptions[0], kStickOptions[1], kStickTab, kCurveTabs[0], kCurveTabs[1]})
        FindPageControl(name);
}

void CAdvanceConfigJoystickVirtualWnd::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    InitWindow();
    StartWithLeftStick();
}

void CAdvanceConfigJoystickVirtualWnd::StartWithLeftStick() {
    if (auto* left = FindPageControlAs<DuiLib::COptionUI>(kStickOptions[0])) left->Selected(true, true);
    ChooseStick(0);
    EnableCurveChoice(0);
    // Each combo box names the slot its stick shows, the Default one until the user picks another.
    for (const wchar_t* name : kCurveCombos)
        if (auto* combo = FindPageControlAs<DuiLib::CComboUI>(name); combo && combo->GetCurSel() < 0)
            combo->SelectItem(0, false);
}

LRESULT CAdvanceConfigJoystickVirtualWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    if (uMsg == WM_PLUGDEVICE) {
        CScopeLog trace("CAdvanceConfigJoystickVirtualWnd::OnDeviceConnect");
        SwitchDeviceUI();
        StartWithLeftStick();
        m_nStartedProtocol = CGlobal::GetInstance()->GetProtocolCode();
    } else if (uMsg == WM_PageSwitch) {
        // The controller names its profile size and protocol only after its arrival: the rows follow
        // them once known, and the stick area of a protocol other than the one known at the arrival,
        // which is the other copy, starts on the left stick too.
        SwitchDeviceUI();
        if (CGlobal::GetInstance()->GetProtocolCode() != m_nStartedProtocol) {
            m_nStartedProtocol = CGlobal::GetInstance()->GetProtocolCode();
            StartWithLeftStick();
        }
    } else if (uMsg == WM_DeviceLastConfigReport) {
        CScopeLog trace("CAdvanceConfigJoystickVirtualWnd::OnDeviceLastConfigReport");
        stProfile profile;
        if (LoadReportedProfile(wParam, lParam, kClassName, profile)) FillControls(&profile);
    }
    return 0;
}

bool CAdvanceConfigJoystickVirtualWnd::LeftStickChosen() {
    if (auto* left = FindPageControlAs<DuiLib::COptionUI>(kStickOptions[0])) return left->IsSelected();
    // Without the option the shown stick is the chosen one.
    auto* tab = FindPageControlAs<DuiLib::CTabLayoutUI>(kStickTab);
    return !tab || tab->GetCurSel() != 1;
}

// ---- named controls

void CAdvanceConfigJoystickVirtualWnd::SetControlBkColor(const std::wstring& name, DWORD colour) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->SetBkColor(colour);
}

void CAdvanceConfigJoystickVirtualWnd::SetControlEnabled(const std::wstring& name, bool enabled) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->SetEnabled(enabled);
}

void CAdvanceConfigJoystickVirtualWnd::SetControlHeight(const std::wstring& name, int height) {
    SetHeightOf(FindPageControl(name), height);
}

void CAdvanceConfigJoystickVirtualWnd::SetControlUserData(const std::wstring& name, const std::wstring& text) {
    if (DuiLib::CControlUI* control = FindPageControl(name)) control->SetUserData(text.c_str());
}

std::wstring CAdvanceConfigJoystickVirtualWnd::GetControlUserData(const std::wstring& name) {
    DuiLib::CControlUI* control = FindPageControl(name);
    return control ? std::wstring(control->GetUserData().GetData()) : std::wstring();
}

// ---- stick and curve choice

void CAdvanceConfigJoystickVirtualWnd::OnClick(DuiLib::TNotifyUI& msg) {
    for (const stCurveKeyButton& button : kCurveKeyButtons)
        if (SenderIs(msg, button.name)) return PickCurveKey(button, msg);
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < 3; ++slot) {
            if (!SenderIs(msg, kSlotButtons[side][slot])) continue;
            if (auto* combo = FindPageControlAs<DuiLib::CComboUI>(kCurveCombos[side])) combo->SelectItem(slot, false);
            return;
        }
}

void CAdvanceConfigJoystickVirtualWnd::OnItemSelect(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CAdvanceConfigJoystickVirtualWnd::OnItemSelect");
    LogNotification(std::string(kClassName) + "::OnItemSelect", msg);
    for (int side = 0; side < 2; ++side)
        if (SenderIs(msg, kCurveCombos[side])) return ShowCurve(side);
}

void CAdvanceConfigJoystickVirtualWnd::ShowCurve(int side) {
    CScopeLog trace(side == 0 ? "CAdvanceConfigJoystickVirtualWnd::OnItemSelect_comboBox_Joystick_Curve_Left"
                              : "CAdvanceConfigJoystickVirtualWnd::OnItemSelect_comboBox_Joystick_Curve_Right");
    auto* combo = FindPageControlAs<DuiLib::CComboUI>(kCurveCombos[side]);
    auto* tab = FindPageControlAs<DuiLib::CTabLayoutUI>(kCurveTabs[side]);
    if (!combo) return;
    const int slot = combo->GetCurSel();
    if (slot < 0 || slot > 2) return;
    if (tab) tab->SelectItem(slot);
    // The slot buttons show which slot is open, whichever way it was chosen.
    if (auto* button = FindPageControlAs<DuiLib::COptionUI>(kSlotButtons[side][slot])) button->Selected(true, false);
}

void CAdvanceConfigJoystickVirtualWnd::ChooseStick(int side) {
    if (auto* tab = FindPageControlAs<DuiLib::CTabLayoutUI>(kStickTab)) tab->SelectItem(side);
    DWORD colour = 0;
    if (DuiLib::CControlUI* label = FindPageControl(kFlagColourLabel)) colour = label->GetBkColor();
    SetControlBkColor(kStickFlags[side], colour);
    SetControlBkColor(kStickFlags[1 - side], 0);
}

void CAdvanceConfigJoystickVirtualWnd::EnableCurveChoice(int shownStick) {
    SetControlEnabled(kCurveCombos[0], shownStick == 0);
    SetControlEnabled(kCurveCombos[1], shownStick == 1);
}

void CAdvanceConfigJoystickVirtualWnd::OnTabSelect(DuiLib::TNotifyUI& msg) {
    if (!SenderIs(msg, kStickTab)) return;
    auto* tab = FindPageControlAs<DuiLib::CTabLayoutUI>(kStickTab);
    const int shown = tab ? tab->GetCurSel() : -1;
    if (shown == 0 || shown == 1) EnableCurveChoice(shown);
    if (m_pPaintManager) PostMessageW(m_pPaintManager->GetPaintWindow(), WM_PageSwitch, 0, 0);
    AskForReport();
}

void CAdvanceConfigJoystickVirtualWnd::OnSetFocus(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CAdvanceConfigJoystickVirtualWnd::OnSetFocus");
    LogNotification(std::string(kClassName) + "::OnSetFocus", msg);
}

// ---- stick options

void CAdvanceConfigJoystickVirtualWnd::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CAdvanceConfigJoystickVirtualWnd::OnSelectChanged");
    LogNotification(std::string(kClassName) + "::OnSelectChanged", msg);
    for (int option = 0; option < int(std::size(kOptions)); ++option)
        if (SenderIs(msg, kOptions[option].box)) return ApplyOption(option, msg);
    for (int side = 0; side < 2; ++side)
        if (SenderIs(msg, kStickOptions[side])) {
            if (msg.wParam != 0) ChooseStick(side);
            return;
        }
}

void CAdvanceConfigJoystickVirtualWnd::ApplyOption(int option, const DuiLib::TNotifyUI& msg) {
    const stStickOption& o = kOptions[option];
    const bool on = msg.wParam != 0;
    const bool refresh = msg.lParam == kRefreshMarker;
    // The caption is the state's text in the user's language. A fill's refresh is queued: a click
    // handled before it has changed the box since, so the refresh shows the box as it is now.
    if (auto* box = FindPageControlAs<DuiLib::COptionUI>(o.box)) {
        box->SetResourceText(false);
        box->SetText(LanguageText((refresh ? box->IsSelected() : on) ? o.on : o.off).c_str());
    }
    if (refresh && !o.refreshWrites) return;
    const int stick = LeftStickChosen() ? 0 : 1;
    WriteBack([&](stProfile& profile) { profile.joystick[stick].*o.field = on ? 1 : 0; }, false);
}

// ---- fill

void CAdvanceConfigJoystickVirtualWnd::FillControls(const stProfile* profile) {
    if (!profile) return;
    CScopeLog trace("CAdvanceConfigJoystickVirtualWnd::FillControls");
    for (const stStickOption& o : kOptions) {
        auto* box = FindPageControlAs<DuiLib::COptionUI>(o.box);
        if (!box) continue;
        const bool on = profile->joystick[LeftStickChosen() ? 0 : 1].*o.field != 0;
        box->Selected(on, false);
        if (!o.refreshWrites) {
            m_pPaintManager->SendNotify(box, L"selectchanged", on ? 1 : 0, kRefreshMarker, true);
        } else {
            box->SetResourceText(false);
            box->SetText(LanguageText(on ? o.on : o.off).c_str());
        }
    }
    for (const stCurveKeyButton& button : kCurveKeyButtons)
        ShowCurveKey(button.name, profile->joystick[button.side].curve[button.slot].nSwitchKey);
}

void CAdvanceConfigJoystickVirtualWnd::ShowCurveKey(const wchar_t* button, int number) {
    const wchar_t* name = CurveKeyName(number);
    // A number the picker has no key for is shown as such, and preselects nothing.
    std::wstring caption = name ? name : platform::win32::FormatW(LanguageText(L"curve_key_unknown_text").c_str(), number);
    for (const stKeyCaption& word : kKeyCaptions)
        if (name && wcscmp(name, word.name) == 0) caption = LanguageText(word.textId);
    SetControlText(button, caption);
    SetControlUserData(button, name ? name : L"");
}

// ---- curve-switch keys

void CAdvanceConfigJoystickVirtualWnd::PickCurveKey(const stCurveKeyButton& button, const DuiLib::TNotifyUI& msg) {
    // The user's click opens the picker from the message loop, once the kit has finished with it.
    if (msg.wParam == 0) {
        if (m_pPaintManager && msg.pSender) m_pPaintManager->SendNotify(msg.pSender, L"click", WPARAM(-1), 0, true);
        return;
    }
    CCurveKeySelectDlg dialog;
    const HWND owner = m_pPaintManager ? m_pPaintManager->GetPaintWindow() : m_hWnd;
    if (!dialog.Create(owner, L"", kPromptWindowStyle, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT))
        return;
    dialog.CenterWindow();
    dialog.SetSelectedKeys(GetControlUserData(button.name));
    dialog.ShowModal();
    if (!dialog.m_bConfirmed) return;
    // The picker answers one key; nothing chosen is "no key".
    const int number = dialog.m_vecSelectedKeys.empty() ? kNoCurveKey : dialog.m_vecSelectedKeys.front();
    ShowCurveKey(button.name, number);
    WriteBack([&](stProfile& profile) { profile.joystick[button.side].curve[button.slot].nSwitchKey = uint8_t(number); },
              false);
}

// ---- rows by model

void CAdvanceConfigJoystickVirtualWnd::SwitchDeviceUI() {
    CScopeLog trace("CAdvanceConfigJoystickVirtualWnd::SwitchDeviceUI");
    const stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    if (record.nDeviceType != DT_VORBO_SERIES || !m_pPaintManager) return;
    const int code = record.nProtocolCode;
    // Rows a skin leaves out are skipped: the modern vibration area has the grip rows only, where the
    // classic one also has the level and the single range of the 240-byte forms.
    CPageControlLookup rows(*m_pPaintManager);
    auto show = [&](const wchar_t* name, bool visible) {
        if (DuiLib::CControlUI* row = rows.FindPageControl(name)) row->SetVisible(visible);
    };
    auto height = [&](const wchar_t* name, int value) { SetHeightOf(rows.FindPageControl(name), value); };
    // The 240-byte forms have one compact curve area and one vibration motor setting; the larger
    // forms have three curve slots and a setting per grip.
    auto layOut = [&](bool compact) {
        height(L"vlRockerCurveAreaLeft", compact ? kCompactHeight : kFullHeight);
        height(L"vlRockerCurveAreaRight", compact ? kCompactHeight : kFullHeight);
        if (!compact) {
            show(L"vlMotorShakeAdjust", false);
            show(L"vlMotorShakeLevel", false);
        }
        show(L"vlMotorShakeAdjust_LeftGrip", !compact);
        show(L"vlMotorShakeAdjust_RightGrip", !compact);
    };
    const int column = ColumnOf(record.nDeviceSubType);
    if (column >= 0) {
        for (const stRow& row : kRows) {
            const int op = row.ops[column];
            if (op == S || op == H) {
                show(row.name, op == S);
            } else if (op > 0) {
                height(row.name, op);
            } else if (op == P) {
                const bool compact = code == 0x34 || code == 0x35;
                if (!compact && code != 0x36 && code != 0x37) continue;
                if (wcscmp(row.name, L"hlCaptureKey") == 0) show(row.name, !compact);
                else height(row.name, compact ? kCompactHeight : kFullHeight);
            }
        }
    }
    const int size = record.nBaseProfileSize;
    if (size == 240) layOut(true);
    else if (size == 280 || size == 484) layOut(false);
    if (code == 0x34 || code == 0x35) layOut(true);
    else if (code == 0x36 || code == 0x37) layOut(false);
}
