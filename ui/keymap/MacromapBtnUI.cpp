#include "keymap/MacromapBtnUI.h"

#include <skinkit/dispatch.h>
#include <skinkit/paint_manager.h>

#include <memory>

#include "Log.h"
#include "controls/CurveGeometry.h"
#include "keymap/KeyButtonBase.h"
#include "keymap/MacroKeys.h"
#include "keymap/MacromapSelKeyWnd.h"

namespace {

using curve::SameName;

bool PtIn(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// A text or flag attribute: only a change repaints.
template <class T> void SetIfChanged(DuiLib::CControlUI& control, T& member, const T& value) {
    if (member == value) return;
    member = value;
    control.Invalidate();
}

// The attributes both step buttons share; false for any other name.
bool SetStepAttribute(DuiLib::CControlUI& control, LPCTSTR name, LPCTSTR value,
                      std::wstring& plusNormal, std::wstring& plusSelected, void (*setKeys)(DuiLib::CControlUI&,
                                                                                           const std::vector<int>&)) {
    const std::wstring text = value ? value : L"";
    if (SameName(name, L"mapstate"))
        setKeys(control, ParseMacroKeyList(value));
    else if (SameName(name, L"plusnormalimage"))
        SetIfChanged(control, plusNormal, text);
    else if (SameName(name, L"plusselectedimage"))
        SetIfChanged(control, plusSelected, text);
    else
        return false;
    return true;
}

} // namespace

std::vector<std::wstring> MacroKeyPictures(const DuiLib::COptionUI& button, const std::vector<int>& keys,
                                           const std::wstring& plusNormal, const std::wstring& plusSelected) {
    const bool selected = button.IsSelected();
    const DuiLib::CDuiString strip = selected ? button.GetSelectedImage() : button.GetNormalImage();
    return KeyPictureDescriptions(button.GetManager(), button.GetPos(), keys, strip.GetData(), L"",
                                  selected ? plusSelected : plusNormal, L"");
}

// ---- the capture button

CMacromapBtnUI::CMacromapBtnUI() = default;
CMacromapBtnUI::~CMacromapBtnUI() = default;

LPCTSTR CMacromapBtnUI::GetClass() const {
    return L"MacromapBtnUI";
}

LPVOID CMacromapBtnUI::GetInterface(LPCTSTR name) {
    if (SameName(name, L"MacromapBtn")) return this;
    return COptionUI::GetInterface(name);
}

void CMacromapBtnUI::SetMapKeys(const std::vector<int>& keys) {
    m_keys = keys;
    if (!m_keys.empty())
        m_nMapState = kBound;
    else if (m_nMapState != kEmpty)
        m_nMapState = kWaiting;
    Invalidate();
}

void CMacromapBtnUI::AddPadKeys(uint32_t mask, uint8_t sticks) {
    const std::vector<int> codes = MacroKeysOfPadReport(mask, sticks);
    if (codes.empty()) return;
    if (m_nMapState == kWaiting) {
        m_nMapState = kBound;
        m_keys.clear();
    }
    for (int code : codes)
        if (CanAddMacroKey(m_keys, code)) m_keys.push_back(code);
    Invalidate();
}

bool CMacromapBtnUI::Activate() {
    // "click", then a grouped button is selected and an ungrouped one toggled.
    if (!COptionUI::Activate()) return false;
    Invalidate();
    if (m_pManager) m_pManager->SendNotify(this, L"macromapstart");
    return true;
}

void CMacromapBtnUI::Selected(bool bSelected, bool bTriggerEvent) {
    const bool was = m_bSelected;
    COptionUI::Selected(bSelected, bTriggerEvent);
    if (m_bSelected == was) return;
    if (m_bSelected)
        m_nMapState = kWaiting;
    else if (m_nMapState == kWaiting)
        m_nMapState = m_keys.empty() ? kEmpty : kBound;
}

void CMacromapBtnUI::DoEvent(DuiLib::TEventUI& event) {
    if ((event.Type == DuiLib::UIEVENT_KEYDOWN || event.Type == DuiLib::UIEVENT_SYSKEY) &&
        event.chKey == VK_ESCAPE && IsKeyboardEnabled()) {
        DuiLib::CDispatchScope scope;
        Selected(false);
        if (m_pManager) m_pManager->SendNotify(this, L"macromapstop");
        return;
    }
    if (event.Type == DuiLib::UIEVENT_RBUTTONDOWN && PtIn(m_rcItem, event.ptMouse) && IsEnabled() && m_bSelected) {
        m_keys.clear();
        SetText(L"");
        m_nMapState = kWaiting;
        Invalidate();
        if (m_pManager) m_pManager->SendNotify(this, L"macromapchange");
    }
    COptionUI::DoEvent(event);
}

void CMacromapBtnUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    auto setKeys = [](DuiLib::CControlUI& c, const std::vector<int>& k) {
        static_cast<CMacromapBtnUI&>(c).SetMapKeys(k);
    };
    if (SetStepAttribute(*this, name, value, m_sPlusNormalImage, m_sPlusSelectedImage, setKeys)) return;
    const std::wstring text = value ? value : L"";
    if (SameName(name, L"clickbindtext"))
        SetIfChanged(*this, m_sClickText, text);
    else if (SameName(name, L"waitbindtext"))
        SetIfChanged(*this, m_sWaitText, text);
    else if (SameName(name, L"clickbindresourcetext"))
        SetIfChanged(*this, m_bClickResourceText, curve::IsTrue(value));
    else if (SameName(name, L"waitbindresourcetext"))
        SetIfChanged(*this, m_bWaitResourceText, curve::IsTrue(value));
    else
        COptionUI::SetAttribute(name, value);
}

void CMacromapBtnUI::PaintStatusImage(HDC hDC) {
    if (m_nMapState != kBound) return;
    for (const std::wstring& description : MacroKeyPictures(*this, m_keys, m_sPlusNormalImage, m_sPlusSelectedImage))
        DrawImage(hDC, description.c_str());
}

void CMacromapBtnUI::PaintTextAs(HDC hDC, const std::wstring& text, bool resource, int font) {
    const DuiLib::CDuiString savedText = m_sText;
    const bool savedResource = m_bResourceText;
    const int savedFont = m_iFont;
    m_sText = text.c_str();
    m_bResourceText = resource;
    if (font >= 0) m_iFont = font;
    COptionUI::PaintText(hDC);
    m_sText = savedText;
    m_bResourceText = savedResource;
    m_iFont = savedFont;
}

void CMacromapBtnUI::PaintText(HDC hDC) {
    if (m_bSelected) {
        if (m_nMapState != kBound) PaintTextAs(hDC, m_sWaitText, m_bWaitResourceText, -1);
        return;
    }
    if (m_nMapState == kEmpty)
        PaintTextAs(hDC, m_sClickText, m_bClickResourceText, -1);
    else if (m_nMapState == kWaiting)
        PaintTextAs(hDC, m_sWaitText, m_bWaitResourceText, m_iSelectedFont);
    else
        COptionUI::PaintText(hDC);
}

// ---- the picker button

CMacromapSelBtnUI::CMacromapSelBtnUI() = default;
CMacromapSelBtnUI::~CMacromapSelBtnUI() = default;

LPCTSTR CMacromapSelBtnUI::GetClass() const {
    return L"MacromapSelBtnUI";
}

LPVOID CMacromapSelBtnUI::GetInterface(LPCTSTR name) {
    if (SameName(name, L"MacromapSelBtn")) return this;
    return COptionUI::GetInterface(name);
}

void CMacromapSelBtnUI::SetMapKeys(const std::vector<int>& keys) {
    m_keys = keys;
    Invalidate();
}

bool CMacromapSelBtnUI::Activate() {
    CScopeLog trace("CMacromapSelBtnUI::Activate");
    if (!CButtonUI::Activate()) return false;
    if (!m_pManager) return true;
    auto picker = std::make_shared<CMacromapSelKeyWnd>();
    if (picker->ShowSelWnd(m_pManager->GetPaintWindow(), &m_keys) == 1) {
        std::vector<int> keys; // nothing chosen empties the step
        picker->GetSelectedKeys(keys);
        SetMapKeys(keys);
        m_pManager->SendNotify(this, L"macromapsave");
    }
    Invalidate();
    return true;
}

void CMacromapSelBtnUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    auto setKeys = [](DuiLib::CControlUI& c, const std::vector<int>& k) {
        static_cast<CMacromapSelBtnUI&>(c).SetMapKeys(k);
    };
    if (!SetStepAttribute(*this, name, value, m_sPlusNormalImage, m_sPlusSelectedImage, setKeys))
        COptionUI::SetAttribute(name, value);
}

void CMacromapSelBtnUI::PaintStatusImage(HDC hDC) {
    for (const std::wstring& description : MacroKeyPictures(*this, m_keys, m_sPlusNormalImage, m_sPlusSelectedImage))
        DrawImage(hDC, description.c_str());
}

void CMacromapSelBtnUI::PaintText(HDC hDC) {
    if (m_keys.empty()) COptionUI::PaintText(hDC);
}
