#include "keymap/MacroListElement.h"

#include <skinkit/builder.h>
#include <skinkit/label.h>
#include <skinkit/paint_manager.h>
#include <skinkit/resources.h>

#include <cwchar>
#include <string>

#include "StaticPubFunc.h"
#include "profile/ProfileAdaptor.h"
#include "win32/format.h"

namespace {

constexpr const wchar_t* kRowLayout = L"ListItemMacro.xml";

// Builds the layout's root tag as the row itself.
class CRowBuilder : public DuiLib::IDialogBuilderCallback {
public:
    DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override {
        if (pstrClass && wcscasecmp(pstrClass, L"MacroListContainerElement") == 0)
            return new CMacroListContainerElementUI();
        return nullptr;
    }
};

void ShowText(DuiLib::CControlUI* control, const std::wstring& text) {
    if (!control) return;
    control->SetResourceText(false);
    control->SetText(text.c_str());
}

} // namespace

const wchar_t* MacroRunKeyName(int runKey) {
    static const wchar_t* const names[] = {L"M1", L"M2", L"M3", L"M4"};
    const int index = runKey - (kMacroTriggerKeyFirstBit);
    return index >= 0 && index < kMacroTriggerKeyCount ? names[index] : L"";
}

int64_t MacroIdOf(const DuiLib::CControlUI* control) {
    if (!control) return -1;
    const DuiLib::CDuiString text = control->GetUserData();
    if (text.IsEmpty()) return -1;
    wchar_t* end = nullptr;
    const long long id = wcstoll(text.GetData(), &end, 10);
    return end && *end == 0 ? int64_t(id) : -1;
}

CMacroListContainerElementUI* CMacroListContainerElementUI::Create(DuiLib::CPaintManagerUI* pm) {
    if (!pm) return nullptr;
    CRowBuilder callback;
    DuiLib::CDialogBuilder builder;
    auto* row = dynamic_cast<CMacroListContainerElementUI*>(builder.Create(kRowLayout, nullptr, &callback, pm));
    if (!row) return nullptr;
    row->m_pManager = pm;
    row->BindControls();
    return row;
}

void CMacroListContainerElementUI::BindControls() {
    if (!m_pManager) return;
    auto sub = [&](const wchar_t* name) { return m_pManager->FindSubControlByName(this, name); };
    m_pName = sub(L"labelMacroName");
    m_pDescription = sub(L"labelMacroDescription");
    m_pSetting = sub(L"btn_macro_setting");
    m_pBackground = sub(L"vlBackground");
    m_pInUse = sub(L"labelMacroInUse");
}

void CMacroListContainerElementUI::SetMacroInfo(stMacroInfo info) {
    m_macroInfo = std::move(info);
    if (m_pManager) ShowText(m_pManager->FindSubControlByName(this, L"labelMacroKeyName"), MacroRunKeyName(m_macroInfo.runKey));
    const std::wstring name = AnsiToUnicode(m_macroInfo.macroName);
    ShowText(m_pName, name);
    if (m_pName) m_pName->SetToolTip(name.c_str());
    RefreshTexts();
    // Ids go past 32 bits: the full number, never a truncated one.
    if (m_pSetting) m_pSetting->SetUserData(std::to_wstring(m_macroInfo.id).c_str());
    auto* label = dynamic_cast<DuiLib::CLabelUI*>(m_pName);
    auto* list = m_pManager ? dynamic_cast<DuiLib::CListUI*>(m_pManager->FindControl(L"listMacro")) : nullptr;
    if (label && list)
        label->SetTextColor(m_macroInfo.inUse ? list->GetSelectedItemTextColor() : list->GetItemTextColor());
    if (m_pInUse) m_pInUse->SetVisible(m_macroInfo.inUse != 0);
    // The row's command buttons name the macro by their parent's user data, and offer what the
    // macro's state allows, as its menu does.
    if (!m_pManager) return;
    if (DuiLib::CControlUI* commands = m_pManager->FindSubControlByName(this, L"hlMacroRowCommands"))
        commands->SetUserData(std::to_wstring(m_macroInfo.id).c_str());
    if (DuiLib::CControlUI* activate = m_pManager->FindSubControlByName(this, L"btn_active_macro"))
        activate->SetVisible(m_macroInfo.inUse == 0);
    if (DuiLib::CControlUI* deactivate = m_pManager->FindSubControlByName(this, L"btn_deactive_macro"))
        deactivate->SetVisible(m_macroInfo.inUse != 0);
}

void CMacroListContainerElementUI::RefreshTexts() {
    const int mode = CProfileAdaptor::Json2AppTriggerMode(uint8_t(m_macroInfo.isRepeat));
    const std::wstring format =
        DuiLib::CResourceManager::GetInstance()->GetText(MacroModeTextId(mode)).GetData();
    ShowText(m_pDescription, platform::win32::SubstitutePlaceholders(format, {m_macroInfo.repeatTime}));
    // Tooltips are shown as given: the language's texts of the commands.
    static const struct {
        const wchar_t* button;
        const wchar_t* textId;
    } kCommandTips[] = {
        {L"btn_active_macro", L"macro_activate_text"}, {L"btn_deactive_macro", L"macro_deactivate_text"},
        {L"btn_edit_macro", L"edit_text"},             {L"btn_rename_macro", L"rename_text"},
        {L"btn_share_macro", L"share_text"},           {L"btn_delete_macro", L"delete_text"},
    };
    if (!m_pManager) return;
    for (const auto& tip : kCommandTips)
        if (DuiLib::CControlUI* button = m_pManager->FindSubControlByName(this, tip.button))
            button->SetToolTip(DuiLib::CResourceManager::GetInstance()->GetText(tip.textId).GetData());
}
