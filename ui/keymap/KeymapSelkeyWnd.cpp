#include "keymap/KeymapSelkeyWnd.h"

#include <skinkit/layouts.h>

#include <algorithm>

#include "Log.h"
#include "MsgName.h"
#include "WindowMessages.h"
#include "core/ControlLookup.h"
#include "core/FrequentMessages.h"
#include "profile/KeymapHelpers.h"

namespace {

constexpr int kPadPage = 0;
constexpr int kKeyboardPage = 1;
// Client height of the window and height of the key tab on each page.
constexpr int kPadPageHeight = 430, kPadTabHeight = 180;
constexpr int kKeyboardPageHeight = 700, kKeyboardTabHeight = 450;

bool Holds(const std::vector<int>& keys, int key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Remove(std::vector<int>& keys, int key) {
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it != keys.end()) keys.erase(it);
}

} // namespace

const std::vector<stKeyOption>& KeymapPadOptions() {
    static const std::vector<stKeyOption> options = {
        {L"btn_key_a", 4},     {L"btn_key_b", 5},     {L"btn_key_x", 6},      {L"btn_key_y", 7},
        {L"btn_key_up", 8},    {L"btn_key_down", 9},  {L"btn_key_left", 10},  {L"btn_key_right", 11},
        {L"btn_key_lt", 13},   {L"btn_key_lb", 12},   {L"btn_key_rt", 15},    {L"btn_key_rb", 14},
        {L"btn_key_l3", 16},   {L"btn_key_r3", 17},   {L"btn_key_view", 20},  {L"btn_key_menu", 19},
        {L"btn_key_m1", 0},    {L"btn_key_m2", 1},    {L"btn_key_m3", 2},     {L"btn_key_m4", 3},
        {L"btn_key_share", 18}, {L"btn_key_null", -1},
    };
    return options;
}

const std::vector<stKeyOption>& KeymapKeyboardOptions() {
    static const std::vector<stKeyOption> options = {
        {L"btn_key_tilde", 0xC0},      {L"btn_key_1", 0x31},          {L"btn_key_2", 0x32},
        {L"btn_key_3", 0x33},          {L"btn_key_4", 0x34},          {L"btn_key_5", 0x35},
        {L"btn_key_6", 0x36},          {L"btn_key_7", 0x37},          {L"btn_key_8", 0x38},
        {L"btn_key_9", 0x39},          {L"btn_key_0", 0x30},          {L"btn_key_num1", 0x61},
        {L"btn_key_num2", 0x62},       {L"btn_key_num3", 0x63},       {L"btn_key_num4", 0x64},
        {L"btn_key_num5", 0x65},       {L"btn_key_num6", 0x66},       {L"btn_key_num7", 0x67},
        {L"btn_key_num8", 0x68},       {L"btn_key_num9", 0x69},       {L"btn_key_num0", 0x60},
        {L"btn_key_A", 0x41},          {L"btn_key_B", 0x42},          {L"btn_key_C", 0x43},
        {L"btn_key_D", 0x44},          {L"btn_key_E", 0x45},          {L"btn_key_F", 0x46},
        {L"btn_key_G", 0x47},          {L"btn_key_H", 0x48},          {L"btn_key_I", 0x49},
        {L"btn_key_J", 0x4A},          {L"btn_key_K", 0x4B},          {L"btn_key_L", 0x4C},
        {L"btn_key_M", 0x4D},          {L"btn_key_N", 0x4E},          {L"btn_key_O", 0x4F},
        {L"btn_key_P", 0x50},          {L"btn_key_Q", 0x51},          {L"btn_key_R", 0x52},
        {L"btn_key_S", 0x53},          {L"btn_key_T", 0x54},          {L"btn_key_U", 0x55},
        {L"btn_key_V", 0x56},          {L"btn_key_W", 0x57},          {L"btn_key_X", 0x58},
        {L"btn_key_Y", 0x59},          {L"btn_key_Z", 0x5A},          {L"btn_key_esc", 0x1B},
        {L"btn_key_tab", 0x09},        {L"btn_key_space", 0x20},      {L"btn_key_enter", 0x0D},
        {L"btn_key_LEFT", 0x25},       {L"btn_key_RIGHT", 0x27},      {L"btn_key_UP", 0x26},
        {L"btn_key_DOWN", 0x28},       {L"btn_key_SnapShot", 0x2C},   {L"btn_key_f1", 0x70},
        {L"btn_key_f2", 0x71},         {L"btn_key_f3", 0x72},         {L"btn_key_f4", 0x73},
        {L"btn_key_f5", 0x74},         {L"btn_key_f6", 0x75},         {L"btn_key_f7", 0x76},
        {L"btn_key_f8", 0x77},         {L"btn_key_f9", 0x78},         {L"btn_key_f10", 0x79},
        {L"btn_key_f11", 0x7A},        {L"btn_key_f12", 0x7B},        {L"btn_key_leftctrl", 0xA2},
        {L"btn_key_leftshift", 0xA0},  {L"btn_key_leftalt", 0xA4},    {L"btn_key_leftwin", 0x5B},
        {L"btn_key_rightctrl", 0xA3},  {L"btn_key_rightshift", 0xA1}, {L"btn_key_rightalt", 0xA5},
        {L"btn_key_rightwin", 0x5C},   {L"btn_key_insert", 0x2D},     {L"btn_key_delete", 0x2E},
        {L"btn_key_home", 0x24},       {L"btn_key_end", 0x23},        {L"btn_key_pageup", 0x21},
        {L"btn_key_pagedown", 0x22},   {L"btn_key_minus", 0xBD},      {L"btn_key_plus", 0xBB},
        {L"btn_key_backspace", 0x08},  {L"btn_key_oem_4", 0xDB},      {L"btn_key_oem_6", 0xDD},
        {L"btn_key_oem_5", 0xDC},      {L"btn_key_oem_1", 0xBA},      {L"btn_key_oem_7", 0xDE},
        {L"btn_key_comma", 0xBC},      {L"btn_key_period", 0xBE},     {L"btn_key_oem_2", 0xBF},
        {L"btn_key_caps_lock", 0x14},
    };
    return options;
}

SKIN_BEGIN_NOTIFY_MAP(CKeymapSelkeyWnd, CModalDialog)
SKIN_ON_NOTIFY(L"windowinit", OnWindowInit)
SKIN_ON_NOTIFY(L"click", OnClick)
SKIN_ON_NOTIFY(L"selectchanged", OnSelectChanged)
SKIN_ON_NOTIFY(L"tabselect", OnTabSelect)
SKIN_END_NOTIFY_MAP()

CKeymapSelkeyWnd::CKeymapSelkeyWnd() {
    CScopeLog trace("CKeymapSelkeyWnd::CKeymapSelkeyWnd", 1);
}

CKeymapSelkeyWnd::~CKeymapSelkeyWnd() {
    CScopeLog trace("CKeymapSelkeyWnd::~CKeymapSelkeyWnd", 1);
}

int CKeymapSelkeyWnd::ShowSelWnd(HWND owner, CKeymapSelkeyWnd* picker, int presetKey, int type,
                                 const std::vector<int>& keys, int turboState) {
    CScopeLog trace("CKeymapSelkeyWnd::ShowSelWnd");
    if (!picker) return 0;
    picker->SetPresetKey(presetKey);
    picker->SetKeys(type, keys);
    picker->SetTurboState(turboState);
    picker->m_nResult = 0;
    if (!picker->RunModal(owner, kPopupWindowStyle, WS_EX_TOOLWINDOW, L"KeymapSelKeyWnd")) return 0;
    return picker->m_nResult;
}

void CKeymapSelkeyWnd::SetKeys(int type, const std::vector<int>& keys) {
    m_nKeymapType = type;
    m_vecInitKeys = keys;
}

void CKeymapSelkeyWnd::GetSelectedKeys(int& type, std::vector<int>& keys) const {
    if (!m_vecPadKeys.empty()) {
        type = 0;
        keys = m_vecPadKeys;
        return;
    }
    type = 1;
    keys.clear();
    auto modifier = std::find_if(m_vecKeyboardKeys.begin(), m_vecKeyboardKeys.end(), IsModifierKey);
    if (modifier != m_vecKeyboardKeys.end()) keys.push_back(*modifier);
    for (auto it = m_vecKeyboardKeys.begin(); it != m_vecKeyboardKeys.end(); ++it)
        if (it != modifier) keys.push_back(*it);
}

void CKeymapSelkeyWnd::InitWindow() {
    CScopeLog trace("CKeymapSelkeyWnd::InitWindow");
    // A picker shown again starts from the binding it is given, not from the last choice.
    m_vecPadOptions.clear();
    m_vecKeyboardOptions.clear();
    m_vecPadKeys.clear();
    m_vecKeyboardKeys.clear();
    m_pOwnKeyOption = nullptr;
    for (const stKeyOption& key : KeymapPadOptions())
        if (auto* option = FindSkinControlAs<DuiLib::COptionUI>(m_PaintManager, key.name)) {
            option->SetTag(UINT_PTR(intptr_t(key.tag)));
            m_vecPadOptions.push_back(option);
            if (!m_pOwnKeyOption && key.tag == m_nPresetKey) m_pOwnKeyOption = option;
        }
    for (const stKeyOption& key : KeymapKeyboardOptions())
        if (auto* option = FindSkinControlAs<DuiLib::COptionUI>(m_PaintManager, key.name)) {
            option->SetTag(UINT_PTR(intptr_t(key.tag)));
            m_vecKeyboardOptions.push_back(option);
        }

    // The given binding is shown as it is, without the choosing rules, so that confirming at once
    // returns exactly what came in.
    const bool keyboard = m_nKeymapType != 0;
    if (auto* page = FindSkinControlAs<DuiLib::COptionUI>(m_PaintManager,
                                                          keyboard ? L"opt_keyboard_key" : L"opt_pad_key")) {
        page->SetFocus();
        page->Selected(true);
    }
    for (int key : m_vecInitKeys)
        for (DuiLib::COptionUI* option : keyboard ? m_vecKeyboardOptions : m_vecPadOptions)
            if (TagOf(option) == key) option->Selected(true, false);
    (keyboard ? m_vecKeyboardKeys : m_vecPadKeys) = m_vecInitKeys;

    m_pCheckBoxTurbo = FindSkinControlAs<DuiLib::COptionUI>(m_PaintManager, L"checkBoxTurbo");
    if (m_pCheckBoxTurbo) {
        if (m_nTurboState == kTurboHidden) {
            m_pCheckBoxTurbo->SetVisible(false);
        } else if (m_nTurboState == kTurboOn || m_nTurboState == kTurboOff) {
            m_pCheckBoxTurbo->SetVisible(true);
            m_pCheckBoxTurbo->Selected(m_nTurboState == kTurboOn, false);
        }
    }
}

bool CKeymapSelkeyWnd::IsPadOption(DuiLib::CControlUI* control) const {
    return std::find(m_vecPadOptions.begin(), m_vecPadOptions.end(), control) != m_vecPadOptions.end();
}

bool CKeymapSelkeyWnd::IsKeyboardOption(DuiLib::CControlUI* control) const {
    return std::find(m_vecKeyboardOptions.begin(), m_vecKeyboardOptions.end(), control) !=
           m_vecKeyboardOptions.end();
}

bool CKeymapSelkeyWnd::CanSelectKeyboardKey(DuiLib::COptionUI* sender) const {
    if (IsModifierKey(TagOf(sender)))
        return std::none_of(m_vecKeyboardKeys.begin(), m_vecKeyboardKeys.end(), IsModifierKey);
    return std::count_if(m_vecKeyboardKeys.begin(), m_vecKeyboardKeys.end(),
                         [](int k) { return !IsModifierKey(k); }) <= 1;
}

void CKeymapSelkeyWnd::UnselectAllPadKeys() {
    for (DuiLib::COptionUI* option : m_vecPadOptions)
        option->Selected(false);
    m_vecPadKeys.clear();
}

void CKeymapSelkeyWnd::UnselectAllKeyboardKeys() {
    for (DuiLib::COptionUI* option : m_vecKeyboardOptions)
        option->Selected(false);
    m_vecKeyboardKeys.clear();
}

void CKeymapSelkeyWnd::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CKeymapSelkeyWnd::OnSelectChanged");
    auto* sender = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    if (!sender) return;
    LogPrintfW(L"%s, msg.sType(%s), msg.pSender->GetClass(%s), msg.pSender->GetName(%s), msg.wParam(%d)",
               L"CKeymapSelkeyWnd::OnSelectChanged", msg.sType.GetData(), sender->GetClass(),
               sender->GetName().GetData(), int(msg.wParam));
    const bool selected = msg.wParam != 0;
    const DuiLib::CDuiString name = sender->GetName();
    if (sender == m_pCheckBoxTurbo) {
        m_nTurboState = selected ? kTurboOn : kTurboOff;
        return;
    }
    if (name == L"opt_pad_key" || name == L"opt_keyboard_key") {
        if (!selected) return;
        if (auto* tab = FindSkinControlAs<DuiLib::CTabLayoutUI>(m_PaintManager, L"key_sel_tab"))
            tab->SelectItem(name == L"opt_pad_key" ? kPadPage : kKeyboardPage);
        return;
    }
    if (IsPadOption(sender)) {
        const int tag = TagOf(sender);
        if (!selected) {
            Remove(m_vecPadKeys, tag);
            if (m_vecPadKeys.empty() && m_vecKeyboardKeys.empty() && m_pOwnKeyOption) m_pOwnKeyOption->Selected(true);
            return;
        }
        if (tag == -1) {
            m_vecPadKeys = {-1};
            for (DuiLib::COptionUI* option : m_vecPadOptions)
                if (option != sender) option->Selected(false);
            UnselectAllKeyboardKeys();
            return;
        }
        if (!CanSelectPadKey()) {
            sender->Selected(false);
            return;
        }
        // A real key replaces the own key, and "no key", when either is the whole binding.
        DuiLib::COptionUI* replaced = nullptr;
        if (m_vecPadKeys.size() == 1) {
            if (m_pOwnKeyOption && m_vecPadKeys.front() == TagOf(m_pOwnKeyOption))
                replaced = m_pOwnKeyOption;
            else if (m_vecPadKeys.front() == -1)
                for (DuiLib::COptionUI* option : m_vecPadOptions)
                    if (TagOf(option) == -1) replaced = option;
        }
        if (replaced && replaced != sender) {
            m_vecPadKeys = {tag};
            replaced->Selected(false);
        } else if (!Holds(m_vecPadKeys, tag)) {
            m_vecPadKeys.push_back(tag);
        }
        UnselectAllKeyboardKeys();
        return;
    }
    if (IsKeyboardOption(sender)) {
        const int code = TagOf(sender);
        if (!selected) {
            Remove(m_vecKeyboardKeys, code);
            if (m_vecPadKeys.empty() && m_vecKeyboardKeys.empty() && m_pOwnKeyOption) m_pOwnKeyOption->Selected(true);
            return;
        }
        if (!CanSelectKeyboardKey(sender)) {
            sender->Selected(false);
            return;
        }
        if (!Holds(m_vecKeyboardKeys, code)) m_vecKeyboardKeys.push_back(code);
        UnselectAllPadKeys();
    }
}

void CKeymapSelkeyWnd::OnTabSelect(DuiLib::TNotifyUI& msg) {
    const int page = int(msg.wParam);
    int height = 0, tabHeight = 0;
    if (page == kPadPage) {
        height = kPadPageHeight;
        tabHeight = kPadTabHeight;
    } else if (page == kKeyboardPage) {
        height = kKeyboardPageHeight;
        tabHeight = kKeyboardTabHeight;
    } else {
        return;
    }
    RECT rc{0, 0, 0, 0};
    GetClientRect(m_hWnd, &rc);
    ResizeClient(rc.right - rc.left, height);
    CenterWindow();
    if (msg.pSender) msg.pSender->SetFixedHeight(tabHeight);
}

void CKeymapSelkeyWnd::OnClick(DuiLib::TNotifyUI& msg) {
    const DuiLib::CDuiString name = msg.pSender ? msg.pSender->GetName() : DuiLib::CDuiString();
    if (name.CompareNoCase(L"btnCancel") == 0)
        Finish(0);
    else if (name.CompareNoCase(L"btnConfirm") == 0)
        Finish(1);
    CModalDialog::OnClick(msg);
}

LRESULT CKeymapSelkeyWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (!main_wnd::IsFrequentMessage(uMsg)) {
        LogPrintfW(L"%s, uMsg(0x%08X - %s), wParam(0x%08X), lParam(0x%08X)", L"CKeymapSelkeyWnd::HandleCustomMessage",
                   uMsg, GetMsgName(uMsg), unsigned(wParam), unsigned(lParam));
        if (uMsg == WM_GamepadButtonPressed) OnGamepadButtonPressed(wParam, lParam, bHandled);
    }
    // The released button moves the focus through the dialogs' helper.
    return CModalDialog::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

LRESULT CKeymapSelkeyWnd::OnGamepadButtonPressed(WPARAM, LPARAM, BOOL&) {
    IsWindowActive_CheckAllChildWindow(m_hWnd);
    return 0;
}

LRESULT CKeymapSelkeyWnd::OnGamepadButtonReleased(WPARAM wParam, LPARAM, BOOL&) {
    return m_nav.OnGamepadButtonReleased(wParam);
}

bool CKeymapSelkeyWnd::IsWindowActive_CheckAllChildWindow(HWND hwnd) {
    m_bChildWindowActive = CFocusNavigator::IsWindowActive_CheckAllChildWindow(hwnd);
    return m_bChildWindowActive;
}
