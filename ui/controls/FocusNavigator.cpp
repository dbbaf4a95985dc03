#include "FocusNavigator.h"

#include <algorithm>
#include <cmath>

using namespace DuiLib;

namespace {

const wchar_t* const kNamedTarget[] = {
    L"strNextFocusControlName_Up",
    L"strNextFocusControlName_Down",
    L"strNextFocusControlName_Left",
    L"strNextFocusControlName_Right",
};

constexpr int kFarAway = 100000;

POINT Centre(const RECT& rc) {
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

bool InDirection(int direction, int dx, int dy) {
    switch (direction) {
    case CFocusNavigator::Up:
        return dy < 0;
    case CFocusNavigator::Down:
        return dy > 0;
    case CFocusNavigator::Left:
        return dx < 0;
    default:
        return dx > 0;
    }
}

void KeyDown(BYTE vk) {
    keybd_event(vk, 0, 0, 0);
}
void KeyUp(BYTE vk) {
    keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
}

} // namespace

const std::vector<std::wstring>& CFocusNavigator::DialogClasses() {
    static const std::vector<std::wstring> classes = {
        L"ButtonUI", L"ProgressButtonUI", L"OptionUI", L"ComboUI", L"CheckBoxUI", L"MySliderUI", L"EditUI"};
    return classes;
}

const std::vector<std::wstring>& CFocusNavigator::WindowClasses() {
    static const std::vector<std::wstring> classes = [] {
        std::vector<std::wstring> c = DialogClasses();
        c.push_back(L"NumericEditUI");
        c.push_back(L"KeymapSelBtnUI");
        return c;
    }();
    return classes;
}

CFocusNavigator::CFocusNavigator(CPaintManagerUI& pm, std::vector<std::wstring> classes, Lookup namedLookup)
    : m_pm(pm), m_classes(std::move(classes)), m_lookup(std::move(namedLookup)) {}

bool CFocusNavigator::IsFocusCandidate(CControlUI* c) const {
    if (!c->IsVisible() || !c->IsKeyboardEnabled() || !c->IsEnabled()) return false;
    if (c->GetName().IsEmpty()) return false;
    const std::wstring cls = c->GetClass() ? c->GetClass() : L"";
    if (std::find(m_classes.begin(), m_classes.end(), cls) == m_classes.end()) return false;
    CControlUI* parent = c->GetParent();
    if (!parent || !parent->IsVisible() || !parent->IsEnabled()) return false;
    if (CControlUI* grand = parent->GetParent()) {
        if (auto* combo = static_cast<CComboUI*>(grand->GetInterface(L"Combo")))
            return (combo->GetState() & UISTATE_PUSHED) != 0;
    }
    return true;
}

void CFocusNavigator::CollectFocusableControls(CControlUI* control, std::vector<CControlUI*>& list) const {
    if (!control) return;
    if (IsFocusCandidate(control)) list.push_back(control);
    auto* container = static_cast<CContainerUI*>(control->GetInterface(L"Container"));
    if (!container) return;
    for (int i = 0; i < container->GetCount(); ++i)
        CollectFocusableControls(container->GetItemAt(i), list);
}

CControlUI* CFocusNavigator::GetNextFocusControl(int direction) const {
    switch (direction) {
    case Up:
        return GetNextFocusControl_Up();
    case Down:
        return GetNextFocusControl_Down();
    case Left:
        return GetNextFocusControl_Left();
    case Right:
        return GetNextFocusControl_Right();
    default:
        return nullptr;
    }
}

CControlUI* CFocusNavigator::Next(Direction direction) const {
    CControlUI* focused = m_pm.GetFocus();
    if (!focused) return nullptr;
    const POINT from = Centre(focused->GetPos());

    LPCTSTR named = focused->GetCustomAttribute(kNamedTarget[direction]);
    if (named && *named) {
        CControlUI* target = m_lookup ? m_lookup(named) : m_pm.FindControl(named);
        if (target && target->IsVisible()) return target;
    }

    std::vector<CControlUI*> candidates;
    CollectFocusableControls(m_pm.GetRoot(), candidates);
    CControlUI* best = nullptr;
    int bestDistance = kFarAway;
    for (CControlUI* c : candidates) {
        const POINT to = Centre(c->GetPos());
        const int dx = to.x - from.x, dy = to.y - from.y;
        if (!InDirection(direction, dx, dy)) continue;
        const int distance = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        if (distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

LRESULT CFocusNavigator::OnGamepadButtonReleased(WPARAM button) const {
    if (!IsWindowOrChildActive(m_pm.GetPaintWindow())) return 0;
    if (button > Right) return 0;
    const int direction = static_cast<int>(button);
    if (CControlUI* target = GetNextFocusControl(direction))
        target->SetFocus();
    else
        SendTabFor(direction);
    return 0;
}

bool CFocusNavigator::IsWindowActive(HWND hwnd) {
    return GetForegroundWindow() == hwnd;
}

bool CFocusNavigator::ActiveWindowsIsMyChildWindow(HWND hwnd) {
    HWND foreground = GetForegroundWindow();
    return foreground && GetParent(foreground) == hwnd;
}

bool CFocusNavigator::IsWindowActive_CheckAllChildWindow(HWND hwnd) {
    bool active = false;
    EnumChildWindows(
        hwnd,
        [](HWND child, LPARAM flag) -> BOOL {
            if (!IsWindowActive(child)) return TRUE;
            *reinterpret_cast<bool*>(flag) = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&active));
    return active;
}

bool CFocusNavigator::IsWindowOrChildActive(HWND hwnd) {
    return IsWindowActive(hwnd) || ActiveWindowsIsMyChildWindow(hwnd) ||
           IsWindowActive_CheckAllChildWindow(hwnd);
}

void CFocusNavigator::SendTab(bool backward) {
    if (backward) KeyDown(VK_SHIFT);
    KeyDown(VK_TAB);
    KeyUp(VK_TAB);
    if (backward) KeyUp(VK_SHIFT);
}
