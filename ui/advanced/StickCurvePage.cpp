#include "advanced/StickCurvePage.h"

#include <skinkit/layouts.h>
#include <skinkit/option.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <optional>

#include "DeviceTypes.h"
#include "Log.h"
#include "WindowMessages.h"
#include "controls/DigitalBox.h"
#include "controls/JoystickCompensationDeadzoneUI.h"
#include "controls/JoystickCurveStrongerUI.h"
#include "controls/TwoWaySliderUI.h"
#include "core/Global.h"
#include "keymap/KeymapSelBtnUI.h"
#include "profile/ProfileAdaptor.h"
#include "win32/format.h"
#include "win32/text.h"

namespace {

constexpr const wchar_t* kPreview = L"JoystickCompensationDeadzoneCtrl";
constexpr const wchar_t* kStickTab = L"tabLayoutAdvanceConfigJoystick";
constexpr const wchar_t* kSideTabs[2] = {L"tabLayoutAdvanceConfigJoystickLeft", L"tabLayoutAdvanceConfigJoystickRight"};
constexpr const wchar_t* kSlotWords[3] = {L"Default", L"Curve1", L"Curve2"};
constexpr const wchar_t* kSideWords[2] = {L"Left", L"Right"};
constexpr const wchar_t* kSideWordsLower[2] = {L"left", L"right"};
constexpr const char* kClassNames[2][3] = {
    {"CAdvanceConfigJoystickLeftDefaultVirtualWnd", "CAdvanceConfigJoystickLeftCurve1VirtualWnd",
     "CAdvanceConfigJoystickLeftCurve2VirtualWnd"},
    {"CAdvanceConfigJoystickRightDefaultVirtualWnd", "CAdvanceConfigJoystickRightCurve1VirtualWnd",
     "CAdvanceConfigJoystickRightCurve2VirtualWnd"}};

// A stick at 80 % of its travel downwards ends a capture with a cleared binding.
constexpr double kStickGestureThreshold = 32767 * 0.8;

CStickCurvePage::stNames MakeNames(int side, int slot) {
    const std::wstring S = kSideWords[side], s = kSideWordsLower[side], K = kSlotWords[slot];
    auto upper = [&](const wchar_t* base) { return std::wstring(base) + L"_" + S + L"_" + K; };
    auto joined = [&](const wchar_t* base) { return std::wstring(base) + S + L"_" + K; };
    auto lower = [&](const std::wstring& base) { return base + L"_" + s + L"_" + K; };
    auto value = [&](const wchar_t* base) { return std::wstring(base) + L"_" + s + L"_value_" + K; };
    CStickCurvePage::stNames n;
    n.centerSlider = lower(L"twowayslider_rocker_center");
    n.marginSlider = lower(L"twowayslider_rocker_margin");
    n.centerEdit = value(L"text_rocker_center");
    n.marginEdit = value(L"text_rocker_margin");
    n.centerSave = value(L"btnSave_rocker_center");
    n.marginSave = value(L"btnSave_rocker_margin");
    n.centerAdd = upper(L"btnAddNumber_JoystickCenter");
    n.centerSubtract = upper(L"btnSubtractNumber_JoystickCenter");
    n.marginAdd = upper(L"btnAddNumber_JoystickMargin");
    n.marginSubtract = upper(L"btnSubtractNumber_JoystickMargin");
    n.curve = joined(L"JoystickCurveStrongerCtrl");
    n.stabilization = lower(L"edit_stabilization_factor");
    n.offsetX = lower(L"editJoystickCenterPointOffset_X");
    n.offsetY = lower(L"editJoystickCenterPointOffset_Y");
    n.label = L"labelJoystickCenter" + S + K;
    for (size_t d = 0; d < 4; ++d) {
        const std::wstring dir = CStickCurvePage::kDirections[d];
        n.percentButton[d] = lower(L"btnPercent" + dir + L"_JoystickDirectionalTrigger");
        n.percentEdit[d] = lower(L"editPercent" + dir + L"_JoystickDirectionalTrigger");
        n.captureBox[d] = lower(L"checkboxKeymap" + dir + L"_JoystickDirectionalTrigger");
        n.keyButton[d] = lower(L"btnKeymap" + dir + L"_JoystickDirectionalTrigger");
    }
    return n;
}

bool SameName(const DuiLib::TNotifyUI& msg, const std::wstring& name) {
    return msg.pSender && wcscasecmp(msg.pSender->GetName().GetData(), name.c_str()) == 0;
}

std::string Narrow(const wchar_t* text) {
    return platform::win32::WideToUtf8(text ? text : L"");
}

std::wstring Decimal(int value) {
    return std::to_wstring(value);
}

// Point 0 from a centre value: a dead zone along x, a compensation along y.
stPoint CenterPoint(int c) {
    return c > 0 ? stPoint{c, 0} : c < 0 ? stPoint{0, -c} : stPoint{0, 0};
}

// Point 3 from a margin value: an outer dead zone along x, an output limit along y.
stPoint MarginPoint(int m) {
    return m > 0 ? stPoint{100 - m, 100} : m < 0 ? stPoint{100, 100 + m} : stPoint{100, 100};
}

} // namespace

CStickCurvePage::CStickCurvePage(int side, int slot)
    : m_side(side), m_slot(slot), m_className(kClassNames[side][slot]), m_names(MakeNames(side, slot)) {}

SKIN_BEGIN_NOTIFY_MAP(CStickCurvePage, DuiLib::CNotifyPump)
SKIN_ON_NOTIFY(L"windowinit", OnNothing)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"mouseenter", OnNothing)
SKIN_ON_NOTIFY(L"mouseleave", OnNothing)
SKIN_ON_NOTIFY(L"tabselect", OnNothing)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_ON_NOTIFY(L"setfocus", OnSetFocus)
SKIN_ON_NOTIFY(L"itemselect", OnItemSelect)
SKIN_ON_NOTIFY(L"valuechanged", OnValueChanged)
SKIN_ON_NOTIFY(L"movevaluechanged", OnValueChangedMove)
SKIN_ON_NOTIFY(L"textchanged", OnTextChanged)
SKIN_ON_NOTIFY(L"ValueChangedByGamepad", OnValueChangedByGamepad)
SKIN_ON_NOTIFY(L"ValueRestoredByGamepad", OnValueRestoredByGamepad)
SKIN_ON_NOTIFY(L"ValueConfirmedByGamepad", OnValueConfirmedByGamepad)
SKIN_ON_NOTIFY(L"killfocus", OnKillFocus)
SKIN_ON_NOTIFY(L"keymapsave", OnKeymapSave)
SKIN_END_NOTIFY_MAP()

std::string CStickCurvePage::Trace(const char* method) const {
    return m_className + "::" + method;
}

void CStickCurvePage::LogNotify(const char* method, const DuiLib::TNotifyUI& msg, bool withWParam) {
    const std::string name = Trace(method);
    const std::string type = Narrow(msg.sType.GetData());
    const std::string cls = Narrow(msg.pSender ? msg.pSender->GetClass() : L"");
    const std::string sender = Narrow(msg.pSender ? msg.pSender->GetName().GetData() : L"");
    if (withWParam)
        LogPrintfA("%s, msg.sType(%s), msg.pSender->GetClass(%s), msg.pSender->GetName(%s), msg.wParam(%d)",
                   name.c_str(), type.c_str(), cls.c_str(), sender.c_str(), int(msg.wParam));
    else
        LogPrintfA("%s, msg.sType(%s), msg.pSender->GetClass(%s), msg.pSender->GetName(%s)", name.c_str(),
                   type.c_str(), cls.c_str(), sender.c_str());
}

// ---- frame

void CStickCurvePage::InitWindow() {
    CScopeLog trace(Trace("InitWindow"));
    // Nothing is kept: each look-up is made again when needed, in the stick area of the protocol
    // connected then. Looking every name up once here lets the skin checks see a missing one.
    for (const wchar_t* name : {kStickTab, kSideTabs[0], kSideTabs[1], kPreview}) FindPageControl(name);
    const stNames& n = m_names;
    for (const std::wstring* name :
         {&n.centerSlider, &n.marginSlider, &n.centerEdit, &n.marginEdit, &n.centerSave, &n.marginSave, &n.centerAdd,
          &n.centerSubtract, &n.marginAdd, &n.marginSubtract, &n.curve, &n.stabilization, &n.offsetX, &n.offsetY,
          &n.label})
        FindPageControl(*name);
    for (size_t d = 0; d < 4; ++d)
        for (const std::wstring* name : {&n.percentButton[d], &n.percentEdit[d], &n.captureBox[d], &n.keyButton[d]})
            FindPageControl(*name);
}

void CStickCurvePage::OnWindowInitialized(DuiLib::TNotifyUI& msg) {
    InitWindow();
}

LRESULT CStickCurvePage::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        OnKeyDown(wParam);
        break;
    case WM_TIMER:
        if (wParam == kCaptureTimeoutTimer) CheckCaptureTimeout();
        if (wParam == kCaptureEndTimer) EndCaptures();
        break;
    default:
        break;
    }
    return 1;
}

LRESULT CStickCurvePage::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    switch (uMsg) {
    case WM_PLUGDEVICE:
        return OnDeviceConnect(wParam, lParam, bHandled);
    case WM_DeviceLastConfigReport:
        OnDeviceLastConfigReport(wParam, lParam, bHandled);
        return 0;
    case WM_GamepadKeyReport:
        OnGamepadKeyReport(wParam, lParam, bHandled);
        return 0;
    case WM_PageSwitch:
        OnPageSwitch(wParam, lParam, bHandled);
        return 0;
    default:
        return 0;
    }
}

LRESULT CStickCurvePage::OnDeviceConnect(WPARAM, LPARAM, BOOL&) {
    CScopeLog trace(Trace("OnDeviceConnect"));
    ForgetOutstandingReports();
    const stGlobalParam* params = CGlobal::GetInstance()->GetGlobalParam();
    if (params->nDeviceType != DT_VORBO_SERIES) return 0;
    const bool capture = params->nDeviceSubType == VEXO_DEVICE_UNK;
    for (size_t d = 0; d < 4; ++d) {
        SetControlVisible(m_names.captureBox[d], capture);
        SetControlVisible(m_names.keyButton[d], !capture);
    }
    return 0;
}

LRESULT CStickCurvePage::OnDeviceLastConfigReport(WPARAM wParam, LPARAM lParam, BOOL&) {
    CScopeLog trace(Trace("OnDeviceLastConfigReport"));
    stProfile profile;
    if (LoadReportedProfile(wParam, lParam, m_className, profile)) FillControls(&profile);
    return 0;
}

LRESULT CStickCurvePage::OnPageSwitch(WPARAM, LPARAM, BOOL&) {
    if (IsControlVisible(m_names.label)) SetControlFocus(m_names.centerEdit);
    return 0;
}

bool CStickCurvePage::IsCurrentPage() {
    auto* stick = FindPageControlAs<DuiLib::CTabLayoutUI>(kStickTab);
    auto* side = FindPageControlAs<DuiLib::CTabLayoutUI>(kSideTabs[m_side]);
    if (!stick || !side || stick->GetCurSel() != m_side) return false;
    return side->GetCurSel() == m_slot;
}

void CStickCurvePage::ShowCurvePoints(DuiLib::CControlUI* curve, uint32_t a, uint32_t b) {
    if (!curve || curve->GetUserData().IsEmpty()) return;
    const std::wstring label = curve->GetUserData().GetData();
    if (!FindPageControl(label)) return;
    SetControlText(label, platform::win32::FormatW(L"(%d,%d)-(%d,%d)", int(a & 0xFFFF), int(a >> 16), int(b & 0xFFFF), int(b >> 16)));
}

void CStickCurvePage::OnSetFocus(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(Trace("OnSetFocus"));
    LogNotify("OnSetFocus", msg, true);
}

void CStickCurvePage::OnItemSelect(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(Trace("OnItemSelect"));
    LogNotify("OnItemSelect", msg, true);
}

// ---- fill

void CStickCurvePage::SetRangeAttributes(const std::wstring& edit, int value, int minimum, int maximum) {
    SetControlText(edit, Decimal(value));
    SetControlAttribute(edit, L"iOriginalValue", Decimal(value), true);
    SetControlAttribute(edit, L"iMinValue", Decimal(minimum), true);
    SetControlAttribute(edit, L"iMaxValue", Decimal(maximum), true);
    SetControlToolTip(edit, RangeText(L"Digital_Input_Range_ttp", minimum, maximum));
}

void CStickCurvePage::FillControls(const stProfile* profile) {
    if (!profile) return;
    CScopeLog trace(Trace("FillControls"));
    const stJoystickCurve& slot = profile->joystick[m_side].curve[m_slot];
    const stPoint* points = slot.ptCurve;

    const int center = points[0].x != 0 ? points[0].x : points[0].y != 0 ? -points[0].y : 0;
    if (auto* slider = FindPageControlAs<CTwoWaySliderUI>(m_names.centerSlider)) {
        slider->SetSlideValue(center, false);
        m_pPaintManager->SendNotify(slider, L"movevaluechanged", WPARAM(-1), 0, false);
    }
    const int margin = points[3].x != 100 ? 100 - points[3].x : points[3].y != 100 ? points[3].y - 100 : 0;
    if (auto* slider = FindPageControlAs<CTwoWaySliderUI>(m_names.marginSlider)) {
        slider->SetSlideValue(margin, false);
        m_pPaintManager->SendNotify(slider, L"movevaluechanged", WPARAM(-1), 0, false);
    }
    if (auto* curve = FindPageControlAs<CJoystickCurveStrongerUI>(m_names.curve)) {
        curve->m_bFilling = true;
        curve->SetThumbValue(0, points[1].x, points[1].y, false);
        SetControlAttribute(m_names.curve, L"iOriginalValue_A_X", Decimal(points[1].x), true);
        SetControlAttribute(m_names.curve, L"iOriginalValue_A_Y", Decimal(points[1].y), true);
        curve->SetThumbValue(1, points[2].x, points[2].y, false);
        SetControlAttribute(m_names.curve, L"iOriginalValue_B_X", Decimal(points[2].x), true);
        SetControlAttribute(m_names.curve, L"iOriginalValue_B_Y", Decimal(points[2].y), true);
        curve->CalcValueOld();
        curve->m_bFilling = false;
        ShowCurvePoints(curve, uint32_t(points[1].x & 0xFFFF) | uint32_t(points[1].y & 0xFFFF) << 16,
                        uint32_t(points[2].x & 0xFFFF) | uint32_t(points[2].y & 0xFFFF) << 16);
    }
    for (size_t d = 0; d < 4; ++d) {
        const int percent = slot.directional[d].nPercent;
        SetControlText(m_names.percentButton[d], Decimal(percent) + L"%");
        if (FindPageControl(m_names.percentButton[d])) {
            RemoveControlCustomAttribute(m_names.percentButton[d], L"iPercent");
            SetControlAttribute(m_names.percentButton[d], L"iPercent", Decimal(percent), false);
        }
        SetRangeAttributes(m_names.percentEdit[d], percent, 0, 100);
    }
    for (size_t d = 0; d < 4; ++d) {
        const stKeyMap key = slot.directional[d].key;
        if (auto* button = FindPageControlAs<CKeymapSelBtnUI>(m_names.keyButton[d])) {
            button->SetKeymap(key.nMapType, key.vecKeys);
            button->UpdateTurboVisible(key.nMapType);
            button->SetTurboState(key.bTurbo != 0);
            button->UpdateKeyPicture();
        }
        // A report arriving during a capture must not replace what the capture has taken so far.
        auto* box = FindPageControlAs<DuiLib::CCheckBoxUI>(m_names.captureBox[d]);
        if (!box || !box->IsSelected())
            SetControlKeymap(m_names.captureBox[d], key.nKey, key.nMapType, key.vecKeys, key.bTurbo != 0);
    }
    SetRangeAttributes(m_names.offsetX, slot.ptCenterOffset.x, -500, 500);
    SetRangeAttributes(m_names.offsetY, slot.ptCenterOffset.y, -500, 500);
    SetRangeAttributes(m_names.stabilization, -int(slot.nStabilization), -10, 10);
}

// ---- clicks, focus and the controller's in-place editing

void CStickCurvePage::OnClick(DuiLib::TNotifyUI& msg) {
    const std::pair<const std::wstring*, std::pair<const std::wstring*, bool>> steps[] = {
        {&m_names.centerAdd, {&m_names.centerSlider, true}},
        {&m_names.centerSubtract, {&m_names.centerSlider, false}},
        {&m_names.marginAdd, {&m_names.marginSlider, true}},
        {&m_names.marginSubtract, {&m_names.marginSlider, false}}};
    for (const auto& [button, step] : steps)
        if (SameName(msg, *button)) return Step(*step.first, step.second);
    if (SameName(msg, m_names.centerSave))
        return SaveWithButton(m_names.centerEdit, m_names.centerSlider, m_names.centerSave);
    if (SameName(msg, m_names.marginSave))
        return SaveWithButton(m_names.marginEdit, m_names.marginSlider, m_names.marginSave);
    for (size_t d = 0; d < 4; ++d)
        if (SameName(msg, m_names.percentButton[d])) return PercentEntry(int(d));
}

void CStickCurvePage::OnKillFocus(DuiLib::TNotifyUI& msg) {
    if (SameName(msg, m_names.centerEdit)) return FocusLossWithButton(m_names.centerEdit, m_names.centerSave);
    if (SameName(msg, m_names.marginEdit)) return FocusLossWithButton(m_names.marginEdit, m_names.marginSave);
    if (SameName(msg, m_names.stabilization))
        return SaveOnFocusLoss(m_names.stabilization,
                               [](stJoystickCurve& slot, int v) { slot.nStabilization = int8_t(-v); });
    if (SameName(msg, m_names.offsetX))
        return SaveOnFocusLoss(m_names.offsetX, [](stJoystickCurve& slot, int v) { slot.ptCenterOffset.x = v; });
    if (SameName(msg, m_names.offsetY))
        return SaveOnFocusLoss(m_names.offsetY, [](stJoystickCurve& slot, int v) { slot.ptCenterOffset.y = v; });
    for (size_t d = 0; d < 4; ++d)
        if (SameName(msg, m_names.percentEdit[d]))
            return SaveOnFocusLoss(m_names.percentEdit[d],
                                   [d](stJoystickCurve& slot, int v) { slot.directional[d].nPercent = v; });
}

void CStickCurvePage::Step(const std::wstring& name, bool add) {
    auto* slider = FindPageControlAs<CTwoWaySliderUI>(name);
    if (!slider) return;
    const int v = slider->GetValue(), s = slider->GetStep();
    int next = v;
    if (add && v <= slider->GetMaxValue() - s) next = v + s;
    else if (!add && v >= slider->GetMinValue() + s) next = v - s;
    else return;
    slider->SetSlideValue(next, false);
    m_pPaintManager->SendNotify(slider, L"movevaluechanged", 1, 0, false);
    m_pPaintManager->SendNotify(slider, L"valuechanged", 1, 0, false);
}

bool CStickCurvePage::CheckEntry(const std::wstring& edit, int& value) {
    const int minimum = GetControlCustomInt(edit, L"iMinValue");
    const int maximum = GetControlCustomInt(edit, L"iMaxValue");
    const wchar_t* problem = nullptr;
    if (!advanced::ParseInteger(GetControlText(edit), value)) problem = L"No_Digital_Tip_text";
    else if (value < minimum || value > maximum) problem = L"Digital_OutOfRange_Tip_text";
    if (!problem) return true;
    ShowRangeToast(problem, minimum, maximum);
    SetControlText(edit, GetControlCustomAttribute(edit, L"iOriginalValue"));
    return false;
}

void CStickCurvePage::SaveWithButton(const std::wstring& edit, const std::wstring& sliderName,
                                     const std::wstring& button) {
    int value = 0;
    if (!CheckEntry(edit, value)) return;
    if (auto* slider = FindPageControlAs<CTwoWaySliderUI>(sliderName)) {
        slider->SetSlideValue(value, false);
        m_pPaintManager->SendNotify(slider, L"movevaluechanged", 0, 0, true);
        m_pPaintManager->SendNotify(slider, L"valuechanged", 0, 0, true);
    } else {
        // Without the slider the entry still becomes the value a later restore returns to.
        SetControlText(edit, Decimal(value));
        SetControlAttribute(edit, L"iOriginalValue", Decimal(value), true);
    }
    SetControlVisible(button, false);
}

void CStickCurvePage::FocusLossWithButton(const std::wstring& edit, const std::wstring& button) {
    const std::wstring text = advanced::Trim(GetControlText(edit));
    if (wcscasecmp(text.c_str(), GetControlCustomAttribute(edit, L"iOriginalValue").c_str()) == 0) return;
    if (DuiLib::CControlUI* save = FindPageControl(button)) m_pPaintManager->SendNotify(save, L"click", 0, 0, true);
}

void CStickCurvePage::SaveOnFocusLoss(const std::wstring& edit,
                                      const std::function<void(stJoystickCurve&, int)>& apply) {
    int value = 0;
    if (!CheckEntry(edit, value)) return;
    const std::wstring original = GetControlCustomAttribute(edit, L"iOriginalValue");
    // Leaving an edit unchanged writes nothing; the controller holds that value already.
    if (!original.empty() && advanced::ReadInt(original) == value) return;
    WriteBack([&](stProfile& profile) { apply(SlotOf(profile), value); }, false);
    SetControlAttribute(edit, L"iOriginalValue", Decimal(value), true);
}

void CStickCurvePage::PercentEntry(int direction) {
    const std::wstring& button = m_names.percentButton[direction];
    const int percent = GetControlCustomInt(button, L"iPercent");
    const int chosen = CDigitalBox::ShowDigitalBox(m_hWnd, LanguageText(L"Trigger_the_trip_text_percent_input_tips_text"),
                                                   LanguageText(L"Trigger_the_trip_text").c_str(), percent, 0, 100);
    if (chosen == kDigitalBoxCancelled) return;
    SetControlAttribute(button, L"iPercent", Decimal(chosen), true);
    SetControlText(button, Decimal(chosen) + L"%");
    WriteBack([&](stProfile& profile) { SlotOf(profile).directional[direction].nPercent = chosen; }, false);
}

void CStickCurvePage::GamepadPreview(const DuiLib::TNotifyUI& msg) {
    if (SameName(msg, m_names.centerEdit) || SameName(msg, m_names.marginEdit)) {
        const bool center = SameName(msg, m_names.centerEdit);
        auto* preview = FindPageControlAs<CJoystickCompensationDeadzoneUI>(kPreview);
        if (!preview) return;
        const int value = advanced::ReadInt(GetControlText(center ? m_names.centerEdit : m_names.marginEdit));
        center ? preview->SetValue(value) : preview->SetValue2(value);
        return;
    }
    if (SameName(msg, m_names.curve)) {
        auto* curve = FindPageControlAs<CJoystickCurveStrongerUI>(m_names.curve);
        if (!curve) return;
        const auto [ax, ay] = curve->GetThumbValue(0);
        const auto [bx, by] = curve->GetThumbValue(1);
        ShowCurvePoints(curve, uint32_t(ax & 0xFFFF) | uint32_t(ay & 0xFFFF) << 16,
                        uint32_t(bx & 0xFFFF) | uint32_t(by & 0xFFFF) << 16);
    }
}

void CStickCurvePage::OnValueChangedByGamepad(DuiLib::TNotifyUI& msg) {
    GamepadPreview(msg);
}

void CStickCurvePage::OnValueRestoredByGamepad(DuiLib::TNotifyUI& msg) {
    GamepadPreview(msg);
}

// ---- sliders and curve

void CStickCurvePage::OnValueChanged(DuiLib::TNotifyUI& msg) {
    LogNotify("OnValueChanged", msg, false);
    if (SameName(msg, m_names.centerSlider)) return ApplySlider(true, true);
    if (SameName(msg, m_names.marginSlider)) return ApplySlider(false, true);
    if (SameName(msg, m_names.curve)) return ApplyCurve(msg.wParam, msg.lParam);
}

void CStickCurvePage::OnValueChangedMove(DuiLib::TNotifyUI& msg) {
    LogNotify("OnValueChangedMove", msg, false);
    if (SameName(msg, m_names.centerSlider)) return ApplySlider(true, false);
    if (SameName(msg, m_names.marginSlider)) return ApplySlider(false, false);
    // The curve posts this notification when it re-places its points; by the time it arrives a fill may
    // have set them again, so the label shows the points as they are now.
    if (SameName(msg, m_names.curve)) GamepadPreview(msg);
}

// The centre and the margin share the sliders' extents: each narrows the other's slidable range by
// its own value on its own side of 0. `write` is the drop ("valuechanged"), otherwise the drag.
void CStickCurvePage::ApplySlider(bool center, bool write) {
    const std::wstring& own = center ? m_names.centerSlider : m_names.marginSlider;
    const std::wstring& otherEdit = center ? m_names.marginEdit : m_names.centerEdit;
    auto* slider = FindPageControlAs<CTwoWaySliderUI>(own);
    if (!slider) return;
    int v = slider->GetValue();
    const stGlobalParam* params = CGlobal::GetInstance()->GetGlobalParam();
    if (!center && write && params->nDeviceType == DT_VORBO_SERIES && params->nDeviceSubType == VEXO_FENK_HALL &&
        v >= 0 && v < 15) {
        // Hall-effect sticks need an outer dead zone of at least 15.
        v = 15;
        slider->SetSlideValue(15, false);
    }
    const std::wstring edit = slider->GetUserData().GetData();
    if (FindPageControl(edit)) {
        SetControlText(edit, Decimal(v));
        SetControlAttribute(edit, L"iOriginalValue", Decimal(v), true);
    }
    auto* preview = FindPageControlAs<CJoystickCompensationDeadzoneUI>(kPreview);
    if (preview && (write || IsCurrentPage())) center ? preview->SetValue(v) : preview->SetValue2(v);
    auto* other = FindPageControlAs<CTwoWaySliderUI>(center ? m_names.marginSlider : m_names.centerSlider);
    if (other) {
        other->SetMinSlidValue(v >= 0 ? other->GetMinValue() : other->GetMinValue() - v);
        other->SetMaxSlidValue(v >= 0 ? other->GetMaxValue() - v : other->GetMaxValue());
    }
    if (!write && other && FindPageControl(otherEdit)) {
        SetControlAttribute(otherEdit, L"iMaxValue", Decimal(other->GetMaxSlidValue()), true);
        SetControlAttribute(otherEdit, L"iMinValue", Decimal(other->GetMinSlidValue()), true);
        SetControlToolTip(otherEdit, RangeText(L"Digital_Input_Range_ttp", other->GetMinSlidValue(),
                                               other->GetMaxSlidValue()));
    }
    auto* curve = FindPageControlAs<CJoystickCurveStrongerUI>(m_names.curve);
    if (curve) center ? curve->SetBottomLimitLine(v >= 0 ? 0 : -v) : curve->SetTopLimitLine(v >= 0 ? 0 : -v);
    if (!write) {
        SetControlVisible(center ? m_names.centerSave : m_names.marginSave, false);
        return;
    }
    // A changed limit line re-places the curve's points; without the curve control the profile's
    // points stay as they are.
    std::optional<std::pair<std::pair<int, int>, std::pair<int, int>>> points;
    if (curve) points.emplace(curve->GetThumbValue(0), curve->GetThumbValue(1));
    WriteBack(
        [&](stProfile& profile) {
            stJoystickCurve& slot = SlotOf(profile);
            if (center) slot.ptCurve[0] = CenterPoint(v);
            else slot.ptCurve[3] = MarginPoint(v);
            if (points) {
                slot.ptCurve[1] = {points->first.first, points->first.second};
                slot.ptCurve[2] = {points->second.first, points->second.second};
            }
        },
        false);
}

void CStickCurvePage::ApplyCurve(WPARAM a, LPARAM b) {
    const stPoint pa{int(a & 0xFFFF), int((a >> 16) & 0xFFFF)};
    const stPoint pb{int(b & 0xFFFF), int((b >> 16) & 0xFFFF)};
    WriteBack(
        [&](stProfile& profile) {
            SlotOf(profile).ptCurve[1] = pa;
            SlotOf(profile).ptCurve[2] = pb;
        },
        false);
}

// ---- bindings

void CStickCurvePage::StoreBinding(int direction, int mapType, const std::vector<int>& keys) {
    WriteBack(
        [&](stProfile& profile) {
            stKeyMap& key = SlotOf(profile).directional[direction].key;
            key.nMapType = mapType;
            key.vecKeys = keys;
        },
        true);
}

void CStickCurvePage::OnKeymapSave(DuiLib::TNotifyUI& msg) {
    for (size_t d = 0; d < 4; ++d) {
        if (!SameName(msg, m_names.keyButton[d])) continue;
        auto* button = dynamic_cast<CKeymapSelBtnUI*>(msg.pSender);
        if (!button) return;
        return StoreBinding(int(d), button->GetKeymapType(), *button->GetKeys());
    }
}

// ---- key capture

void CStickCurvePage::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(Trace("OnSelectChanged"));
    LogNotify("OnSelectChanged", msg, true);
    for (size_t d = 0; d < 4; ++d)
        if (SameName(msg, m_names.captureBox[d])) return ToggleCapture(int(d), msg.wParam != 0);
}

void CStickCurvePage::ToggleCapture(int direction, bool selected) {
    const std::wstring& box = m_names.captureBox[direction];
    int nKey = 0, type = 0;
    std::vector<int> keys;
    bool turbo = false;
    GetControlKeymap(box, nKey, type, keys, turbo);
    if (selected) {
        SetControlKeymap(box, nKey, -1, {}, turbo);
        SetControlAttribute(box, L"RecordStartTime", Decimal(int(GetTickCount())), true);
        SetControlText(box, LanguageText(L"Press_button_to_bind_text"));
        BeginCaptureTestMode();
        return;
    }
    EndCaptureTestMode();
    if (type == -1) {
        // Nothing taken: the controller's report brings the stored binding back.
        WriteBack([](stProfile&) {}, true);
        return;
    }
    StoreBinding(direction, type, keys);
}

bool CStickCurvePage::IsCapturing(const std::wstring& box) {
    auto* check = FindPageControlAs<DuiLib::CCheckBoxUI>(box);
    return check && check->IsSelected();
}

void CStickCurvePage::TakeKey(const std::wstring& box, int key, bool keyboard) {
    if (!IsCapturing(box)) return;
    int nKey = 0, type = 0;
    std::vector<int> keys;
    bool turbo = false;
    GetControlKeymap(box, nKey, type, keys, turbo);
    // Keyboard keys and controller buttons never share a binding.
    if (type == (keyboard ? 0 : 1) || keys.size() >= 3 || std::find(keys.begin(), keys.end(), key) != keys.end())
        return;
    const bool modifier = keyboard && ((key >= VK_LSHIFT && key <= VK_RMENU) || key == VK_LWIN || key == VK_RWIN);
    if (keyboard) {
        int modifiers = 0, others = 0;
        CProfileAdaptor::CountKeyboardKeys(modifiers, others, keys);
        if ((modifier && modifiers >= 1) || (!modifier && others >= 2)) return;
    }
    if (keys.empty()) SetTimer(m_hWnd, kCaptureEndTimer, 100, nullptr);
    if (modifier) keys.insert(keys.begin(), key);
    else keys.push_back(key);
    SetControlKeymap(box, nKey, keyboard ? 1 : 0, keys, turbo);
    if (keys.size() == 3) UnselectCheckBox(box);
}

void CStickCurvePage::OnKeyDown(WPARAM wParam) {
    int vk = int(wParam);
    if (vk == VK_SHIFT) vk = VK_LSHIFT;
    if (vk == VK_CONTROL) vk = VK_LCONTROL;
    if (vk == VK_MENU) vk = VK_LMENU;
    if (CProfileAdaptor::Transform2HWKeyboard(vk, 0) == 0) return;
    for (const std::wstring& box : m_names.captureBox) TakeKey(box, vk, true);
}

LRESULT CStickCurvePage::OnGamepadKeyReport(WPARAM wParam, LPARAM, BOOL&) {
    const auto* report = reinterpret_cast<const uint8_t*>(wParam);
    if (!report) return 0;
    uint32_t pressed = 0;
    int16_t ly = 0;
    std::memcpy(&pressed, report + 3, sizeof(pressed));
    std::memcpy(&ly, report + 9, sizeof(ly));
    if (ly > kStickGestureThreshold) {
        for (const std::wstring& box : m_names.captureBox) {
            if (!IsCapturing(box)) continue;
            int nKey = 0, type = 0;
            std::vector<int> keys;
            bool turbo = false;
            GetControlKeymap(box, nKey, type, keys, turbo);
            SetControlKeymap(box, nKey, 0, {-1}, turbo);
            UnselectCheckBox(box);
        }
    }
    if (pressed == 0) return 0;
    std::vector<uint32_t> bits;
    CProfileAdaptor::SplitHWkeyBits(pressed, bits);
    for (uint32_t bit : bits) {
        const int key = CProfileAdaptor::Transform2AppKey(bit);
        if (key == -2) continue;
        for (const std::wstring& box : m_names.captureBox) TakeKey(box, key, false);
    }
    return 0;
}

void CStickCurvePage::CheckCaptureTimeout() {
    for (const std::wstring& box : m_names.captureBox) {
        if (!IsCapturing(box)) continue;
        // The tick count wraps after 49 days: the start is kept as 32 bits and subtracted unsigned.
        const uint32_t started = uint32_t(advanced::ReadInt(GetControlCustomAttribute(box, L"RecordStartTime")));
        if (uint32_t(GetTickCount()) - started > kCaptureTimeoutMs) UnselectCheckBox(box);
    }
}

void CStickCurvePage::EndCaptures() {
    for (const std::wstring& box : m_names.captureBox) UnselectCheckBox(box);
}
