#include "keymap/KeymapBtnUI.h"

#include <skinkit/dispatch.h>
#include <skinkit/paint_manager.h>
#include <skinkit/resources.h>

#include <cwchar>

#include "Log.h"
#include "controls/CurveGeometry.h"
#include "profile/ProfileAdaptor.h"

namespace {

using curve::SameName;

bool IsEscapeKey(const DuiLib::TEventUI& event) {
    return (event.Type == DuiLib::UIEVENT_KEYDOWN || event.Type == DuiLib::UIEVENT_SYSKEY) &&
           event.chKey == VK_ESCAPE;
}

bool PtIn(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// Pointer moves, cursor queries and timers come too often to log.
bool IsFrequentEvent(int type) {
    return type == DuiLib::UIEVENT_MOUSEMOVE || type == DuiLib::UIEVENT_SETCURSOR || type == DuiLib::UIEVENT_TIMER;
}

} // namespace

CKeymapBtnUI::CKeymapBtnUI() = default;
CKeymapBtnUI::~CKeymapBtnUI() = default;

LPCTSTR CKeymapBtnUI::GetClass() const {
    return L"KeymapBtnUI";
}

LPVOID CKeymapBtnUI::GetInterface(LPCTSTR name) {
    if (SameName(name, L"KeymapBtn")) return this;
    return COptionUI::GetInterface(name);
}

std::wstring CKeymapBtnUI::GetPressBindText() const {
    if (!m_bPressBindResourceText) return m_sPressBindText;
    return DuiLib::CResourceManager::GetInstance()->GetText(m_sPressBindText.c_str()).GetData();
}

bool CKeymapBtnUI::Activate() {
    // "click", then a grouped button is selected and an ungrouped one toggled.
    if (!COptionUI::Activate()) return false;
    m_sPressText = GetPressBindText();
    m_bCaptureStarted = false;
    Invalidate();
    if (m_pManager) m_pManager->SendNotify(this, L"keymapstart");
    return true;
}

void CKeymapBtnUI::Selected(bool bSelected, bool bTriggerEvent) {
    COptionUI::Selected(bSelected, bTriggerEvent);
    m_bWaitingKey = m_bSelected;
    if (!m_bSelected) m_bCaptureStarted = false;
}

void CKeymapBtnUI::DoEvent(DuiLib::TEventUI& event) {
    if (!IsFrequentEvent(event.Type)) {
        CScopeLog trace("CKeymapBtnUI::DoEvent");
        LogPrintfA("%s, event.Type(%d)", "CKeymapBtnUI::DoEvent", event.Type);
    }
    if (!IsMouseEnabled() && DuiLib::IsMouseEvent(event.Type)) {
        if (m_pParent) m_pParent->DoEvent(event);
        return;
    }
    if (event.Type == DuiLib::UIEVENT_KEYDOWN && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
        // Space and Enter are keys to capture, not a click.
        CLabelUI::DoEvent(event);
        return;
    }
    if (IsEscapeKey(event) && IsKeyboardEnabled()) {
        DuiLib::CDispatchScope scope;
        Selected(false);
        if (m_pManager) m_pManager->SendNotify(this, L"keymapstop");
        CLabelUI::DoEvent(event);
        return;
    }
    if (event.Type == DuiLib::UIEVENT_RBUTTONDOWN && PtIn(m_rcItem, event.ptMouse) && IsEnabled() &&
        m_bSelected) {
        m_keys.Clear();
        m_keys.Add(keymap::kPadBinding, keymap::kNoKey);
        SetText(L"");
        m_bWaitingKey = false;
        m_bCaptureStarted = false;
        UpdateTurboVisible();
        UpdateKeyPicture();
        Invalidate();
        if (m_pManager) m_pManager->SendNotify(this, L"keymapchange");
        return;
    }
    COptionUI::DoEvent(event);
}

void CKeymapBtnUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    CKeyButtonBaseUI::SetAttribute(name, value);
    if (SameName(name, L"selectedbordercolor")) {
        m_dwSelectedBorderColor = curve::ParseColor(value);
    } else if (SameName(name, L"pressbindtext")) {
        const std::wstring text = value ? value : L"";
        if (text != m_sPressBindText) {
            m_sPressBindText = text;
            Invalidate();
        }
    } else if (SameName(name, L"pressbindresourcetext")) {
        const bool resource = curve::IsTrue(value);
        if (resource != m_bPressBindResourceText) {
            m_bPressBindResourceText = resource;
            Invalidate();
        }
    }
}

void CKeymapBtnUI::SetKeymap(int type, const std::vector<int>& keys) {
    m_keys.Clear();
    for (int key : keys)
        m_keys.Add(type, key);
    SetText(type == keymap::kKeyboardBinding ? KeyboardBindingText(m_keys.keyboardKeys, GetCaptureKeyName).c_str()
                                             : L"");
}

void CKeymapBtnUI::AddKeyboardKey(int virtualKey) {
    if (GetCaptureKeyName(virtualKey).empty()) return;
    m_keys.padKeys.clear();
    if (!m_bCaptureStarted) {
        m_bCaptureStarted = true;
        m_keys.Clear();
    }
    const int code = virtualKey & 0xFFFF;
    if (m_keys.keyboardKeys.size() < 3 && m_keys.CanAdd(keymap::kKeyboardBinding, code))
        m_keys.Add(keymap::kKeyboardBinding, code);
    SetText(KeyboardBindingText(m_keys.keyboardKeys, GetCaptureKeyName).c_str());
    m_bWaitingKey = false;
    UpdateTurboVisible();
    UpdateKeyPicture();
}

void CKeymapBtnUI::AddPadKeys(uint32_t mask, uint8_t /*state*/) {
    std::vector<int> keys;
    for (int bit = 0; bit < 32; ++bit)
        if (mask & (1u << bit)) keys.push_back(Transform2AppKey(1u << bit));
    if (keys.empty()) return;
    m_keys.keyboardKeys.clear();
    SetText(L"");
    if (!m_bCaptureStarted) {
        m_bCaptureStarted = true;
        m_keys.Clear();
    }
    if (m_keys.padKeys.size() < 3)
        for (int key : keys)
            if (m_keys.CanAdd(keymap::kPadBinding, key)) m_keys.Add(keymap::kPadBinding, key);
    m_bWaitingKey = false;
    UpdateTurboVisible();
    UpdateKeyPicture();
}

void CKeymapBtnUI::Rebind(int key) {
    m_sText.Empty();
    m_keys.Clear();
    m_keys.Add(keymap::kPadBinding, key);
    ResetTurboFor(key);
    UpdateKeyPicture();
    NeedParentUpdate();
    Selected(false);
}

void CKeymapBtnUI::ResetDefault() {
    CScopeLog trace("CKeymapBtnUI::ResetDefault");
    Rebind(OwnKey());
}

void CKeymapBtnUI::InitDefault() {
    Rebind(OwnKey());
}

void CKeymapBtnUI::SetTurboState(bool on) {
    LogPrintfW(L"m_sUserData.GetData(%s), nSelected(%s)", m_sUserData.GetData(), on ? L"true" : L"false");
    if (DuiLib::COptionUI* box = TurboCheckBox()) box->Selected(on, false);
}

bool CKeymapBtnUI::GetTurboState() const {
    DuiLib::COptionUI* box = TurboCheckBox();
    DuiLib::CControlUI* container = TurboContainer();
    return box && container && container->IsVisible() && box->IsSelected();
}

void CKeymapBtnUI::UpdateTurboVisible() {
    ShowTurboFor(OwnKey());
}

void CKeymapBtnUI::UpdateKeyPicture() {
    ShowKeyPictureNormal(!IsRemapped());
}

bool CKeymapBtnUI::IsRemapped() const {
    if (!m_keys.keyboardKeys.empty() || m_keys.padKeys.size() != 1) return true;
    return m_keys.padKeys.front() != OwnKey();
}

int CKeymapBtnUI::Transform2AppKey(uint32_t mask) {
    return CProfileAdaptor::Transform2AppKey(mask);
}

void CKeymapBtnUI::PaintStatusImage(HDC hDC) {
    if (m_bWaitingKey) return;
    PaintKeyPictures(hDC, m_keys.padKeys, IsRemapped());
}

void CKeymapBtnUI::PaintText(HDC hDC) {
    PaintBindingText(hDC, m_bWaitingKey ? DuiLib::CDuiString(m_sPressText.c_str()) : GetShownText(), IsRemapped(),
                     m_bWaitingKey);
}

void CKeymapBtnUI::PaintBorder(HDC hDC) {
    if (!m_bSelected || m_dwSelectedBorderColor == 0) {
        COptionUI::PaintBorder(hDC);
        return;
    }
    const DWORD saved = m_dwBorderColor;
    m_dwBorderColor = m_dwSelectedBorderColor;
    COptionUI::PaintBorder(hDC);
    m_dwBorderColor = saved;
}

// ---- the layout

CKeymapVerticalLayoutUI::CKeymapVerticalLayoutUI() = default;
CKeymapVerticalLayoutUI::~CKeymapVerticalLayoutUI() = default;

LPCTSTR CKeymapVerticalLayoutUI::GetClass() const {
    return L"KeymapVerticalLayoutUI";
}

LPVOID CKeymapVerticalLayoutUI::GetInterface(LPCTSTR name) {
    if (SameName(name, L"KeymapVerticalLayout")) return this;
    return CVerticalLayoutUI::GetInterface(name);
}

void CKeymapVerticalLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (SameName(name, L"keymapgroupname")) {
        m_sKeymapGroupName = value ? value : L"";
        return;
    }
    CVerticalLayoutUI::SetAttribute(name, value);
}

void CKeymapVerticalLayoutUI::DoEvent(DuiLib::TEventUI& event) {
    if (event.Type == DuiLib::UIEVENT_KEYDOWN && event.chKey == VK_ESCAPE && IsEnabled() && IsKeyboardEnabled()) {
        const std::vector<DuiLib::CControlUI*>* group =
            m_pManager ? m_pManager->GetOptionGroup(m_sKeymapGroupName.c_str()) : nullptr;
        if (!group) return;
        for (DuiLib::CControlUI* control : *group) {
            auto* option = dynamic_cast<DuiLib::COptionUI*>(control);
            if (option && option->IsSelected() && SameName(option->GetGroup(), m_sKeymapGroupName.c_str())) {
                DuiLib::CDispatchScope scope;
                option->Selected(false);
                break;
            }
        }
        return;
    }
    CVerticalLayoutUI::DoEvent(event);
}
