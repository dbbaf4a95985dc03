// The list of stored macros: its rows, their look-up by tag and the list the service answered.
#include <skinkit/container.h>
#include <skinkit/label.h>
#include <skinkit/layouts.h>
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include "IDevice.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "controls/NotifyWnd.h"
#include "core/Global.h"
#include "keymap/KeyCodes.h"
#include "keymap/MacroUIMgr.h"
#include "profile/ProfileAdaptor.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"
#include "win32/format.h"

namespace {

constexpr const wchar_t* kRowLayout = L"feature\\add_more_macro.xml";
constexpr const wchar_t* kListLayout = L"tab_macro_vlayout";
constexpr const wchar_t* kAddMoreItem = L"hl_add_more_macro";
constexpr const wchar_t* kRowAdders[] = {L"btn_macro_import", L"btn_add_macro"};

// The row's controls that carry its tag.
constexpr const wchar_t* kTaggedControls[] = {L"labelMacroName", L"option_macro_selected",
                                              L"btn_macro_setting"};

} // namespace

stMacroCombination* CMacroUIMgr::FindRow(const std::wstring& tag) {
    if (tag.empty()) return nullptr;
    for (stMacroCombination& row : m_rows)
        if (row.pElement && tag == row.pElement->GetUserData().GetData()) return &row;
    return nullptr;
}

stMacroProfile* CMacroUIMgr::FindEditMacro(const std::wstring& tag) {
    if (tag.empty()) return &m_newMacro;
    stMacroCombination* row = FindRow(tag);
    return row ? &row->macro : nullptr;
}

stMacroProfile* CMacroUIMgr::FindEditMacroShadow(const std::wstring& tag) {
    stMacroCombination* row = FindRow(tag);
    return row ? &row->shadow : nullptr;
}

DuiLib::CControlUI* CMacroUIMgr::FindMacroRow(const std::wstring& tag) {
    stMacroCombination* row = FindRow(tag);
    return row ? row->pElement : nullptr;
}

stMacroCombination* CMacroUIMgr::AddItem(const std::wstring& name) {
    LogPrintfW(L"strName(%s)", name.c_str());
    auto* list = m_pPaintManager
                     ? dynamic_cast<DuiLib::CContainerUI*>(m_pPaintManager->FindControl(kListLayout))
                     : nullptr;
    if (!list) return nullptr;
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* row = builder.Create(kRowLayout, nullptr, m_pOwner, m_pPaintManager);
    if (!row) {
        LogPrintfA("return NULL, the row layout cannot be built");
        return nullptr;
    }
    DuiLib::CControlUI* addMore = m_pPaintManager->FindSubControlByName(list, kAddMoreItem);
    const int at = addMore ? list->GetItemIndex(addMore) : 0;
    const std::wstring tag = L"MACROROW" + std::to_wstring(++m_nRowCounter);
    row->SetUserData(tag.c_str());
    for (const wchar_t* tagged : kTaggedControls)
        if (DuiLib::CControlUI* control = m_pPaintManager->FindSubControlByName(row, tagged))
            control->SetUserData(tag.c_str());
    if (DuiLib::CControlUI* label = m_pPaintManager->FindSubControlByName(row, L"labelMacroName")) {
        label->SetResourceText(false);
        label->SetText(name.c_str());
        label->SetToolTip(name.c_str());
    }
    stMacroCombination& entry = m_rows.emplace_back(name.c_str());
    entry.pElement = row;
    entry.macro.pElement = row;
    entry.shadow.pElement = row;
    if (at >= 0)
        list->AddAt(row, at);
    else
        list->Add(row);
    list->ScrollToEnd();
    return &entry;
}

void CMacroUIMgr::ClearMacroList() {
    // The editor's rows and a recording stand for the open row's steps: they go first.
    if (!m_sEditMacroTag.empty()) {
        m_recorder.Stop();
        RemoveStepRows();
    }
    auto* list = m_pPaintManager
                     ? dynamic_cast<DuiLib::CContainerUI*>(m_pPaintManager->FindControl(kListLayout))
                     : nullptr;
    for (const stMacroCombination& row : m_rows)
        if (list && row.pElement) list->Remove(row.pElement);
    m_rows.clear();
}

void CMacroUIMgr::ShowRow(const stMacroCombination& row, bool inUse) {
    auto sub = [&](const wchar_t* name) { return m_pPaintManager->FindSubControlByName(row.pElement, name); };
    if (auto* option = dynamic_cast<DuiLib::COptionUI*>(sub(L"option_macro_selected")))
        option->Selected(inUse, false);
    const stMacroProfile& macro = row.macro;
    // The badge is a strip with one cell per trigger key.
    if (DuiLib::CControlUI* badge = sub(L"macro_key_show")) {
        const DuiLib::TDrawInfo* info = m_pPaintManager->GetDrawInfo(badge->GetBkImage().GetData(), nullptr);
        const int key = macro.nTriggerKey;
        if (info && info->bHasSource && key >= 0 && key < kMacroTriggerKeyCount) {
            const RECT& source = info->rcSource;
            const int width = source.right - source.left;
            const std::wstring image =
                platform::win32::FormatW(L"res='%s' restype='%s' source='%d,%d,%d,%d'",
                                         info->sImageName.GetData(), info->sResType.GetData(), key * width,
                                         int(source.top), (key + 1) * width, int(source.bottom));
            LogPrintfW(L"strBkImg(%s)", image.c_str());
            badge->SetBkImage(image.c_str());
            badge->SetVisible(true);
        } else {
            // A macro on no key shows no badge.
            badge->SetVisible(false);
        }
        badge->SetTag(UINT_PTR(key));
    }
    // A two-key controller has no M3 or M4: the macro would never play there.
    if (DuiLib::CControlUI* missing = sub(L"labelMacroKeyMissing")) {
        const int keys = TriggerKeyCount();
        const int key = macro.nTriggerKey;
        const bool lacking = keys > 0 && key >= keys && key < kMacroTriggerKeyCount;
        const std::wstring text =
            lacking ? platform::win32::SubstitutePlaceholders(
                          DuiLib::CResourceManager::GetInstance()->GetText(L"macro_key_missing_text").GetData(),
                          {GetTriggerKeyName(key)})
                    : std::wstring();
        missing->SetResourceText(false);
        missing->SetText(text.c_str());
        missing->SetToolTip(text.c_str());
        missing->SetVisible(lacking);
    }
    if (DuiLib::CControlUI* mode = sub(L"labelMacroDescription")) {
        const std::wstring format =
            DuiLib::CResourceManager::GetInstance()->GetText(MacroModeTextId(macro.nTriggerMode)).GetData();
        mode->SetResourceText(false);
        mode->SetText(platform::win32::SubstitutePlaceholders(format, {macro.nRepeatTime}).c_str());
    }
}

bool CMacroUIMgr::RowInUse(DuiLib::CControlUI* row) {
    DuiLib::CPaintManagerUI* pm = row ? row->GetManager() : nullptr;
    auto* option =
        pm ? dynamic_cast<DuiLib::COptionUI*>(pm->FindSubControlByName(row, L"option_macro_selected"))
           : nullptr;
    return option && option->IsSelected();
}

void CMacroUIMgr::ColourRowName(DuiLib::CControlUI* row) {
    auto* option = dynamic_cast<DuiLib::COptionUI*>(
        m_pPaintManager->FindSubControlByName(row, L"option_macro_selected"));
    auto* label =
        dynamic_cast<DuiLib::CLabelUI*>(m_pPaintManager->FindSubControlByName(row, L"labelMacroName"));
    if (!option || !label) return;
    label->SetTextColor(option->IsSelected() ? option->GetSelectedTextColor()
                                             : option->GetDisabledTextColor());
}

void CMacroUIMgr::RefreshMacroListStatus() {
    for (const stMacroCombination& row : m_rows)
        if (row.pElement) ColourRowName(row.pElement);
}

bool CMacroUIMgr::IsTriggerKeyInUse(DuiLib::CControlUI* row) {
    auto keyOf = [&](DuiLib::CControlUI* r) {
        DuiLib::CControlUI* badge = m_pPaintManager->FindSubControlByName(r, L"macro_key_show");
        return badge ? int(badge->GetTag()) : -1;
    };
    const int key = keyOf(row);
    for (const stMacroCombination& other : m_rows)
        if (other.pElement && other.pElement != row && RowInUse(other.pElement) &&
            keyOf(other.pElement) == key)
            return true;
    return false;
}

void CMacroUIMgr::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    if (msg.pSender && msg.pSender->GetName().CompareNoCase(L"option_macro_selected") == 0)
        OnSelectChanged_option_macro_selected(msg);
}

void CMacroUIMgr::OnSelectChanged_option_macro_selected(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CMacroUIMgr::OnSelectChanged_option_macro_selected");
    auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    stMacroCombination* row = option ? FindRow(option->GetUserData().GetData()) : nullptr;
    if (!row) return;
    IDevice* device = CGlobal::GetInstance()->GetGlobalParam()->pDevice;
    CProfileAdaptor* adaptor = CProfileAdaptor::GetInstance();
    if (RefuseWithoutMacroArea()) {
        // A macro that cannot be written is not put in use. One taken out of use leaves the list
        // and the service; its slot is rewritten from the selection once the area is known.
        if (option->IsSelected()) {
            option->Selected(false, false);
            return;
        }
        ColourRowName(row->pElement);
        ChangeMacroOnServer(&row->macro);
        return;
    }
    if (option->IsSelected()) {
        // The controller has one slot per trigger key.
        if (IsTriggerKeyInUse(row->pElement)) {
            option->Selected(false, false);
            const std::wstring text = platform::win32::SubstitutePlaceholders(
                DuiLib::CResourceManager::GetInstance()
                    ->GetText(L"Only_one_macro_can_be_selected_please_uncheck_the_macro_selected_first")
                    .GetData(),
                {GetPadKeyName(row->macro.nTriggerKey)});
            CNotifyWnd::ShowNotifyWnd(OwnerWindow(), L"tip_text", text.c_str(), L"confirm_text");
            return;
        }
        adaptor->Apply2Gamepad(&row->macro);
    } else {
        // A fresh macro on the key empties its slot.
        stMacroProfile empty;
        empty.nTriggerKey = row->macro.nTriggerKey;
        adaptor->Apply2Gamepad(&empty);
    }
    if (device) device->Save2Device();
    ColourRowName(row->pElement);
    // The stored macro's in-use state follows the option.
    ChangeMacroOnServer(&row->macro);
}

void CMacroUIMgr::RefreshRowTexts() {
    for (const stMacroCombination& row : m_rows)
        if (row.pElement) ShowRow(row, RowInUse(row.pElement));
}

int CMacroUIMgr::TriggerKeyCount() {
    IDevice* device = CGlobal::GetInstance()->GetGlobalParam()->pDevice;
    const int keys = device ? device->GetMacroTriggerKeyNum() : 0;
    return keys == 2 || keys == 4 ? keys : 0;
}

void CMacroUIMgr::RefreshAddMacroButton() {
    DuiLib::CControlUI* add = m_pPaintManager ? m_pPaintManager->FindControl(L"btn_add_macro") : nullptr;
    if (!add) return;
    const bool full = m_nMacroCount >= kMaxStoredMacros;
    add->SetEnabled(!full);
    add->SetResourceText(true);
    add->SetText(full ? L"list_full_text" : L"add_macro_text");
}

void CMacroUIMgr::ResetSubUI() {
    CScopeLog trace("CMacroUIMgr::ResetSubUI");
    m_recorder.Stop();
    EndRecordingControls();
    RemoveStepRows();
    ClearMacroList();
    m_sEditMacroTag.clear();
    m_bReloadDeferred = false;
    m_newMacro.Reset();
    CloseEditorHeader();
    if (DuiLib::CControlUI* setting = m_pPaintManager ? m_pPaintManager->FindControl(L"macro_setting") : nullptr)
        if (auto* body = dynamic_cast<DuiLib::CContainerUI*>(
                m_pPaintManager->FindSubControlByName(setting, L"tab_setting_vlayout")))
            body->SetScrollPos({0, 0});
    m_nMacroCount = 0;
    m_listMission.clear();
    if (auto* tabs = m_pPaintManager ? dynamic_cast<DuiLib::CTabLayoutUI*>(
                                           m_pPaintManager->FindControl(L"macro_tab_switch"))
                                     : nullptr)
        tabs->SelectItem(0);
    SetControlVisible(L"btnRefreshMacroList", true);
    SetControlVisible(L"gifAnimLoadingMacroList", false);
    RefreshAddMacroButton();
}

void CMacroUIMgr::LoadMacroProfiles() {
    CScopeLog trace("CMacroUIMgr::LoadMacroProfiles");
    // The editor of a stored macro edits its row: the list loads again when it closes.
    if (!m_sEditMacroTag.empty() && FindRow(m_sEditMacroTag)) {
        m_bReloadDeferred = true;
        return;
    }
    ClearMacroList();
    m_listPhone = CMacAddress::GetMacAddressEx();
    m_listDevice = CGlobal::GetInstance()->GetDeviceUUID();
    std::string mission;
    if (!CWebServiceAccessCenter::GetMacroList(m_listPhone, m_listDevice, mission)) return;
    m_listMission = mission;
    SetControlVisible(L"btnRefreshMacroList", false);
    SetControlVisible(L"gifAnimLoadingMacroList", true);
    for (const wchar_t* name : kRowAdders)
        SetControlEnabled(name, false);
}

void CMacroUIMgr::OnGetMacroListComplete(stCompletion<stMacroListInfo>& done) {
    CScopeLog trace("CMacroUIMgr::OnNoticeCompleteGetMacroList");
    const stMacroListInfo& info = done.result;
    LogPrintfA("status(%d), code(%d), rows(%d)", done.status, info.code, int(info.macroList.size()));
    // A failed request shows what the result holds, normally nothing.
    std::vector<stMacroData> entries;
    for (const stMacroInfo& listed : info.macroList) {
        stMacroData entry;
        entry.id = listed.id;
        entry.inUse = listed.inUse;
        entry.runKey = listed.runKey;
        entry.isRepeat = listed.isRepeat;
        entry.repeatTime = listed.repeatTime;
        entry.runKeyName = listed.runKeyName;
        entry.macroName = listed.macroName;
        entry.macroJson = listed.macroJson;
        entries.push_back(std::move(entry));
    }
    ClearMacroList();
    m_rowsPhone = m_listPhone;
    m_rowsDevice = m_listDevice;
    for (const stMacroData& entry : entries) {
        const std::wstring name = AnsiToUnicode(entry.macroName);
        stMacroCombination* row = AddItem(name);
        if (!row) continue;
        stMacroProfile macro(name.c_str());
        macro.nId = entry.id;
        // A macro whose steps cannot be read keeps the defaults under its name and id.
        CProfileAdaptor::Convert2AppMacroProfile(entry, &macro);
        macro.pElement = row->pElement;
        row->macro = macro;
        row->shadow = macro;
        ShowRow(*row, entry.inUse != 0);
    }
    m_nMacroCount = int(entries.size());
    SetControlVisible(L"btnRefreshMacroList", true);
    SetControlVisible(L"gifAnimLoadingMacroList", false);
    for (const wchar_t* name : kRowAdders)
        SetControlEnabled(name, true);
    RefreshAddMacroButton();
    RefreshMacroListStatus();
}
