#include "ModernNavigation.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <tuple>

#include "WindowMessages.h"
#include "controls/JoystickCurveStrongerUI.h"
#include "controls/MySliderUI.h"
#include "controls/XinputMonitorCenter.h"

using namespace DuiLib;

namespace {

const wchar_t kEditMode[] = L"bIsEditMode";
const wchar_t kEditIcon[] = L"file='UI\\Edit.png' dest='2,2,18,18'";
const wchar_t kSliderBefore[] = L"iOriginalVallue_BeforeGamepadEdit";
// The slider's own background image while the edit icon replaces it; kept on each slider.
const wchar_t kSliderImageBefore[] = L"strBkImageBeforeGamepadEdit";
const wchar_t* const kCurveBefore[2][2] = {
    {L"iOriginalVallue_A_X_BeforeGamepadEdit", L"iOriginalVallue_A_Y_BeforeGamepadEdit"},
    {L"iOriginalVallue_B_X_BeforeGamepadEdit", L"iOriginalVallue_B_Y_BeforeGamepadEdit"},
};
const wchar_t* const kKeyCaptureNames[] = {L"checkboxMappingKeyM", L"checkboxTurboKey", L"checkboxKeymap"};
const wchar_t* const kOwnKeyDialogs[] = {L"TurboKeySelectDlg_Wnd", L"CurveKeySelectDlg_Wnd",
                                         L"KeymapSelKeyWnd"};
constexpr DWORD kStartBackMs = 500;

// The last Start or Back release of the process.
int g_lastReleased = -1;
DWORD g_lastReleaseTick = 0;

bool Contains(const CDuiString& text, LPCTSTR part) {
    return text.str().find(part) != std::wstring::npos;
}
bool ClassIs(CControlUI* c, LPCTSTR cls) {
    return c->GetClass() && std::wcscmp(c->GetClass(), cls) == 0;
}
bool IsEditClass(CControlUI* c) {
    return ClassIs(c, L"EditUI") || ClassIs(c, L"NumericEditUI");
}
bool IsCurvePoint(CControlUI* c) {
    return ClassIs(c, L"ButtonUI") && Contains(c->GetName(), L"btnCurvePoint_");
}

int ToInt(LPCTSTR text) {
    return text ? static_cast<int>(std::wcstol(text, nullptr, 10)) : 0;
}
int IntAttribute(CControlUI* c, LPCTSTR name) {
    return ToInt(c->GetCustomAttribute(name));
}

// The kit's add does not replace and ignores empty values: remove first.
void SetAttribute(CControlUI* c, LPCTSTR name, const std::wstring& value) {
    c->RemoveCustomAttribute(name);
    c->AddCustomAttribute(name, value.c_str());
}

void Key(BYTE vk, bool up) {
    keybd_event(vk, 0, up ? KEYEVENTF_KEYUP : 0, 0);
}
void Press(BYTE vk) {
    Key(vk, false);
    Key(vk, true);
}

bool IsSelectedKeyCapture(CControlUI* c) {
    if (!ClassIs(c, L"CheckBoxUI") || !c->IsVisible()) return false;
    const bool capture = std::any_of(std::begin(kKeyCaptureNames), std::end(kKeyCaptureNames),
                                     [&](LPCTSTR n) { return Contains(c->GetName(), n); });
    auto* box = static_cast<CCheckBoxUI*>(c->GetInterface(L"CheckBox"));
    return capture && box && box->IsSelected();
}

std::wstring WindowClassName(HWND hwnd) {
    wchar_t buffer[256] = {};
    GetClassNameW(hwnd, buffer, 256);
    return buffer;
}

void Notify(CPaintManagerUI& pm, CControlUI* c, LPCTSTR type) {
    pm.SendNotify(c, type, 0, 0, true);
}

CMySliderUI* AsSlider(CControlUI* c) {
    return static_cast<CMySliderUI*>(c->GetInterface(L"MySlider"));
}

// Within the slider's limits, and only a changed value reaches the slider (and its "valuechanged").
void SetSliderValue(CMySliderUI* s, int value) {
    value = std::clamp(value, s->GetMinValue(), std::max(s->GetMinValue(), s->GetMaxValue()));
    if (value != s->GetValue()) s->SetValue(value, true);
}

} // namespace

CModernNavigation::CModernNavigation(CPaintManagerUI& pm, PageLookup findPageControl, CurveAccess curves)
    : m_pm(pm), m_findPageControl(std::move(findPageControl)), m_curves(std::move(curves)),
      m_nav(pm, CFocusNavigator::WindowClasses(), [this](LPCTSTR name) { return FindPageControl(name); }) {}

CModernNavigation::CurveAccess CModernNavigation::ProgramCurves() {
    auto curveOf = [](CControlUI* c) -> CJoystickCurveCustomUI* {
        if (auto* stronger =
                static_cast<CJoystickCurveStrongerUI*>(c->GetInterface(L"JoystickCurveStronger")))
            return stronger;
        return static_cast<CJoystickCurveCustomUI*>(c->GetInterface(L"JoystickCurveCustom"));
    };
    CurveAccess access;
    access.get = [curveOf](CControlUI* c, int thumb, int& x, int& y) {
        CJoystickCurveCustomUI* curve = curveOf(c);
        if (!curve) return false;
        std::tie(x, y) = curve->GetThumbValue(thumb);
        return true;
    };
    access.set = [curveOf](CControlUI* c, int thumb, int x, int y, bool notify) {
        if (CJoystickCurveCustomUI* curve = curveOf(c)) curve->SetThumbValue(thumb, x, y, notify);
    };
    access.area = [](CControlUI* c) {
        auto* stronger = static_cast<CJoystickCurveStrongerUI*>(c->GetInterface(L"JoystickCurveStronger"));
        if (!stronger) return RECT{0, 0, 100, 100};
        return RECT{0, stronger->GetBottomLimitLine(), 100, 100 - stronger->GetTopLimitLine()};
    };
    return access;
}

CControlUI* CModernNavigation::FindPageControl(LPCTSTR name) const {
    return m_findPageControl ? m_findPageControl(name) : m_pm.FindControl(name);
}

bool CModernNavigation::IsControlVisible(LPCTSTR name) const {
    CControlUI* c = FindPageControl(name);
    return c && c->IsVisible();
}

bool CModernNavigation::IsActive() const {
    return CFocusNavigator::IsWindowOrChildActive(Own());
}

bool CModernNavigation::IsInEditMode(CControlUI* c) {
    LPCTSTR v = c->GetCustomAttribute(kEditMode);
    return v && *v && ToInt(v) != 0;
}

void CModernNavigation::SendShowHideHotkey() {
    Key(VK_CONTROL, false);
    Key(VK_SHIFT, false);
    Key(VK_MENU, false);
    Key('D', false);
    Key('D', true);
    Key(VK_MENU, true);
    Key(VK_SHIFT, true);
    Key(VK_CONTROL, true);
}

void CModernNavigation::ResetStartBackPair() {
    g_lastReleased = -1;
    g_lastReleaseTick = 0;
}

LRESULT CModernNavigation::OnGamepadButtonPressed(WPARAM, LPARAM, BOOL&) {
    (void)IsActive();
    return 0;
}

LRESULT CModernNavigation::OnGamepadButtonPressedHold(WPARAM wParam, LPARAM, BOOL&) {
    if (!IsActive()) return 0;
    if (wParam == eiGamepadButton_B) OnHoldB();
    if (wParam == eiGamepadButton_Y) OnHoldY();
    return 0;
}

LRESULT CModernNavigation::OnGamepadButtonReleased(WPARAM wParam, LPARAM, BOOL&) {
    const int button = static_cast<int>(wParam);
    if ((button == eiGamepadButton_START && g_lastReleased == eiGamepadButton_BACK) ||
        (button == eiGamepadButton_BACK && g_lastReleased == eiGamepadButton_START)) {
        if (GetTickCount() - g_lastReleaseTick < kStartBackMs) {
            if (IsControlVisible(L"tabLayoutGamepadTester")) return 0;
            SendShowHideHotkey();
        }
    }
    g_lastReleased = button;
    g_lastReleaseTick = GetTickCount();
    if (!IsActive()) return 0;
    // A window of ours in front that hears the controller itself (a modal dialog) is left to it, so
    // that one release never moves, presses or closes twice.
    const HWND foreground = GetForegroundWindow();
    if (foreground && foreground != Own() && CXinputMonitorCenter::GetInstance()->IsRegistered(foreground))
        return 0;
    switch (wParam) {
    case eiGamepadButton_DPAD_UP:
    case eiGamepadButton_DPAD_DOWN:
    case eiGamepadButton_DPAD_LEFT:
    case eiGamepadButton_DPAD_RIGHT:
        OnDpad(button);
        break;
    case eiGamepadButton_LEFT_SHOULDER:
        OnShoulder(true);
        break;
    case eiGamepadButton_RIGHT_SHOULDER:
        OnShoulder(false);
        break;
    case eiGamepadButton_A:
        OnA();
        break;
    case eiGamepadButton_B:
        OnB();
        break;
    case eiGamepadButton_LEFT_TRIGGER:
        OnTrigger(true);
        break;
    case eiGamepadButton_RIGHT_TRIGGER:
        OnTrigger(false);
        break;
    default:
        break;
    }
    return 0;
}

void CModernNavigation::OnHoldB() {
    if (!IsControlVisible(L"tabLayoutGamepadTester")) return;
    for (LPCTSTR name : {L"optionMainFunctionConfig", L"optionMainFunctionFirmware"}) {
        CControlUI* c = FindControl(name);
        auto* option = c ? static_cast<COptionUI*>(c->GetInterface(L"Option")) : nullptr;
        if (option && option->IsVisible()) {
            option->Selected(true);
            return;
        }
    }
}

void CModernNavigation::OnHoldY() {
    CControlUI* c = FindControl(L"btnAdvanceConfig");
    if (c && c->IsVisible()) Notify(m_pm, c, L"click");
}

void CModernNavigation::OnShoulder(bool left) {
    if (!CFocusNavigator::IsWindowActive(Own())) return;
    if (MacroRecording() || IsControlVisible(L"tabLayoutGamepadTester")) return;
    if (CControlUI* f = m_pm.GetFocus(); f && IsSelectedKeyCapture(f)) return;
    for (LPCTSTR barName : {L"hlMainFunctionOptions", L"hlAdvanceConfigOptions"}) {
        CControlUI* c = FindControl(barName);
        auto* bar = c ? static_cast<CContainerUI*>(c->GetInterface(L"Container")) : nullptr;
        if (!bar || !bar->IsVisible()) continue;
        const int count = bar->GetCount();
        bool metSelected = false;
        for (int k = 0; k < count; ++k) {
            CControlUI* item = bar->GetItemAt(left ? count - 1 - k : k);
            auto* option = item ? static_cast<COptionUI*>(item->GetInterface(L"Option")) : nullptr;
            if (!option || !option->IsVisible()) continue;
            if (metSelected) {
                option->Selected(true);
                break;
            }
            metSelected = option->IsSelected();
        }
    }
}

void CModernNavigation::OnTrigger(bool left) {
    if (!CFocusNavigator::IsWindowActive(Own())) return;
    CControlUI* c = FindPageControl(left ? L"optionJoystickLeft" : L"optionJoystickRight");
    auto* option = c ? static_cast<COptionUI*>(c->GetInterface(L"Option")) : nullptr;
    if (option && option->IsVisible()) option->Selected(true);
}

void CModernNavigation::OnDpad(int d) {
    if (MacroRecording()) return;
    CControlUI* f = m_pm.GetFocus();
    if (f) {
        const CDuiString name = f->GetName();
        const bool visible = f->IsVisible();
        if (ClassIs(f, L"CheckBoxUI") && visible) {
            if (IsSelectedKeyCapture(f)) return;
        } else if (IsEditClass(f) && visible) {
            if (IsInEditMode(f)) return EditStep(f, d);
        } else if (ClassIs(f, L"MySliderUI") && visible) {
            if (IsInEditMode(f)) return SliderStep(f, d);
        } else if (IsCurvePoint(f) && visible) {
            if (IsInEditMode(f)) return CurveStep(f, d);
        } else if (ClassIs(f, L"ButtonUI") && visible &&
                   (Contains(name, L"btn_config_setting") || Contains(name, L"btn_macro_setting"))) {
            if (d == CFocusNavigator::Up || d == CFocusNavigator::Down)
                ScrollList(Contains(name, L"btn_config_setting") ? L"listConfig" : L"listMacro", f, d);
            if (FindWindowW(L"DuiMenuWnd", nullptr)) return CFocusNavigator::SendTabFor(d);
        } else if (ClassIs(f, L"ComboUI")) {
            auto* combo = static_cast<CComboUI*>(f->GetInterface(L"Combo"));
            if (combo && (combo->GetState() & UISTATE_PUSHED)) return CFocusNavigator::SendTabFor(d);
        }
    }
    MoveFocus(d);
}

void CModernNavigation::MoveFocus(int d) {
    const HWND own = Own();
    if (!CFocusNavigator::IsWindowActive(own) && CFocusNavigator::ActiveWindowsIsMyChildWindow(own)) {
        const std::wstring cls = WindowClassName(GetForegroundWindow());
        if (std::find(std::begin(kOwnKeyDialogs), std::end(kOwnKeyDialogs), cls) == std::end(kOwnKeyDialogs))
            CFocusNavigator::SendTabFor(d);
        return;
    }
    if (CControlUI* target = m_nav.GetNextFocusControl(d)) target->SetFocus();
}

void CModernNavigation::ScrollList(LPCTSTR listName, CControlUI* button, int d) {
    CControlUI* c = FindControl(listName);
    auto* list = c ? static_cast<CListUI*>(c->GetInterface(L"List")) : nullptr;
    CControlUI* row = button->GetParent();
    if (!list || !row) return;
    const RECT l = list->GetPos(), r = row->GetPos();
    const int height = r.bottom - r.top;
    SIZE pos = list->GetScrollPos();
    if (d == CFocusNavigator::Up && r.top <= l.top) {
        pos.cy -= height;
        list->SetScrollPos(pos, true);
    } else if (d == CFocusNavigator::Down && r.bottom >= l.bottom) {
        pos.cy += height;
        list->SetScrollPos(pos, true);
    }
}

void CModernNavigation::OnA() {
    if (MacroRecording()) return;
    CControlUI* f = m_pm.GetFocus();
    if (!f || !CFocusNavigator::IsWindowActive(Own())) return Press(VK_RETURN);
    const bool visible = f->IsVisible();
    if (ClassIs(f, L"CheckBoxUI") && visible) {
        if (!IsSelectedKeyCapture(f)) Press(VK_RETURN);
    } else if (IsEditClass(f) && visible) {
        EditToggle(f);
    } else if (ClassIs(f, L"MySliderUI") && visible) {
        SliderToggle(f);
    } else if (IsCurvePoint(f) && visible) {
        CurveToggle(f);
    } else if (ClassIs(f, L"ComboUI")) {
        auto* combo = static_cast<CComboUI*>(f->GetInterface(L"Combo"));
        if (combo) {
            combo->Activate();
            combo->SetState(combo->GetState() | UISTATE_PUSHED);
        }
    } else {
        Press(VK_RETURN);
    }
}

void CModernNavigation::OnB() {
    const HWND own = Own(), foreground = GetForegroundWindow();
    if (foreground && foreground != own && GetParent(foreground) == own) {
        PostMessageW(foreground, WM_CLOSE, 0, 0);
        return;
    }
    if (MacroRecording()) return;
    if (CControlUI* f = m_pm.GetFocus()) {
        const bool visible = f->IsVisible();
        if (ClassIs(f, L"CheckBoxUI") && visible) {
            if (IsSelectedKeyCapture(f)) return;
        } else if (IsEditClass(f) && visible && IsInEditMode(f)) {
            return EditRestore(f);
        } else if (ClassIs(f, L"MySliderUI") && visible && IsInEditMode(f)) {
            return SliderRestore(f);
        } else if (IsCurvePoint(f) && visible && IsInEditMode(f)) {
            return CurveRestore(f);
        }
    }
    CControlUI* back = FindControl(L"btnBackFromAdvanceConfig");
    if (!back) return Press(VK_ESCAPE);
    if (back->IsVisible()) Notify(m_pm, back, L"click");
}

// ---- edits

void CModernNavigation::EditToggle(CControlUI* f) {
    if (!IsInEditMode(f)) {
        SetAttribute(f, kEditMode, L"1");
        f->SetBkImage(kEditIcon);
        return;
    }
    SetAttribute(f, kEditMode, L"0");
    Notify(m_pm, f, L"ValueConfirmedByGamepad");
    f->SetBkImage(L"");
    Notify(m_pm, f, L"killfocus");
}

void CModernNavigation::EditStep(CControlUI* f, int d) {
    if (!f->GetInterface(L"Edit")) return;
    const int current = ToInt(f->GetText().GetData());
    int next = current;
    if (d == CFocusNavigator::Up || d == CFocusNavigator::Right) {
        if (current < IntAttribute(f, L"iMaxValue")) next = current + 1;
    } else if (current > IntAttribute(f, L"iMinValue")) {
        next = current - 1;
    }
    if (next == current) return;
    f->SetText(std::to_wstring(next).c_str());
    Notify(m_pm, f, L"ValueChangedByGamepad");
}

void CModernNavigation::EditRestore(CControlUI* f) {
    SetAttribute(f, kEditMode, L"0");
    LPCTSTR original = f->GetCustomAttribute(L"iOriginalValue");
    f->SetText(original ? original : L"");
    Notify(m_pm, f, L"ValueRestoredByGamepad");
    f->SetBkImage(L"");
}

// ---- sliders

void CModernNavigation::SliderToggle(CControlUI* f) {
    CMySliderUI* slider = AsSlider(f);
    if (IsInEditMode(f)) return SliderLeaveEditMode(f);
    SetAttribute(f, kEditMode, L"1");
    if (slider) SetAttribute(f, kSliderBefore, std::to_wstring(slider->GetValue()));
    SetAttribute(f, kSliderImageBefore, f->GetBkImage().str());
    f->SetBkImage(kEditIcon);
    if (auto* label = static_cast<CLabelUI*>(f->GetInterface(L"Label")))
        label->SetTextPadding(RECT{18, 0, 0, 0});
    f->Invalidate();
    PostMessageW(Own(), WM_PAINT, 0, 0);
}

void CModernNavigation::SliderLeaveEditMode(CControlUI* f) {
    SetAttribute(f, kEditMode, L"0");
    LPCTSTR image = f->GetCustomAttribute(kSliderImageBefore);
    f->SetBkImage(image ? image : L"");
    if (auto* label = static_cast<CLabelUI*>(f->GetInterface(L"Label")))
        label->SetTextPadding(RECT{0, 0, 0, 0});
    f->Invalidate();
    PostMessageW(Own(), WM_PAINT, 0, 0);
}

void CModernNavigation::SliderStep(CControlUI* f, int d) {
    CMySliderUI* slider = AsSlider(f);
    if (!slider) return;
    const bool up = d == CFocusNavigator::Up || d == CFocusNavigator::Right;
    SetSliderValue(slider, slider->GetValue() + (up ? 1 : -1));
}

void CModernNavigation::SliderRestore(CControlUI* f) {
    SliderLeaveEditMode(f);
    if (CMySliderUI* slider = AsSlider(f)) SetSliderValue(slider, IntAttribute(f, kSliderBefore));
}

// ---- curve points

CControlUI* CModernNavigation::CurveOf(CControlUI* pointButton) const {
    const CDuiString name = pointButton->GetUserData();
    CControlUI* curve = name.IsEmpty() ? nullptr : FindPageControl(name.GetData());
    int x, y;
    if (!curve || !m_curves.get || !m_curves.set || !m_curves.get(curve, 0, x, y)) return nullptr;
    return curve;
}

void CModernNavigation::ShowEditIcon(CControlUI* f, bool shown) {
    f->SetBkImage(shown ? kEditIcon : L"");
    f->Invalidate();
    PostMessageW(Own(), WM_PAINT, 0, 0);
}

void CModernNavigation::CurveToggle(CControlUI* f) {
    const int thumb = Contains(f->GetName(), L"btnCurvePoint_A") ? 0 : 1;
    CControlUI* curve = CurveOf(f);
    int x = 0, y = 0;
    if (curve) m_curves.get(curve, thumb, x, y);
    if (!IsInEditMode(f)) {
        SetAttribute(f, kEditMode, L"1");
        if (curve) {
            SetAttribute(curve, kCurveBefore[thumb][0], std::to_wstring(x));
            SetAttribute(curve, kCurveBefore[thumb][1], std::to_wstring(y));
        }
        ShowEditIcon(f, true);
        return;
    }
    SetAttribute(f, kEditMode, L"0");
    ShowEditIcon(f, false);
    if (!curve) return;
    m_curves.set(curve, thumb, x, y, true);
    Notify(m_pm, curve, L"ValueConfirmedByGamepad");
}

void CModernNavigation::CurveStep(CControlUI* f, int d) {
    if (!f->GetInterface(L"Button")) return;
    CControlUI* curve = CurveOf(f);
    if (!curve) return;
    const int thumb = Contains(f->GetName(), L"btnCurvePoint_A") ? 0 : 1;
    int x = 0, y = 0;
    m_curves.get(curve, thumb, x, y);
    int nx = x + (d == CFocusNavigator::Right) - (d == CFocusNavigator::Left);
    int ny = y + (d == CFocusNavigator::Up) - (d == CFocusNavigator::Down);
    // A point never leaves the grid nor enters the curve's limit bands.
    RECT area = m_curves.area ? m_curves.area(curve) : RECT{0, 0, 100, 100};
    area.left = std::max<LONG>(area.left, 0);
    area.top = std::max<LONG>(area.top, 0);
    area.right = std::min<LONG>(area.right, 100);
    area.bottom = std::min<LONG>(area.bottom, 100);
    nx = std::clamp<int>(nx, area.left, std::max(area.left, area.right));
    ny = std::clamp<int>(ny, area.top, std::max(area.top, area.bottom));
    if (nx == x && ny == y) return;
    m_curves.set(curve, thumb, nx, ny, false);
    Notify(m_pm, curve, L"ValueChangedByGamepad");
}

void CModernNavigation::CurveRestore(CControlUI* f) {
    SetAttribute(f, kEditMode, L"0");
    ShowEditIcon(f, false);
    CControlUI* curve = CurveOf(f);
    if (!curve) return;
    const int thumb = Contains(f->GetName(), L"btnCurvePoint_A") ? 0 : 1;
    m_curves.set(curve, thumb, IntAttribute(curve, kCurveBefore[thumb][0]),
                 IntAttribute(curve, kCurveBefore[thumb][1]), true);
    Notify(m_pm, curve, L"ValueRestoredByGamepad");
}

bool RouteGamepadMessage(CModernNavigation& navigation, UINT msg, WPARAM wParam, LPARAM lParam,
                         BOOL& bHandled) {
    switch (msg) {
    case WM_GamepadButtonPressed:
        navigation.OnGamepadButtonPressed(wParam, lParam, bHandled);
        return true;
    case WM_GamepadButtonReleased:
        navigation.OnGamepadButtonReleased(wParam, lParam, bHandled);
        return true;
    case WM_GamepadButtonPressedHold:
        navigation.OnGamepadButtonPressedHold(wParam, lParam, bHandled);
        return true;
    default:
        return false;
    }
}
