#include "keymap/KeymapSelBtnUI.h"

#include <skinkit/paint_manager.h>

#include <cwchar>
#include <memory>

#include "Log.h"
#include "controls/CurveGeometry.h"
#include "keymap/KeymapSelkeyWnd.h"

CKeymapSelBtnUI::CKeymapSelBtnUI() = default;
CKeymapSelBtnUI::~CKeymapSelBtnUI() = default;

LPCTSTR CKeymapSelBtnUI::GetClass() const {
    return L"KeymapSelBtnUI";
}

LPVOID CKeymapSelBtnUI::GetInterface(LPCTSTR name) {
    if (curve::SameName(name, L"KeymapSelBtn")) return this;
    return COptionUI::GetInterface(name);
}

bool CKeymapSelBtnUI::Activate() {
    CScopeLog trace("CKeymapSelBtnUI::Activate");
    if (!CButtonUI::Activate()) return false;
    if (!m_pManager) return true;
    auto picker = std::make_shared<CKeymapSelkeyWnd>();
    const int result = CKeymapSelkeyWnd::ShowSelWnd(m_pManager->GetPaintWindow(), picker.get(), OwnKey(),
                                                    m_nKeymapType, m_vecKeys, CKeymapSelkeyWnd::kTurboHidden);
    if (result == 1) {
        int type = 0;
        std::vector<int> keys;
        picker->GetSelectedKeys(type, keys);
        SetKeymap(type, keys);
        UpdateTurboVisible();
        UpdateKeyPicture();
        Invalidate();
        m_pManager->SendNotify(this, L"keymapsave");
    }
    return true;
}

void CKeymapSelBtnUI::SetKeymap(int type, const std::vector<int>& keys) {
    m_nKeymapType = type;
    m_vecKeys = keys;
    SetText(type == keymap::kKeyboardBinding ? KeyboardBindingText(keys, GetKeyboardKeyName).c_str() : L"");
}

void CKeymapSelBtnUI::ResetDefault() {
    CScopeLog trace("CKeymapSelBtnUI::ResetDefault");
    m_sText.Empty();
    const int own = OwnKey();
    m_vecKeys = {own};
    m_nKeymapType = keymap::kPadBinding;
    ResetTurboFor(own);
    UpdateKeyPicture();
    NeedParentUpdate();
    Selected(false);
}

void CKeymapSelBtnUI::SetTurboState(bool on) {
    if (DuiLib::COptionUI* box = TurboCheckBox()) box->Selected(on, false);
}

void CKeymapSelBtnUI::UpdateTurboVisible(int) {
    ShowTurboFor(OwnKey());
}

void CKeymapSelBtnUI::UpdateKeyPicture() {
    ShowKeyPictureNormal(!IsRemapped());
}

bool CKeymapSelBtnUI::IsRemapped() const {
    if (m_nKeymapType == keymap::kKeyboardBinding) return !m_vecKeys.empty();
    if (m_vecKeys.size() != 1) return true;
    return m_vecKeys.front() != OwnKey();
}

void CKeymapSelBtnUI::PaintStatusImage(HDC hDC) {
    if (m_nKeymapType != keymap::kPadBinding) return;
    PaintKeyPictures(hDC, m_vecKeys, IsRemapped());
}

void CKeymapSelBtnUI::PaintText(HDC hDC) {
    PaintBindingText(hDC, GetShownText(), IsRemapped(), false);
}
