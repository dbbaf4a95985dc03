// Between the macro list and the editor: opening a new or stored macro, saving it to the service,
// leaving with the unsaved-changes question, and the controller's slots rewritten from the selection.
#include <skinkit/container.h>
#include <skinkit/label.h>
#include <skinkit/layouts.h>
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include "IDevice.h"
#include "Log.h"
#include "controls/MsgWnd.h"
#include "controls/NormalEditWnd.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "keymap/MacroUIMgr.h"
#include "profile/ProfileAdaptor.h"

namespace {

IDevice* Device() {
    return CGlobal::GetInstance()->GetGlobalParam()->pDevice;
}

} // namespace

void CMacroUIMgr::OpenEditor(const std::wstring& name) {
    if (auto* feature = dynamic_cast<DuiLib::CLabelUI*>(m_pPaintManager->FindControl(L"tab_macro_feature_name")))
        feature->SetTextColor(0xFF282828);
    SetControlVisible(L"tab_macro_placeholder", true);
    if (DuiLib::CControlUI* title = m_pPaintManager->FindControl(L"tab_macro_profile_name")) {
        title->SetResourceText(false);
        title->SetText(name.c_str());
    }
    LoadMacroMap(FindEditMacro(m_sEditMacroTag));
    ApplyOpenMacro();
    // The animation plays over the still picture, which stays for the controllers that have none.
    SetControlVisible(L"macro_device_gif", true);
    SetControlVisible(L"btn_restore_macro", false);
    SetControlVisible(L"btn_save_macro", true);
    if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(m_pPaintManager->FindControl(L"macro_tab_switch")))
        tabs->SelectItem(1);
    if (DuiLib::CControlUI* setting = m_pPaintManager->FindControl(L"macro_setting"))
        if (auto* body = dynamic_cast<DuiLib::CContainerUI*>(
                m_pPaintManager->FindSubControlByName(setting, L"tab_setting_vlayout")))
            body->SetScrollPos({0, 0});
    m_uiPathMgr.go_path(L"macro_tab_switch", 1);
}

void CMacroUIMgr::CloseEditorHeader() {
    if (!m_pPaintManager) return;
    if (auto* feature = dynamic_cast<DuiLib::CLabelUI*>(m_pPaintManager->FindControl(L"tab_macro_feature_name")))
        feature->SetTextColor(0xFFC4C4C4);
    if (DuiLib::CControlUI* title = m_pPaintManager->FindControl(L"tab_macro_profile_name")) title->SetText(L"");
    SetControlVisible(L"tab_macro_placeholder", false);
    SetControlVisible(L"macro_device_gif", false);
    SetControlVisible(L"macro_device_static", true);
    SetControlVisible(L"btn_save_macro", false);
    SetControlVisible(L"btn_restore_macro", true);
}

void CMacroUIMgr::SelectPathPage(const stUIPath& entry) {
    if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(entry.layout)) tabs->SelectItem(entry.selectIndex);
}

void CMacroUIMgr::OnClick_btn_add_macro(DuiLib::TNotifyUI&) {
    CScopeLog trace("CMacroUIMgr::OnClick_btn_add_macro");
    if (m_nMacroCount >= kMaxStoredMacros) {
        CToast::ShowToast(OwnerWindow(), L"list_full_text", L"", 0x40, 1500);
        return;
    }
    m_sEditMacroTag.clear();
    OpenEditor(DuiLib::CResourceManager::GetInstance()->GetText(L"custom_text").GetData());
}

bool CMacroUIMgr::OnMenuClicked_Edit(const std::wstring& name, const std::wstring& tag) {
    CScopeLog trace("CMacroUIMgr::OnMenuClicked_Edit");
    LogPrintfW(L"sMenuName(%s), sUserData(%s)", name.c_str(), tag.c_str());
    DuiLib::CControlUI* row = FindMacroRow(tag);
    if (!row) return false;
    DuiLib::CControlUI* label = m_pPaintManager->FindSubControlByName(row, L"labelMacroName");
    if (!label) return true;
    m_sEditMacroTag = tag;
    OpenEditor(label->GetText().GetData());
    return true;
}

void CMacroUIMgr::AfterRowChanged(stMacroCombination& row) {
    ShowRow(row, RowInUse(row.pElement));
    auto* option = dynamic_cast<DuiLib::COptionUI*>(
        m_pPaintManager->FindSubControlByName(row.pElement, L"option_macro_selected"));
    if (option && option->IsSelected() && IsTriggerKeyInUse(row.pElement)) option->Selected(false, true);
}

CMacroUIMgr::NewMacroOutcome CMacroUIMgr::StoreNewMacro() {
    std::wstring name;
    if (CNormalEditWnd::ShowEditWndWithTip(OwnerWindow(), name, L"save_text", L"custom_text", L"confirm_text",
                                           L"cancel_text", true) != 1)
        return NewMacroOutcome::Cancelled;
    // Stored first: a macro the service cannot take leaves no row behind.
    stMacroProfile macro = m_newMacro;
    wcsncpy_s(macro.sName, name.c_str(), _TRUNCATE);
    if (!AddMacroToServer(&macro)) {
        CToast::ShowToast(OwnerWindow(), L"macro_add_failed_text", L"", 0x40, 1500);
        return NewMacroOutcome::Failed;
    }
    if (stMacroCombination* row = AddItem(macro.sName)) {
        macro.pElement = row->pElement;
        row->macro = macro;
        row->shadow = macro;
        AfterRowChanged(*row);
    }
    RefreshAddMacroButton();
    return NewMacroOutcome::Stored;
}

void CMacroUIMgr::OnClick_btn_save_macro(DuiLib::TNotifyUI&) {
    CScopeLog trace("CMacroUIMgr::OnClick_btn_save_macro");
    if (RecordingLocked()) return;
    AddDefaultStepItem();
    if (m_sEditMacroTag.empty()) {
        // A cancelled or refused name keeps the macro in the editor.
        if (StoreNewMacro() == NewMacroOutcome::Stored && m_uiPathMgr.back_path()) {
            const stUIPath entry = m_uiPathMgr.cur_path();
            if (entry.itemName == L"macro_manager") {
                StopStepKeyCapture();
                CloseEditorHeader();
                RemoveStepRows();
                m_newMacro.Reset();
                ApplySelectedMacros();
            }
            SelectPathPage(entry);
        }
    } else if (stMacroCombination* row = FindRow(m_sEditMacroTag)) {
        row->shadow = row->macro;
        ChangeMacroOnServer(&row->macro);
        ApplyOpenMacro();
        AfterRowChanged(*row);
        ApplySelectedMacros();
        StopStepKeyCapture();
        if (DuiLib::CControlUI* back = m_pPaintManager->FindControl(L"btn_back_macro"))
            m_pPaintManager->SendNotify(back, L"click", 0, 0, false);
    }
}

void CMacroUIMgr::OnClick_btn_back_macro(DuiLib::TNotifyUI&) {
    CScopeLog trace("CMacroUIMgr::OnClick_btn_back_macro");
    if (RecordingLocked()) return;
    AddDefaultStepItem();
    if (!m_uiPathMgr.back_path()) return;
    const stUIPath entry = m_uiPathMgr.cur_path();
    if (!entry.layout) return;
    if (entry.itemName == L"root_path" || entry.layout->GetName() == L"tabLayoutMain") LeaveToTopLevel();
    if (entry.itemName == L"macro_manager") {
        if (m_sEditMacroTag.empty()) {
            StoreNewMacro();
            RemoveStepRows();
            m_newMacro.Reset();
            ApplySelectedMacros();
        } else if (stMacroCombination* row = FindRow(m_sEditMacroTag)) {
            if (!(row->macro == row->shadow)) {
                if (CMsgWnd::ShowMsgWnd(OwnerWindow(), L"tip_text", L"detect_unsaved_macro_text", L"yes_text",
                                        L"no_text") == 1) {
                    row = FindRow(m_sEditMacroTag);
                    if (row) {
                        row->shadow = row->macro;
                        if (RowInUse(row->pElement) && !RefuseWithoutMacroArea()) {
                            CProfileAdaptor::GetInstance()->Apply2Gamepad(&row->macro);
                            if (IDevice* device = Device()) device->Save2Device();
                        }
                        ChangeMacroOnServer(&row->macro);
                    }
                } else if ((row = FindRow(m_sEditMacroTag))) {
                    row->macro = row->shadow;
                    if (!RefuseWithoutMacroArea()) CProfileAdaptor::GetInstance()->Apply2Gamepad(&row->macro);
                }
            }
            if (row) AfterRowChanged(*row);
            ApplySelectedMacros();
        }
        StopStepKeyCapture();
        RemoveStepRows();
        m_sEditMacroTag.clear();
        CloseEditorHeader();
    }
    SelectPathPage(entry);
    if (m_bReloadDeferred) {
        m_bReloadDeferred = false;
        LoadMacroProfiles();
    }
}

void CMacroUIMgr::ApplySelectedMacros() {
    CScopeLog trace("CMacroUIMgr::ApplySelectedMacros");
    std::vector<stMacroProfile> selected;
    for (const stMacroCombination& row : m_rows)
        if (row.pElement && RowInUse(row.pElement)) selected.push_back(row.macro);
    IDevice* device = Device();
    const int keys = TriggerKeyCount();
    // Without the macro area every slot would be written empty (the user heard of it on opening).
    if (!device || keys == 0 || CProfileAdaptor::GetMacroFrameLimit() < 1) return;
    CProfileAdaptor* adaptor = CProfileAdaptor::GetInstance();
    for (int key = 0; key < keys; ++key) {
        auto first = std::find_if(selected.begin(), selected.end(),
                                  [&](const stMacroProfile& macro) { return macro.nTriggerKey == key; });
        if (first != selected.end()) {
            adaptor->Apply2Gamepad(&*first);
            device->Save2Device();
        } else {
            stMacroProfile empty;
            empty.nTriggerKey = key;
            adaptor->Apply2Gamepad(&empty);
        }
    }
}
