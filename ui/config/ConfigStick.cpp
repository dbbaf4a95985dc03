// The editor's stick section: the custom and preset curves of the older profile forms, the three curve
// slots of the newer ones (curve editor, centre, margin and stabilisation sliders, centre-point fields,
// directional trigger percentages), the dead zone, the step buttons and the stick tabs. The families of
// controls are addressed by side, slot and direction words; one table maps every name to its handler.
#include <skinkit/edit.h>
#include <skinkit/layouts.h>
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "DeviceTypes.h"
#include "Log.h"
#include "config/ConfigUIMgr.h"
#include "controls/CurveGeometry.h"
#include "controls/DigitalBox.h"
#include "controls/JoystickCompensationDeadzoneUI.h"
#include "controls/JoystickCurveCustomUI.h"
#include "controls/JoystickCurvePresetUI.h"
#include "controls/JoystickCurveStrongerUI.h"
#include "controls/JoystickDeadzoneUI.h"
#include "controls/MySliderUI.h"
#include "controls/TwoWaySliderUI.h"
#include "core/Global.h"
#include "profile/ProfileAdaptor.h"
#include "win32/format.h"

namespace {

const wchar_t* const kSide[2] = {L"left", L"right"};
const wchar_t* const kSideCap[2] = {L"Left", L"Right"};
const wchar_t* const kSlot[3] = {L"Default", L"Curve_1", L"Curve_2"};
const wchar_t* const kDirection[4] = {L"Up", L"Down", L"Left", L"Right"};
// Curve types 1 to 3 (0 is the custom curve).
const wchar_t* const kPresetCap[4] = {L"Custom", L"Delayed", L"Performance", L"Instant"};
const wchar_t* const kPreset[4] = {L"custom", L"delayed", L"performance", L"instant"};
const wchar_t* const kSlotOption[3] = {L"default", L"curve1", L"curve2"};

// The image holds the centre offset in 16 signed bits and the stabilisation in one signed byte.
constexpr int kOffsetMin = INT16_MIN, kOffsetMax = INT16_MAX;

enum class Kind {
    CustomCurve,  // side
    PresetCurve,  // side, index = curve type
    PointCentre,  // side
    PointMargin,  // side
    DeadZone,     // side
    PresetSlider, // side, index = curve type
    RestoreCustom,
    CurveType, // side, index = curve type
    SlotPage,  // side, slot
    StickTab,  // side
    SlotSlider, // side, slot, index 0 centre, 1 margin, 2 stabilisation
    SlotCurve,  // side, slot
    SlotRestore,
    OffsetEdit,  // side, slot, index 0 X, 1 Y
    CurrentEdit, // side, slot, index 0 X, 1 Y
    OffsetArrow, // side, slot, index = direction
    Percent,     // side, slot, index = direction
    StepButton,  // index -1 minus, +1 plus
};

struct stEntry {
    std::wstring name;
    Kind kind;
    int side = 0, slot = 0, index = 0;
};

template <class... A> std::wstring Format(const wchar_t* format, const A&... args) {
    wchar_t text[160];
    swprintf_s(text, format, args...);
    return text;
}

std::wstring CurveName(int side, int type) {
    return type == 0 ? Format(L"JoystickCurveCustomCtrl%s", kSideCap[side])
                     : Format(L"JoystickCurveCtrl%s%s", kPresetCap[type], kSideCap[side]);
}
std::wstring StrongerName(int side, int slot) {
    return Format(L"JoystickCurveStrongerCtrl%s_%s", kSideCap[side], kSlot[slot]);
}
std::wstring SlotSliderName(int side, int slot, int kind) {
    static const wchar_t* const kinds[3] = {L"rocker_center", L"rocker_margin", L"stabilization_factor"};
    return Format(L"twowayslider_%s_%s_%s", kinds[kind], kSide[side], kSlot[slot]);
}
std::wstring CompensationName(int side, int slot) {
    return Format(L"JoystickCompensationDeadzoneCtrl%s_%s", kSideCap[side], kSlot[slot]);
}
std::wstring OffsetEditName(int side, int slot, int axis) {
    return Format(L"editJoystickCenterPointOffset_%s_%s_%s", axis ? L"Y" : L"X", kSide[side], kSlot[slot]);
}
std::wstring CurrentEditName(int side, int slot, int axis) {
    return Format(L"editJoystickCenterPointCurrentPosition_%s_%s_%s", axis ? L"Y" : L"X", kSide[side],
                  kSlot[slot]);
}
std::wstring PercentName(int side, int slot, int direction) {
    return Format(L"btnPercent%s_JoystickDirectionalTrigger_%s_%s", kDirection[direction], kSide[side],
                  kSlot[slot]);
}

const std::vector<stEntry>& Entries() {
    static const std::vector<stEntry> entries = [] {
        std::vector<stEntry> all;
        for (int side = 0; side < 2; ++side) {
            const wchar_t* s = kSide[side];
            for (int type = 0; type < 4; ++type) {
                all.push_back({CurveName(side, type), type ? Kind::PresetCurve : Kind::CustomCurve, side, 0, type});
                all.push_back({Format(L"opt_joystick_curve_%s_%s", kPreset[type], s), Kind::CurveType, side, 0, type});
                if (type)
                    all.push_back({Format(L"myslider_joystick_curve_%s_%s", kPreset[type], s), Kind::PresetSlider,
                                   side, 0, type});
            }
            all.push_back({Format(L"myslider_rocker_center_%s", s), Kind::PointCentre, side});
            all.push_back({Format(L"myslider_rocker_margin_%s", s), Kind::PointMargin, side});
            all.push_back({Format(L"myslider_joystick_deadzone_%s", s), Kind::DeadZone, side});
            all.push_back({Format(L"btn_joystick_curve_restore_%s", s), Kind::RestoreCustom, side});
            all.push_back({Format(L"option_joystick_%s", s), Kind::StickTab, side});
            for (int slot = 0; slot < 3; ++slot) {
                all.push_back({Format(L"opt_joystick_curve%s_%s", slot ? (slot == 1 ? L"1" : L"2") : L"_default", s),
                               Kind::SlotPage, side, slot});
                for (int kind = 0; kind < 3; ++kind)
                    all.push_back({SlotSliderName(side, slot, kind), Kind::SlotSlider, side, slot, kind});
                all.push_back({StrongerName(side, slot), Kind::SlotCurve, side, slot});
                all.push_back({Format(L"btn_joystick_curve_restore_%s_%s", s, kSlot[slot]), Kind::SlotRestore, side,
                               slot});
                for (int axis = 0; axis < 2; ++axis) {
                    all.push_back({OffsetEditName(side, slot, axis), Kind::OffsetEdit, side, slot, axis});
                    all.push_back({CurrentEditName(side, slot, axis), Kind::CurrentEdit, side, slot, axis});
                }
                for (int d = 0; d < 4; ++d) {
                    all.push_back({Format(L"btn%s_JoystickCenterPointOffset_%s_%s", kDirection[d], s, kSlot[slot]),
                                   Kind::OffsetArrow, side, slot, d});
                    all.push_back({PercentName(side, slot, d), Kind::Percent, side, slot, d});
                }
            }
        }
        all.push_back({L"btn_minus", Kind::StepButton, 0, 0, -1});
        all.push_back({L"btn_plus", Kind::StepButton, 0, 0, 1});
        return all;
    }();
    return entries;
}

const stEntry* EntryOf(const DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return nullptr;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    for (const stEntry& entry : Entries())
        if (name.CompareNoCase(entry.name.c_str()) == 0) return &entry;
    return nullptr;
}

// The C library's reading of a decimal text: white space, one sign, digits up to the first other
// character; no digits read as 0. Saturates instead of overflowing.
long long ReadDecimal(const std::wstring& text) {
    const wchar_t* p = text.c_str();
    while (std::iswspace(*p)) ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
    long long value = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p)
        value = std::min<long long>(value * 10 + (*p - L'0'), LLONG_MAX / 20);
    return negative ? -value : value;
}

stPoint Unpack(LPARAM packed) {
    const auto [x, y] = curve::UnpackPoint(packed);
    return {x, y};
}

std::wstring PointsText(stPoint a, stPoint b) {
    return Format(L"(%d,%d)-(%d,%d)", a.x, a.y, b.x, b.y);
}

template <class T> T* As(DuiLib::CControlUI* control, const wchar_t* iface) {
    return control ? static_cast<T*>(control->GetInterface(iface)) : nullptr;
}

int MarginRestoreValue() {
    switch (CGlobal::GetInstance()->GetGlobalParam()->nDeviceSubType) {
    case VEXO_AMBRIEL2_PRO:
    case VEXO_PRILL:
    case VEXO_TORVY2:
    case VEXO_TORVY2_DONGLE:
        return 5;
    case VEXO_FENK:
    case VEXO_AMBRIEL2_SE:
    case VEXO_TOLK:
    case VEXO_VANDREL:
        return 3;
    default:
        return 15;
    }
}

// A two-way slider's slidable range narrowed by |by| from its full range, at the end `by`'s sign says.
void NarrowPartner(CTwoWaySliderUI* partner, int by) {
    if (!partner) return;
    if (by >= 0) {
        partner->SetMinSlidValue(partner->GetMinValue());
        partner->SetMaxSlidValue(partner->GetMaxValue() - by);
    } else {
        partner->SetMinSlidValue(partner->GetMinValue() - by);
        partner->SetMaxSlidValue(partner->GetMaxValue());
    }
}

} // namespace

// ---- shared parts

stProfile* CConfigUIMgr::EditedProfile() {
    return Loading() ? nullptr : GetCurConfigProfile(m_sLastProfileTag);
}

void CConfigUIMgr::ApplyEdited(bool readBack) {
    if (stProfile* profile = EditedProfile()) CProfileAdaptor::GetInstance()->Apply2Gamepad(profile, readBack);
}

bool CConfigUIMgr::QueueNotice(WPARAM code) {
    if (!m_pPaintManager) return false;
    DuiLib::CControlUI* anchor = FindConfigControl(L"config_setting");
    if (!anchor) anchor = FindConfigControl(L"config_tab_switch");
    if (!anchor) return false;
    m_pPaintManager->SendNotify(anchor, L"configqueued", code, 0, true);
    return true;
}

void CConfigUIMgr::OnQueued(DuiLib::TNotifyUI& msg) {
    if (msg.wParam == kNoticeFillDone) {
        if (m_nLoading > 0) --m_nLoading;
    } else if (msg.wParam == kNoticeRestoreSend) {
        ApplyEdited(true);
    }
}

int CConfigUIMgr::CurrentStickPage() const {
    auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(FindConfigControl(L"tablayout_joystick"));
    return tabs && tabs->GetCurSel() != 0 ? 1 : 0;
}

// ---- dispatch

bool CConfigUIMgr::StickClick(DuiLib::TNotifyUI& msg) {
    const stEntry* entry = EntryOf(msg);
    if (!entry) return false;
    switch (entry->kind) {
    case Kind::RestoreCustom:
        RestoreCustomCurve(entry->side);
        return true;
    case Kind::SlotRestore:
        RestoreSlot(entry->side, entry->slot);
        return true;
    case Kind::OffsetArrow: {
        // Up and Down step Y, Left and Right step X.
        static const int steps[4] = {1, -1, -1, 1};
        StepCentreOffset(entry->side, entry->slot, entry->index < 2, steps[entry->index]);
        return true;
    }
    case Kind::Percent:
        ChooseDirectionalPercent(msg, entry->side, entry->slot, entry->index);
        return true;
    case Kind::StepButton:
        StepSlider(msg, entry->index);
        return true;
    default:
        return false;
    }
}

bool CConfigUIMgr::StickSelectChanged(DuiLib::TNotifyUI& msg) {
    const stEntry* entry = EntryOf(msg);
    if (!entry) return false;
    if (entry->kind != Kind::CurveType && entry->kind != Kind::SlotPage && entry->kind != Kind::StickTab)
        return false;
    if (msg.wParam == 0) return true;
    if (entry->kind == Kind::StickTab) {
        if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(FindConfigControl(L"tablayout_joystick")))
            tabs->SelectItem(entry->side);
        return true;
    }
    const int page = entry->kind == Kind::CurveType ? entry->index : entry->slot;
    if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(
            FindConfigControl(Format(L"tablayout_joystick_curve_%s", kSide[entry->side]).c_str())))
        tabs->SelectItem(page);
    if (entry->kind == Kind::CurveType) {
        if (stProfile* profile = EditedProfile()) profile->joystick[entry->side].nCurveType = entry->index;
        ApplyEdited(false);
    }
    return true;
}

bool CConfigUIMgr::StickValueChanged(DuiLib::TNotifyUI& msg, bool released) {
    const stEntry* entry = EntryOf(msg);
    if (!entry) return false;
    switch (entry->kind) {
    case Kind::CustomCurve:
        if (released)
            ReleaseCustomCurve(msg);
        else
            DragCurvePoint(msg);
        return true;
    case Kind::PresetCurve:
        if (!released) DragCurvePoint(msg);
        return true;
    case Kind::PointCentre:
    case Kind::PointMargin:
        MovePointSlider(msg, entry->side, entry->kind == Kind::PointMargin, released);
        return true;
    case Kind::DeadZone:
        MoveDeadZone(msg, released);
        return true;
    case Kind::PresetSlider:
        MovePresetSlider(msg, entry->index, released);
        return true;
    case Kind::SlotSlider:
        MoveSlotSlider(msg, entry->side, entry->slot, entry->index, released);
        return true;
    case Kind::SlotCurve:
        MoveSlotCurve(msg, entry->side, entry->slot, released);
        return true;
    default:
        return false;
    }
}

bool CConfigUIMgr::StickTextChanged(DuiLib::TNotifyUI& msg) {
    const stEntry* entry = EntryOf(msg);
    if (!entry) return false;
    if (entry->kind == Kind::OffsetEdit) {
        ChangeCentreOffset(msg, entry->side, entry->slot, entry->index == 1);
        return true;
    }
    if (entry->kind == Kind::CurrentEdit) {
        const std::wstring x = GetControlText(CurrentEditName(entry->side, entry->slot, 0).c_str());
        const std::wstring y = GetControlText(CurrentEditName(entry->side, entry->slot, 1).c_str());
        SetControlText(Format(L"labelJoystickCenterPointCurrentPosition_%s_%s", kSide[entry->side],
                              kSlot[entry->slot]).c_str(),
                       Format(L"(%s,%s)", x.c_str(), y.c_str()).c_str());
        return true;
    }
    return false;
}

// ---- custom and preset curves

void CConfigUIMgr::DragCurvePoint(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CConfigUIMgr::OnValueChangedMove_JoystickCurve");
    const stPoint a = Unpack(LPARAM(msg.wParam)), b = Unpack(msg.lParam);
    const std::wstring label = msg.pSender->GetUserData().GetData();
    if (!label.empty()) SetControlText(label.c_str(), PointsText(a, b).c_str());
    const int side = CurrentStickPage();
    for (int type = 0; type < 4; ++type)
        if (msg.pSender->GetName() == CurveName(side, type).c_str()) {
            if (stProfile* profile = EditedProfile()) {
                profile->joystick[side].ptCurveA[type] = a;
                profile->joystick[side].ptCurveB[type] = b;
            }
            return;
        }
}

void CConfigUIMgr::ReleaseCustomCurve(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CConfigUIMgr::OnValueChanged_JoystickCurveCustomCtrl");
    LogPrintfW(L"msg.pSender->GetName(%s)", msg.pSender->GetName().GetData());
    const int side = CurrentStickPage();
    if (msg.pSender->GetName() == CurveName(side, 0).c_str())
        if (stProfile* profile = EditedProfile()) {
            profile->joystick[side].ptCurveA[0] = Unpack(LPARAM(msg.wParam));
            profile->joystick[side].ptCurveB[0] = Unpack(msg.lParam);
        }
    ApplyEdited(false);
}

void CConfigUIMgr::MovePointSlider(DuiLib::TNotifyUI& msg, int side, bool margin, bool released) {
    auto* slider = As<CMySliderUI>(msg.pSender, L"MySlider");
    if (!slider) return;
    const int v = slider->GetValue();
    SetControlText(slider->GetUserData().GetData(), std::to_wstring(v).c_str());
    auto* curve = As<CJoystickCurveCustomUI>(FindConfigControl(CurveName(side, 0).c_str()), L"JoystickCurveCustom");
    if (!curve) return;
    if (margin)
        curve->SetThumbValue(1, v >= 0 ? 100 : 100 + v, v >= 0 ? 100 - v : 100, released);
    else
        curve->SetThumbValue(0, v >= 0 ? v : 0, v >= 0 ? 0 : -v, released);
    const auto [ax, ay] = curve->GetThumbValue(0);
    const auto [bx, by] = curve->GetThumbValue(1);
    SetControlText(Format(L"joystick_curve_custom_coord_%s", kSide[side]).c_str(),
                   PointsText({ax, ay}, {bx, by}).c_str());
    if (!released) return;
    // A moved end point leaves no room for a dead zone: the dead-zone slider goes to 0 and reports it.
    if (auto* deadZone = As<CMySliderUI>(FindConfigControl(Format(L"myslider_joystick_deadzone_%s", kSide[side]).c_str()),
                                         L"MySlider"))
        deadZone->SetValue(0, true);
}

void CConfigUIMgr::MoveDeadZone(DuiLib::TNotifyUI& msg, bool released) {
    auto* slider = As<CMySliderUI>(msg.pSender, L"MySlider");
    if (!slider) return;
    const int v = slider->GetValue();
    if (DuiLib::CControlUI* label = FindConfigControl(slider->GetUserData().GetData())) {
        label->SetText(std::to_wstring(v).c_str());
        if (auto* picture = As<CJoystickDeadzoneUI>(FindConfigControl(label->GetUserData().GetData()),
                                                    L"JoystickDeadzone"))
            picture->SetValue(v);
    }
    if (msg.wParam == WPARAM(-1)) return;
    if (stProfile* profile = EditedProfile()) profile->joystick[CurrentStickPage()].nDeadzone = v;
    if (released) ApplyEdited(false);
}

void CConfigUIMgr::MovePresetSlider(DuiLib::TNotifyUI& msg, int preset, bool released) {
    auto* slider = As<CMySliderUI>(msg.pSender, L"MySlider");
    if (!slider) return;
    const int v = slider->GetValue();
    DuiLib::CControlUI* label = FindConfigControl(slider->GetUserData().GetData());
    if (!label) return;
    label->SetText(std::to_wstring(v).c_str());
    auto* curve = As<CJoystickCurveSpecificUI>(FindConfigControl(label->GetUserData().GetData()),
                                               L"JoystickCurveSpecific");
    if (!curve) return;
    const double width = slider->GetMaxValue() - slider->GetMinValue();
    const double offset = width > 0 ? (v - width / 2) / width * curve->GetFloatRangeY() : 0;
    const auto [bx, by] = curve->GetFixedPointCoordPos(1);
    const int y = int(preset == 1 ? by - offset : by + offset);
    curve->SetFloatPointValueY(y);
    // The control refuses heights outside 0..100; the profile takes the height it shows.
    const int shown = curve->GetFloatPoint().second;
    const auto [ax, ay] = curve->GetFixedPointCoordPos(0);
    if (stProfile* profile = EditedProfile()) {
        stJoystick& stick = profile->joystick[CurrentStickPage()];
        stick.ptCurveA[preset] = {ax, ay};
        stick.ptCurveB[preset] = {bx, shown};
    }
    if (released) ApplyEdited(false);
}

void CConfigUIMgr::RestoreCustomCurve(int side) {
    CScopeLog trace(side ? "CConfigUIMgr::OnClick_btn_joystick_curve_restore_right"
                         : "CConfigUIMgr::OnClick_btn_joystick_curve_restore_left");
    if (auto* curve = As<CJoystickCurveCustomUI>(FindConfigControl(CurveName(side, 0).c_str()), L"JoystickCurveCustom")) {
        curve->SetThumbValue(0, 30, 30, false);
        curve->SetThumbValue(1, 70, 70, false);
        const std::wstring label = curve->GetUserData().GetData();
        if (!label.empty()) SetControlText(label.c_str(), PointsText({30, 30}, {70, 70}).c_str());
    }
    if (stProfile* profile = EditedProfile()) {
        profile->joystick[side].ptCurveA[0] = {30, 30};
        profile->joystick[side].ptCurveB[0] = {70, 70};
    }
    ApplyEdited(false);
}

// ---- curve slots

void CConfigUIMgr::MoveSlotSlider(DuiLib::TNotifyUI& msg, int side, int slot, int kind, bool released) {
    auto* slider = As<CTwoWaySliderUI>(msg.pSender, L"TwoWaySlider");
    if (!slider) return;
    int v = slider->GetValue();
    const bool display = !released && msg.wParam == WPARAM(-1);
    auto* picture = As<CJoystickCompensationDeadzoneUI>(FindConfigControl(CompensationName(side, slot).c_str()),
                                                        L"JoystickCompensationDeadzone");
    auto* curve = As<CJoystickCurveStrongerUI>(FindConfigControl(StrongerName(side, slot).c_str()),
                                               L"JoystickCurveStronger");
    DuiLib::CControlUI* label = FindConfigControl(slider->GetUserData().GetData());
    stJoystickCurve* fields = nullptr;
    if (stProfile* profile = EditedProfile()) fields = &profile->joystick[side].curve[slot];
    if (kind == 2) {
        // -s must fit the signed byte of the image; the slider shows what is stored.
        const int clamped = std::clamp(v, -INT8_MAX, -INT8_MIN);
        if (clamped != v) slider->SetSlideValue(v = clamped, false);
        if (label) label->SetText(std::to_wstring(v).c_str());
        if (fields) fields->nStabilization = int8_t(-v);
    } else if (kind == 0) {
        if (label) {
            label->SetText(std::to_wstring(v).c_str());
            if (picture) picture->SetValue(v);
        }
        NarrowPartner(As<CTwoWaySliderUI>(FindConfigControl(SlotSliderName(side, slot, 1).c_str()), L"TwoWaySlider"),
                      v);
        if (curve) curve->SetBottomLimitLine(v < 0 ? -v : 0);
        if (fields && !display) fields->ptCurve[0] = v > 0 ? stPoint{v, 0} : stPoint{0, -v};
    } else {
        const stGlobalParam& device = *CGlobal::GetInstance()->GetGlobalParam();
        if (released && device.nDeviceType == DT_VORBO_SERIES && device.nDeviceSubType == VEXO_FENK_HALL && v >= 0 &&
            v < 15) {
            v = 15;
            slider->SetSlideValue(15, false);
        }
        if (label) {
            label->SetText(std::to_wstring(v).c_str());
            if (picture) picture->SetValue2(v);
        }
        NarrowPartner(As<CTwoWaySliderUI>(FindConfigControl(SlotSliderName(side, slot, 0).c_str()), L"TwoWaySlider"),
                      v);
        if (curve) curve->SetTopLimitLine(v < 0 ? -v : 0);
        if (fields && !display)
            fields->ptCurve[3] = v > 0 ? stPoint{100 - v, 100} : v < 0 ? stPoint{100, 100 + v} : stPoint{100, 100};
    }
    if (released) ApplyEdited(false);
}

void CConfigUIMgr::MoveSlotCurve(DuiLib::TNotifyUI& msg, int side, int slot, bool released) {
    const stPoint a = Unpack(LPARAM(msg.wParam)), b = Unpack(msg.lParam);
    if (!released) {
        const std::wstring label = msg.pSender->GetUserData().GetData();
        if (!label.empty()) SetControlText(label.c_str(), PointsText(a, b).c_str());
    }
    if (stProfile* profile = EditedProfile()) {
        profile->joystick[side].curve[slot].ptCurve[1] = a;
        profile->joystick[side].curve[slot].ptCurve[2] = b;
    }
    if (released) ApplyEdited(false);
}

void CConfigUIMgr::RestoreSlot(int side, int slot) {
    static const char* const kSideText[2] = {"left", "right"};
    static const char* const kSlotText[3] = {"Default", "Curve_1", "Curve_2"};
    CScopeLog trace(std::string("CConfigUIMgr::OnClick_btn_joystick_curve_restore_") + kSideText[side] + "_" +
                    kSlotText[slot]);
    const int margin = MarginRestoreValue();
    if (auto* curve = As<CJoystickCurveStrongerUI>(FindConfigControl(StrongerName(side, slot).c_str()),
                                                   L"JoystickCurveStronger")) {
        curve->SetThumbValue(0, 30, 30, false);
        curve->SetThumbValue(1, 70, 70, false);
        const std::wstring label = curve->GetUserData().GetData();
        if (!label.empty()) SetControlText(label.c_str(), PointsText({30, 30}, {70, 70}).c_str());
    }
    stProfile* profile = EditedProfile();
    if (profile) {
        profile->joystick[side].curve[slot].ptCurve[1] = {30, 30};
        profile->joystick[side].curve[slot].ptCurve[2] = {70, 70};
    }
    auto reset = [&](int kind, int value) {
        DuiLib::CControlUI* control = FindConfigControl(SlotSliderName(side, slot, kind).c_str());
        if (auto* slider = As<CTwoWaySliderUI>(control, L"TwoWaySlider")) {
            slider->SetSlideValue(value, false);
            m_pPaintManager->SendNotify(control, L"movevaluechanged", 0, 0, false);
        }
    };
    reset(0, 12);
    reset(1, margin);
    if (slot > 0) {
        const std::wstring key = Format(L"btnSelectCurve%dKey_%s", slot, kSideCap[side]);
        if (DuiLib::CControlUI* button = FindConfigControl(key.c_str())) {
            button->SetResourceText(true);
            button->SetText(L"curve_key_empty_text");
            button->SetUserData(L"Empty");
        }
        if (profile) profile->joystick[side].curve[slot].nSwitchKey = 32;
    }
    reset(2, 0);
    if (profile) {
        stJoystickCurve& fields = profile->joystick[side].curve[slot];
        fields.ptCenterOffset = {0, 0};
        for (stDirectionalTrigger& trigger : fields.directional) {
            trigger.nPercent = 0;
            trigger.key.nMapType = 0;
            trigger.key.vecKeys = {-1};
        }
    }
    // The curve editor reports its moved thumbs through the queue; the profile goes out after them.
    QueueNotice(kNoticeRestoreSend);
}

// ---- centre points and directional triggers

void CConfigUIMgr::ChangeCentreOffset(DuiLib::TNotifyUI& msg, int side, int slot, bool yAxis) {
    const std::wstring xName = OffsetEditName(side, slot, 0), yName = OffsetEditName(side, slot, 1);
    const std::wstring labelName = Format(L"labelJoystickCenterPointOffset_%s_%s", kSide[side], kSlot[slot]);
    auto refreshLabel = [&] {
        SetControlText(labelName.c_str(), Format(L"(%s,%s)", GetControlText(xName.c_str()).c_str(),
                                                 GetControlText(yName.c_str()).c_str())
                                              .c_str());
    };
    refreshLabel();
    if (msg.wParam == WPARAM(-1)) return;
    const long long typed = ReadDecimal(msg.pSender->GetText().GetData());
    const int value = int(std::clamp<long long>(typed, kOffsetMin, kOffsetMax));
    if (value != typed) {
        // The edit shows what the image can hold.
        msg.pSender->SetText(std::to_wstring(value).c_str());
        refreshLabel();
    }
    stProfile* profile = EditedProfile();
    if (!profile) return;
    stPoint& offset = profile->joystick[side].curve[slot].ptCenterOffset;
    (yAxis ? offset.y : offset.x) = value;
    ApplyEdited(false);
}

void CConfigUIMgr::StepCentreOffset(int side, int slot, bool yAxis, int step) {
    DuiLib::CControlUI* edit = FindConfigControl(OffsetEditName(side, slot, yAxis ? 1 : 0).c_str());
    if (!edit) return;
    const long long value =
        std::clamp<long long>(ReadDecimal(edit->GetText().GetData()) + step, kOffsetMin, kOffsetMax);
    edit->SetText(std::to_wstring(value).c_str());
    m_pPaintManager->SendNotify(edit, L"textchanged", 0, 0, true);
}

void CConfigUIMgr::ChooseDirectionalPercent(DuiLib::TNotifyUI& msg, int side, int slot, int direction) {
    DuiLib::CControlUI* button = msg.pSender;
    const wchar_t* attribute = button->GetCustomAttribute(L"iPercent");
    const int current = attribute ? int(ReadDecimal(attribute)) : 0;
    DuiLib::CResourceManager* texts = DuiLib::CResourceManager::GetInstance();
    const std::wstring title = texts->GetText(L"Trigger_the_trip_text").GetData();
    const std::wstring tip = texts->GetText(L"Trigger_the_trip_text_percent_input_tips_text").GetData();
    const int v = CDigitalBox::ShowDigitalBox(OwnerWindow(), tip, title.c_str(), current, 0, 100);
    if (v == kDigitalBoxCancelled) return;
    button->RemoveCustomAttribute(L"iPercent");
    button->AddCustomAttribute(L"iPercent", std::to_wstring(v).c_str());
    button->SetResourceText(false);
    button->SetText(Format(L"%d%%", v).c_str());
    if (stProfile* profile = EditedProfile()) {
        profile->joystick[side].curve[slot].directional[direction].nPercent = v;
        ApplyEdited(false);
    }
}

void CConfigUIMgr::StepSlider(DuiLib::TNotifyUI& msg, int step) {
    const std::wstring name = msg.pSender->GetUserData().GetData();
    auto* slider = dynamic_cast<DuiLib::CSliderUI*>(FindConfigControl(name.c_str()));
    if (!slider) return;
    const int v = slider->GetValue(), s = slider->GetStep();
    int next;
    if (step < 0) {
        if (v < slider->GetMinValue() + s) return;
        next = v - s;
    } else {
        if (v > slider->GetMaxValue() - s) return;
        next = v + s;
    }
    if (name.find(L"twowayslider") != std::wstring::npos) {
        if (auto* twoWay = As<CTwoWaySliderUI>(slider, L"TwoWaySlider")) twoWay->SetSlideValue(next, false);
    } else if (auto* my = As<CMySliderUI>(slider, L"MySlider")) {
        my->SetSlideValue(next, false);
    } else {
        return;
    }
    m_pPaintManager->SendNotify(slider, L"valuechanged", 0, 0, false);
}

// ---- the fill

void CConfigUIMgr::LoadStickSection(const stProfile& profile) {
    CScopeLog trace("CConfigUIMgr::LoadStickSection");
    DuiLib::CPaintManagerUI& pm = *m_pPaintManager;
    for (int side = 0; side < 2; ++side) {
        const stJoystick& stick = profile.joystick[side];
        const wchar_t* s = kSide[side];
        // The curve types of the older forms.
        if (const std::vector<DuiLib::CControlUI*>* group = pm.GetOptionGroup(Format(L"joystick_curve_bar_%s", s).c_str());
            group && stick.nCurveType >= 0 && stick.nCurveType < int(group->size()))
            if (auto* option = dynamic_cast<DuiLib::COptionUI*>((*group)[size_t(stick.nCurveType)]))
                option->Selected(true, false);
        if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(
                FindControlInLayout(L"vlJoystick", Format(L"tablayout_joystick_curve_%s", s).c_str())))
            tabs->SelectItem(std::clamp(stick.nCurveType, 0, 3), false);
        const stPoint a = stick.ptCurveA[0], b = stick.ptCurveB[0];
        if (auto* curve = As<CJoystickCurveCustomUI>(FindConfigControl(CurveName(side, 0).c_str()), L"JoystickCurveCustom")) {
            curve->SetThumbValue(0, a.x, a.y, false);
            curve->SetThumbValue(1, b.x, b.y, false);
            SetControlText(curve->GetUserData().GetData(), PointsText(a, b).c_str());
        }
        const int centre = a.x != 0 ? a.x : -a.y;
        const int margin = b.x != 100 ? b.x - 100 : b.y != 100 ? 100 - b.y : 0;
        for (const auto& [name, value] : {std::pair{Format(L"myslider_rocker_center_%s", s), centre},
                                          std::pair{Format(L"myslider_rocker_margin_%s", s), margin}})
            if (auto* slider = As<CMySliderUI>(FindConfigControl(name.c_str()), L"MySlider")) {
                slider->SetValue(value, false);
                SetControlText(slider->GetUserData().GetData(), std::to_wstring(slider->GetValue()).c_str());
            }
        if (DuiLib::CControlUI* control = FindConfigControl(Format(L"myslider_joystick_deadzone_%s", s).c_str()))
            if (auto* slider = As<CMySliderUI>(control, L"MySlider")) {
                slider->SetValue(stick.nDeadzone, false);
                pm.SendNotify(control, L"valuechanged", WPARAM(-1), 0, false);
            }
        for (int type = 1; type < 4; ++type) {
            auto* curve = As<CJoystickCurveSpecificUI>(FindConfigControl(CurveName(side, type).c_str()),
                                                       L"JoystickCurveSpecific");
            auto* slider = As<CMySliderUI>(
                FindConfigControl(Format(L"myslider_joystick_curve_%s_%s", kPreset[type], s).c_str()), L"MySlider");
            if (!curve) continue;
            const int stored = stick.ptCurveB[type].y;
            // Shows both points in the curve's label through its own report.
            curve->SetFloatPointValueY(stored);
            if (!slider) continue;
            const double width = slider->GetMaxValue() - slider->GetMinValue();
            const double range = curve->GetFloatRangeY() ? curve->GetFloatRangeY() : 1;
            const int by = curve->GetFixedPointCoordPos(1).second;
            const double delta = type == 1 ? by - stored : stored - by;
            slider->SetValue(int(std::lround(delta / range * width + width / 2)), false);
            SetControlText(slider->GetUserData().GetData(), std::to_wstring(slider->GetValue()).c_str());
        }
        // The curve slots of the newer forms: the sliders first, so that the curve editors' bands are
        // in place before their thumbs are set.
        for (int slot = 0; slot < 3; ++slot) {
            const stJoystickCurve& fields = stick.curve[slot];
            const stPoint rc = fields.ptCurve[0], rm = fields.ptCurve[3];
            const int values[3] = {rc.x != 0 ? rc.x : -rc.y, rm.x != 100 ? 100 - rm.x : rm.y != 100 ? rm.y - 100 : 0,
                                   -fields.nStabilization};
            CTwoWaySliderUI* sliders[3];
            for (int kind = 0; kind < 3; ++kind) {
                sliders[kind] = As<CTwoWaySliderUI>(FindConfigControl(SlotSliderName(side, slot, kind).c_str()),
                                                    L"TwoWaySlider");
                if (sliders[kind]) {
                    // A range narrowed for the last profile would refuse this one's value.
                    sliders[kind]->SetMinSlidValue(sliders[kind]->GetMinValue());
                    sliders[kind]->SetMaxSlidValue(sliders[kind]->GetMaxValue());
                }
            }
            for (int kind = 0; kind < 3; ++kind)
                if (sliders[kind]) {
                    sliders[kind]->SetSlideValue(values[kind], false);
                    pm.SendNotify(sliders[kind], L"movevaluechanged", WPARAM(-1), 0, false);
                }
            if (auto* curve = As<CJoystickCurveStrongerUI>(FindConfigControl(StrongerName(side, slot).c_str()),
                                                           L"JoystickCurveStronger")) {
                curve->SetThumbValue(0, fields.ptCurve[1].x, fields.ptCurve[1].y, false);
                curve->SetThumbValue(1, fields.ptCurve[2].x, fields.ptCurve[2].y, false);
                curve->CalcValueOld();
                SetControlText(curve->GetUserData().GetData(), PointsText(fields.ptCurve[1], fields.ptCurve[2]).c_str());
            }
            for (int axis = 0; axis < 2; ++axis) {
                SetControlText(OffsetEditName(side, slot, axis).c_str(),
                               std::to_wstring(axis ? fields.ptCenterOffset.y : fields.ptCenterOffset.x).c_str());
                SetControlText(CurrentEditName(side, slot, axis).c_str(),
                               std::to_wstring(axis ? fields.ptAux.y : fields.ptAux.x).c_str());
            }
            for (const std::wstring& name : {OffsetEditName(side, slot, 1), CurrentEditName(side, slot, 1)})
                if (DuiLib::CControlUI* edit = FindConfigControl(name.c_str()))
                    pm.SendNotify(edit, L"textchanged", WPARAM(-1), 0, true);
            for (int d = 0; d < 4; ++d)
                if (DuiLib::CControlUI* button = FindConfigControl(PercentName(side, slot, d).c_str())) {
                    const int percent = fields.directional[d].nPercent;
                    button->SetResourceText(false);
                    button->SetText(Format(L"%d%%", percent).c_str());
                    button->RemoveCustomAttribute(L"iPercent");
                    button->AddCustomAttribute(L"iPercent", std::to_wstring(percent).c_str());
                }
        }
    }
}
