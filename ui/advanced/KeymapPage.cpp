#include "advanced/KeymapPage.h"

#include <skinkit/label.h>
#include <skinkit/layouts.h>
#include <skinkit/option.h>

#include <cwchar>

#include "DeviceTypes.h"
#include "Log.h"
#include "WindowMessages.h"
#include "core/ControlLookup.h"
#include "core/Global.h"
#include "core/PageControlLookup.h"
#include "keymap/KeyCapture.h"
#include "keymap/KeymapSelkeyWnd.h"

namespace {

constexpr const char* kClass = "CAdvanceConfigKeymapVirtualWnd";
constexpr const wchar_t* kTabLayout = L"tabLayoutKeymap";
constexpr const wchar_t* kStartTime = L"RecordStartTime";
constexpr const wchar_t* kPlainColour = L"PlainTextColor";
// The layout of every model the table does not name, the unrecognised controller among them.
constexpr const wchar_t* kGenericLayout = L"vlKeymap_Generic";
constexpr int kGenericItem = 8;

struct stModelLayout {
    int model;
    const wchar_t* layout;
    int item;
};
constexpr stModelLayout kModelLayouts[] = {
    {VEXO_AMBRIEL2_PRO, L"vlKeymap_Ambriel2_Pro", 3}, {VEXO_FENK, L"vlKeymap_Fenk", 0},
    {VEXO_AMBRIEL2_SE, L"vlKeymap_Ambriel2_SE", 4},   {VEXO_PRILL, L"vlKeymap_Prill", 6},
    {VEXO_TOLK, L"vlKeymap_Tolk", 2},                 {VEXO_FENK_HALL, L"vlKeymap_FenkHall", 1},
    {VEXO_TORVY2, L"vlKeymap_Torvy2", 5},             {VEXO_TORVY2_DONGLE, L"vlKeymap_Torvy2", 5},
    {VEXO_VANDREL, L"vlKeymap_Vandrel", 7},
};

std::string Trace(const char* method) {
    return std::string(kClass) + "::" + method;
}

void ReplaceFirst(std::wstring& text, const std::wstring& from, const std::wstring& to) {
    const size_t at = text.find(from);
    if (at != std::wstring::npos) text.replace(at, from.size(), to);
}

// Both controls of a key share one label, and the label its arrow.
std::wstring LabelOf(const std::wstring& control) {
    std::wstring label = control;
    ReplaceFirst(label, L"checkbox", L"label");
    ReplaceFirst(label, L"btn", L"label");
    return label;
}

} // namespace

const std::array<const wchar_t*, CAdvanceConfigKeymapVirtualWnd::kKeyCount> CAdvanceConfigKeymapVirtualWnd::kKeyNames =
    {L"M1", L"M2", L"M3", L"M4",    L"A",  L"B",  L"X",  L"Y",     L"Up",   L"Down", L"Left",
     L"Right", L"LB", L"LT", L"RB", L"RT", L"L3", L"R3", L"Share", L"Menu", L"View"};

SKIN_BEGIN_NOTIFY_MAP(CAdvanceConfigKeymapVirtualWnd, DuiLib::CNotifyPump)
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
SKIN_END_NOTIFY_MAP()

bool CAdvanceConfigKeymapVirtualWnd::LayoutOf(int model, std::wstring& layout, int& item) {
    for (const stModelLayout& row : kModelLayouts) {
        if (row.model != model) continue;
        layout = row.layout;
        item = row.item;
        return true;
    }
    return false;
}

DuiLib::CControlUI* CAdvanceConfigKeymapVirtualWnd::FindPageControl(const std::wstring& name) {
    if (!m_pPaintManager || m_layoutName.empty()) return nullptr;
    DuiLib::CControlUI* layout = m_pPaintManager->FindControl(m_layoutName.c_str());
    if (!layout) return nullptr;
    DuiLib::CControlUI* control = m_pPaintManager->FindSubControlByName(layout, name.c_str());
    if (!control) NoteSkinLookupMiss(name.c_str());
    return control;
}

void CAdvanceConfigKeymapVirtualWnd::InitWindow() {
    CScopeLog trace(Trace("InitWindow"));
    if (m_pPaintManager) m_pTabLayout = FindSkinControlAs<DuiLib::CTabLayoutUI>(*m_pPaintManager, kTabLayout);
}

LRESULT CAdvanceConfigKeymapVirtualWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM) {
    switch (uMsg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (const int key = key_capture::KeyboardKey(wParam)) OfferKey(key, true);
        break;
    case WM_TIMER:
        if (wParam == key_capture::kTimeoutTimer) CheckCaptureTimeout();
        if (wParam == key_capture::kEndTimer) EndCaptures();
        break;
    default:
        break;
    }
    return 1;
}

LRESULT CAdvanceConfigKeymapVirtualWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    switch (uMsg) {
    case WM_PLUGDEVICE:
        return OnDeviceConnect(wParam, lParam, bHandled);
    case WM_DeviceLastConfigReport:
        OnDeviceLastConfigReport(wParam, lParam);
        return 0;
    case WM_GamepadKeyReport:
        OnGamepadKeyReport(wParam);
        return 0;
    case WM_PageSwitch:
        OnPageSwitch();
        return 0;
    default:
        return 0;
    }
}

LRESULT CAdvanceConfigKeymapVirtualWnd::OnDeviceConnect(WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    CScopeLog trace(Trace("OnDeviceConnect"));
    LogPrintfA("wParam(%d), lParam(0x%08X)", int(wParam), unsigned(lParam));
    advanced::RecordPluggedDevice(lParam);
    SwitchDeviceUI();
    bHandled = FALSE;
    return 1;
}

void CAdvanceConfigKeymapVirtualWnd::SwitchDeviceUI() {
    CScopeLog trace(Trace("SwitchDeviceUI"));
    if (!m_pPaintManager) return;
    const stGlobalParam& record = *CGlobal::GetInstance()->GetGlobalParam();
    if (record.nDeviceType != DT_VORBO_SERIES) return;
    std::wstring layout = kGenericLayout;
    int item = kGenericItem;
    LayoutOf(record.nDeviceSubType, layout, item);
    m_layoutName = layout;
    m_pTabLayout = FindSkinControlAs<DuiLib::CTabLayoutUI>(*m_pPaintManager, kTabLayout);
    if (m_pTabLayout) m_pTabLayout->SelectItem(item);
    if (DuiLib::CControlUI* name = FindSkinControl(*m_pPaintManager, L"labelDeviceNameInKeymap")) name->SetVisible(false);
    // Only the controller the program does not recognise binds by pressing keys.
    const bool capture = record.nDeviceSubType == VEXO_DEVICE_UNK;
    for (int key = 0; key < kKeyCount; ++key) {
        SetControlVisible(CheckBoxName(key), capture);
        SetControlVisible(ButtonName(key), !capture);
    }
}

void CAdvanceConfigKeymapVirtualWnd::OnDeviceLastConfigReport(WPARAM wParam, LPARAM lParam) {
    CScopeLog trace(Trace("OnDeviceLastConfigReport"));
    stProfile profile;
    if (TakeReportedProfile(kClass, wParam, lParam, profile)) FillKeymaps(&profile);
}

void CAdvanceConfigKeymapVirtualWnd::OnPageSwitch() {
    if (IsControlVisible(ButtonName(12))) SetControlFocus(ButtonName(12));
    if (IsControlVisible(CheckBoxName(12))) SetControlFocus(CheckBoxName(12));
}

// ---- showing a binding

void CAdvanceConfigKeymapVirtualWnd::FillKeymaps(const stProfile* profile) {
    if (!profile) return;
    for (int i = 0; i < kKeyCount && i < kProfileKeyMapCount; ++i) {
        const stKeyMap& entry = profile->keymap[i];
        if (entry.nKey < 0 || entry.nKey >= kKeyCount) continue;
        SetControlKeymap(ButtonName(entry.nKey), entry.nKey, entry.nMapType, entry.vecKeys, entry.bTurbo != 0);
        // A report that lands while a key is being captured (the read-back of the capture before it)
        // leaves what the capture took so far.
        if (IsCapturing(entry.nKey)) continue;
        SetControlKeymap(CheckBoxName(entry.nKey), entry.nKey, entry.nMapType, entry.vecKeys, entry.bTurbo != 0);
    }
}

void CAdvanceConfigKeymapVirtualWnd::SetControlTextColor(const std::wstring& name, DWORD color) {
    auto* label = FindPageControlAs<DuiLib::CLabelUI>(name);
    if (!label) return;
    // The skin's own colour is the plain one a key at its own binding goes back to.
    if (!label->GetCustomAttribute(kPlainColour))
        label->AddCustomAttribute(kPlainColour, std::to_wstring(label->GetTextColor()).c_str());
    label->SetTextColor(color);
}

void CAdvanceConfigKeymapVirtualWnd::SetControlKeymap(const std::wstring& name, int nKey, int nMapType,
                                                      const std::vector<int>& keys, bool bTurbo) {
    DuiLib::CControlUI* control = FindPageControl(name);
    if (!control) return;
    const std::wstring shown = WriteKeymapAttributes(name, nKey, nMapType, keys, bTurbo);
    const std::wstring label = LabelOf(name), arrow = label + L"_Arrow";
    SetControlText(label, shown);
    if (m_pPaintManager)
        if (auto* highlight = FindSkinControlAs<DuiLib::CLabelUI>(*m_pPaintManager, L"labelSkinConfig")) {
            SetControlTextColor(name, highlight->GetTextColor());
            SetControlTextColor(label, highlight->GetTextColor());
        }
    SetControlVisible(label, true);
    SetControlVisible(arrow, true);
    auto* box = dynamic_cast<DuiLib::CCheckBoxUI*>(control);
    if (box && box->IsSelected()) return;
    if (keys.size() != 1 || keys[0] != nKey) return;
    for (const std::wstring& plain : {name, label}) {
        const std::wstring colour = GetControlCustomAttribute(plain, kPlainColour);
        if (!colour.empty()) SetControlTextColor(plain, DWORD(std::wcstoul(colour.c_str(), nullptr, 10)));
    }
    SetControlVisible(label, false);
    SetControlVisible(arrow, false);
}

bool CAdvanceConfigKeymapVirtualWnd::HasOwnKey(const std::wstring& name) {
    if (!FindPageControl(name) || !GetControlCustomAttribute(name, L"iDefaultKey").empty()) return true;
    LogPrintfW(L"%s was never filled from the controller: the edit is refused", name.c_str());
    return false;
}

// ---- notifications

void CAdvanceConfigKeymapVirtualWnd::OnClick(DuiLib::TNotifyUI& msg) {
    for (int key = 0; key < kKeyCount; ++key)
        if (SenderIs(msg, ButtonName(key))) return ShowKeyPicker(key);
}

void CAdvanceConfigKeymapVirtualWnd::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(Trace("OnSelectChanged"));
    LogNotifyAs(Trace("OnSelectChanged"), msg, true);
    for (int key = 0; key < kKeyCount; ++key)
        if (SenderIs(msg, CheckBoxName(key))) return ToggleCapture(key, msg.wParam != 0);
}

void CAdvanceConfigKeymapVirtualWnd::OnSetFocus(DuiLib::TNotifyUI& msg) {
    LogNotifyAs(Trace("OnSetFocus"), msg, true);
}

void CAdvanceConfigKeymapVirtualWnd::OnItemSelect(DuiLib::TNotifyUI& msg) {
    LogNotifyAs(Trace("OnItemSelect"), msg, true);
}

void CAdvanceConfigKeymapVirtualWnd::OnValueChanged(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(Trace("OnValueChanged"));
    LogNotifyAs(Trace("OnValueChanged"), msg, false);
}

void CAdvanceConfigKeymapVirtualWnd::OnValueChangedMove(DuiLib::TNotifyUI& msg) {
    CScopeLog trace(Trace("OnValueChangedMove"));
    LogNotifyAs(Trace("OnValueChangedMove"), msg, false);
}

// ---- the key picker

void CAdvanceConfigKeymapVirtualWnd::ShowKeyPicker(int key) {
    CScopeLog trace(Trace("ShowKeyPicker"));
    const std::wstring button = ButtonName(key);
    if (!FindPageControl(button) || !HasOwnKey(button)) return;
    int nKey = 0, type = 0;
    std::vector<int> keys;
    bool turbo = false;
    GetControlKeymap(button, nKey, type, keys, turbo);
    int turboState = turbo ? CKeymapSelkeyWnd::kTurboOn : CKeymapSelkeyWnd::kTurboOff;
    if (nKey >= 18 && nKey <= 20) turboState = CKeymapSelkeyWnd::kTurboHidden;
    CKeymapSelkeyWnd picker;
    if (CKeymapSelkeyWnd::ShowSelWnd(m_hWnd, &picker, nKey, type, keys, turboState) != 1) return;
    picker.GetSelectedKeys(type, keys);
    turbo = picker.GetTurboState() == CKeymapSelkeyWnd::kTurboOn;
    SetControlKeymap(button, nKey, type, keys, turbo);
    StoreBinding(nKey, type, keys, turbo);
}

void CAdvanceConfigKeymapVirtualWnd::StoreBinding(int nKey, int nMapType, const std::vector<int>& keys, bool bTurbo) {
    WriteBack(
        [&](stProfile& profile) {
            for (int i = 0; i < kKeyCount && i < kProfileKeyMapCount; ++i) {
                stKeyMap& entry = profile.keymap[i];
                if (entry.nKey != nKey) continue;
                entry.nMapType = nMapType;
                entry.vecKeys = keys;
                entry.bTurbo = bTurbo ? 1 : 0;
                return;
            }
        },
        true);
}

// ---- capture

bool CAdvanceConfigKeymapVirtualWnd::IsCapturing(int key) {
    auto* box = FindPageControlAs<DuiLib::CCheckBoxUI>(CheckBoxName(key));
    return box && box->IsSelected();
}

void CAdvanceConfigKeymapVirtualWnd::ToggleCapture(int key, bool selected) {
    CScopeLog trace(Trace("ToggleCapture"));
    const std::wstring box = CheckBoxName(key);
    if (selected && !HasOwnKey(box)) {
        if (auto* check = FindPageControlAs<DuiLib::CCheckBoxUI>(box)) check->Selected(false, false);
        return;
    }
    int nKey = 0, type = 0;
    std::vector<int> keys;
    bool turbo = false;
    GetControlKeymap(box, nKey, type, keys, turbo);
    if (selected) {
        SetControlKeymap(box, nKey, key_capture::kCapturing, {}, turbo);
        SetControlAttribute(box, kStartTime, std::to_wstring(int(GetTickCount())), true);
        const std::wstring label = LabelOf(box);
        SetControlVisible(label + L"_Arrow", true);
        SetControlVisible(label, true);
        SetControlText(label, LanguageText(L"Press_button_to_bind_text"));
        BeginCaptureTestMode();
        return;
    }
    EndCaptureTestMode();
    if (type == key_capture::kCapturing) {
        // Nothing taken: the controller's report brings the stored binding back.
        WriteBack([](stProfile&) {}, true);
        return;
    }
    StoreBinding(nKey, type, keys, turbo);
}

void CAdvanceConfigKeymapVirtualWnd::OfferKey(int key, bool keyboard) {
    for (int k = 0; k < kKeyCount; ++k) {
        if (!IsCapturing(k)) continue;
        const std::wstring box = CheckBoxName(k);
        int nKey = 0, type = 0;
        std::vector<int> keys;
        bool turbo = false;
        GetControlKeymap(box, nKey, type, keys, turbo);
        const bool first = keys.empty();
        if (!key_capture::Take(type, keys, key, keyboard)) continue;
        if (first) SetTimer(m_hWnd, key_capture::kEndTimer, key_capture::kEndDelayMs, nullptr);
        SetControlKeymap(box, nKey, type, keys, turbo);
        if (keys.size() == 3)
            if (auto* check = FindPageControlAs<DuiLib::CCheckBoxUI>(box)) check->Selected(false);
    }
}

void CAdvanceConfigKeymapVirtualWnd::OnGamepadKeyReport(WPARAM wParam) {
    for (int button : key_capture::PressedButtons(reinterpret_cast<const void*>(wParam))) OfferKey(button, false);
}

void CAdvanceConfigKeymapVirtualWnd::CheckCaptureTimeout() {
    for (int k = 0; k < kKeyCount; ++k) {
        if (!IsCapturing(k)) continue;
        const std::wstring box = CheckBoxName(k);
        const uint32_t started = uint32_t(advanced::ReadInt(GetControlCustomAttribute(box, kStartTime)));
        if (key_capture::Expired(started, uint32_t(GetTickCount())))
            if (auto* check = FindPageControlAs<DuiLib::CCheckBoxUI>(box)) check->Selected(false);
    }
}

void CAdvanceConfigKeymapVirtualWnd::EndCaptures() {
    for (int k = 0; k < kKeyCount; ++k)
        if (IsCapturing(k))
            if (auto* check = FindPageControlAs<DuiLib::CCheckBoxUI>(CheckBoxName(k))) check->Selected(false);
}
