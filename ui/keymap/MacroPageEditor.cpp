// The macro page's editor panel: opening a listed macro, its name, trigger key, mode and repeat cycle,
// its step rows with their keys and times, and the save to the web service.
#include <skinkit/builder.h>
#include <skinkit/combo.h>
#include <skinkit/container.h>
#include <skinkit/edit.h>
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include <cwchar>
#include <iterator>

#include "IDevice.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "controls/InputBox.h"
#include "controls/MsgBox.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "keymap/MacroPage.h"
#include "keymap/MacromapBtnUI.h"
#include "profile/ProfileAdaptor.h"
#include "win32/text.h"

namespace {

constexpr const wchar_t* kStepLayout = L"macro_item_New.xml";
constexpr const wchar_t* kStepList = L"macro_list_vlayout";
// The step list's fixed items end with this one; step n is the item n + kFixedStepItems.
constexpr const wchar_t* kLastFixedItem = L"macro_delete_tag";
constexpr int kFixedStepItems = 3;
// What a step's time and the repeat cycle can hold.
constexpr long kMaxMilliseconds = 32760;
constexpr const wchar_t* kKeyOptions[kMacroTriggerKeyCount] = {L"option_macro_key_m1", L"option_macro_key_m2",
                                                                L"option_macro_key_m3", L"option_macro_key_m4"};
// The row controls that name their step.
constexpr const wchar_t* kStepControls[] = {L"btn_delete_macro_item", L"btn_add_macro_item",
                                            L"edit_macrokey_duration", L"edit_macrokey_interval",
                                            L"macromap_keys_sel", L"hlMacroItemIndex"};

std::wstring Text(const wchar_t* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData();
}

bool Named(const DuiLib::CDuiString& name, const wchar_t* wanted) {
    return name.CompareNoCase(wanted) == 0;
}

// The loop and trigger-type combo items of a trigger mode: loop item 0 repeats, trigger item 0 taps.
struct stModeItems {
    int loop;
    int trigger;
};
constexpr stModeItems kModeItems[] = {{1, 0}, {1, 1}, {0, 0}, {0, 1}};

// A mode from the two combos' items; -1 for a pair that names none.
int ModeOfItems(int loop, int trigger) {
    for (int mode = 0; mode < int(std::size(kModeItems)); ++mode)
        if (kModeItems[mode].loop == loop && kModeItems[mode].trigger == trigger) return mode;
    return -1;
}

// A commit's number: digits only (the filter keeps them so), empty text 0.
int MillisecondsOf(const DuiLib::CControlUI* edit) {
    const long value = wcstol(edit->GetText().GetData(), nullptr, 10);
    return int(value < 0 ? 0 : value > kMaxMilliseconds ? kMaxMilliseconds : value);
}

void SetText(DuiLib::CControlUI* control, const std::wstring& text) {
    if (!control) return;
    control->SetResourceText(false);
    control->SetText(text.c_str());
}

} // namespace

// ---- opening and closing

void CMainFunctionsMacroVirtualWnd::OnMenuClicked_Edit(int64_t id) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnMenuClicked_Edit");
    const stMacroInfo& record = *FindMacro(id);
    stMacroProfile macro;
    // Steps that cannot be read are not opened: a save would store the empty step over them.
    if (!CProfileAdaptor::Convert2AppMacroProfile(record, &macro)) {
        ShowToast(L"macro_unreadable_text", 0x10);
        return;
    }
    m_nEditMacroId = id;
    m_editMacroInfo = record;
    m_editMacro = macro;
    ShowEditorName(AnsiToUnicode(record.macroName));
    const int triggerKey = CProfileAdaptor::Json2AppTriggerKey(record.runKey);
    for (int key = 0; key < kMacroTriggerKeyCount; ++key)
        if (auto* option = dynamic_cast<DuiLib::COptionUI*>(Control(kKeyOptions[key])))
            option->Selected(key == triggerKey, false);
    const int mode = CProfileAdaptor::Json2AppTriggerMode(uint8_t(record.isRepeat));
    if (mode >= 0 && mode < int(std::size(kModeItems))) {
        if (auto* loop = dynamic_cast<DuiLib::CComboUI*>(Control(L"comboBoxMacroLoop")))
            loop->SelectItem(kModeItems[mode].loop, false);
        if (auto* trigger = dynamic_cast<DuiLib::CComboUI*>(Control(L"comboBoxMacroTrigerType")))
            trigger->SelectItem(kModeItems[mode].trigger, false);
    }
    m_editMacro.nTriggerMode = mode;
    if (DuiLib::CControlUI* cycle = Control(L"edit_trigger_cycle_interval")) {
        SetText(cycle, std::to_wstring(record.repeatTime));
        for (const auto& [attribute, value] : {std::pair{L"iMinValue", L"0"}, std::pair{L"iMaxValue", L"10000"}}) {
            cycle->RemoveCustomAttribute(attribute);
            cycle->AddCustomAttribute(attribute, value);
        }
    }
    LoadMacroMap(&m_editMacro);
    SetVisible(L"vlMacroEdit", true);
    ShowToast(L"LoadComplete_text");
}

void CMainFunctionsMacroVirtualWnd::ShowEditorName(const std::wstring& name) {
    SetText(Control(L"editMacroNameForEdit"), name);
    SetText(Control(L"btnMacroNameForEdit"), name);
    if (DuiLib::CControlUI* title = Control(L"btnMacroNameForEdit")) title->SetToolTip(name.c_str());
}

bool CMainFunctionsMacroVirtualWnd::OnEditorClick(const DuiLib::CDuiString& name, DuiLib::CControlUI* sender) {
    if (Named(name, L"btnMacroEditCancel")) OnClick_btnMacroEditCancel();
    else if (Named(name, L"btnMacroEditSave")) OnClick_btnMacroEditSave();
    else if (Named(name, L"btn_macro_clear")) OnClick_btn_macro_clear();
    else if (Named(name, L"btn_delete_macro_item")) OnClick_btn_delete_macro_item(sender);
    else if (Named(name, L"btn_add_macro_item")) OnClick_btn_add_macro_item(sender);
    else if (Named(name, L"btnMacroNameForEdit")) OnClick_btnMacroNameForEdit();
    else return false;
    return true;
}

void CMainFunctionsMacroVirtualWnd::OnClick_btnMacroNameForEdit() {
    DuiLib::CControlUI* edit = Control(L"editMacroNameForEdit");
    const std::wstring current = edit ? edit->GetText().GetData() : L"";
    const std::wstring name = CInputBox::ShowInputBox(m_hWnd, Text(L"Pls_input_new_name_text"), L"tip_text",
                                                      current.c_str(), 0, false);
    // The name reaches the macro with the save.
    if (!name.empty()) ShowEditorName(name.substr(0, kMacroNameLength - 1));
}

void CMainFunctionsMacroVirtualWnd::OnClick_btnMacroEditCancel() {
    SetVisible(L"vlMacroEdit", false);
    if (DuiLib::CControlUI* refresh = Control(L"btnRefreshMacroList")) refresh->SetFocus();
}

void CMainFunctionsMacroVirtualWnd::OnClick_btnMacroEditSave() {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnClick_btnMacroEditSave");
    // The name field holds what a macro's name does; a longer text is cut.
    if (DuiLib::CControlUI* edit = Control(L"editMacroNameForEdit"))
        wcsncpy_s(m_editMacro.sName, edit->GetText().GetData(), _TRUNCATE);
    if (m_editMacro.lstSteps.empty()) m_editMacro.lstSteps.emplace_back();
    m_editMacro.nId = m_nEditMacroId;
    stChangeMacroData data;
    if (!CProfileAdaptor::Convert2ChangeMacro(&m_editMacro, &data)) {
        ShowToast(L"macro_unreadable_text", 0x10);
        return;
    }
    // A macro in use stays so unless another macro in use holds the key it now has.
    int inUse = m_editMacroInfo.inUse != 0 ? 1 : 0;
    for (const stMacroInfo& other : Macros())
        if (inUse && other.id != m_editMacroInfo.id && other.runKey == data.runKey && other.inUse != 0) inUse = 0;
    stMacroInfo saved = m_editMacroInfo;
    saved.id = m_nEditMacroId;
    saved.runKey = data.runKey;
    saved.isRepeat = data.isRepeat;
    saved.repeatTime = data.repeatTime;
    saved.macroJson = data.macroJson;
    saved.runKeyName = data.runKeyName;
    if (!SendChange(saved, inUse, platform::win32::WideToUtf8(m_editMacro.sName), m_saveSlot)) {
        ShowToast(L"macro_request_failed_text", 0x10);
        return;
    }
    // The controller holds what the page says is in use: the edited macro on its key, and nothing on a
    // key it held before.
    if (m_editMacroInfo.inUse == 0) return;
    CProfileAdaptor& adaptor = *CProfileAdaptor::GetInstance();
    const int oldKey = CProfileAdaptor::Json2AppTriggerKey(m_editMacroInfo.runKey);
    if (oldKey >= 0 && (inUse == 0 || oldKey != m_editMacro.nTriggerKey)) {
        stMacroProfile empty;
        empty.nTriggerKey = oldKey;
        adaptor.Apply2Gamepad(&empty);
    }
    if (inUse != 0) adaptor.Apply2Gamepad(&m_editMacro);
    if (IDevice* device = CGlobal::GetInstance()->GetGlobalParam()->pDevice) device->Save2Device();
}

// ---- trigger key, mode and cycle

void CMainFunctionsMacroVirtualWnd::OnSelectChanged(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return;
    const DuiLib::CDuiString name = msg.pSender->GetName();
    for (int key = 0; key < kMacroTriggerKeyCount; ++key)
        if (Named(name, kKeyOptions[key])) {
            m_editMacro.nTriggerKey = key;
            return;
        }
}

void CMainFunctionsMacroVirtualWnd::OnItemSelect(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return;
    const DuiLib::CDuiString name = msg.pSender->GetName();
    if (Named(name, L"comboBoxMacroLoop") || Named(name, L"comboBoxMacroTrigerType")) UpdateTriggerMode();
}

void CMainFunctionsMacroVirtualWnd::UpdateTriggerMode() {
    auto* loop = dynamic_cast<DuiLib::CComboUI*>(Control(L"comboBoxMacroLoop"));
    auto* trigger = dynamic_cast<DuiLib::CComboUI*>(Control(L"comboBoxMacroTrigerType"));
    if (!loop || !trigger) return;
    const int mode = ModeOfItems(loop->GetCurSel(), trigger->GetCurSel());
    if (mode >= 0) m_editMacro.nTriggerMode = mode;
}

void CMainFunctionsMacroVirtualWnd::OnTextChanged(DuiLib::TNotifyUI& msg) {
    auto* edit = dynamic_cast<DuiLib::CEditUI*>(msg.pSender);
    if (!edit) return;
    const DuiLib::CDuiString name = edit->GetName();
    if (!Named(name, L"edit_trigger_cycle_interval") && !Named(name, L"edit_macrokey_duration") &&
        !Named(name, L"edit_macrokey_interval"))
        return;
    const std::wstring text = edit->GetText().GetData();
    if (text.empty() || text == edit->GetTipValue().GetData()) return;
    std::wstring digits;
    for (wchar_t c : text)
        if (c >= L'0' && c <= L'9') digits += c;
    // Long enough to be above the limit whatever digits follow.
    if (digits.size() > 6 || wcstol(digits.c_str(), nullptr, 10) > kMaxMilliseconds)
        digits = std::to_wstring(kMaxMilliseconds);
    if (digits == text) return;
    edit->SetText(digits.c_str());
    edit->SetSel(long(digits.size()), long(digits.size()));
}

void CMainFunctionsMacroVirtualWnd::OnEditValueSave(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return;
    const DuiLib::CDuiString name = msg.pSender->GetName();
    if (Named(name, L"edit_trigger_cycle_interval")) {
        m_editMacro.nRepeatTime = MillisecondsOf(msg.pSender);
        return;
    }
    const bool duration = Named(name, L"edit_macrokey_duration");
    if (!duration && !Named(name, L"edit_macrokey_interval")) return;
    CScopeLog trace(duration ? "CMainFunctionsMacroVirtualWnd::OnEditValueSave_edit_macrokey_duration"
                             : "CMainFunctionsMacroVirtualWnd::OnEditValueSave_edit_macrokey_interval");
    stMacroStep* step = StepOf(msg.pSender);
    if (!step) return;
    (duration ? step->nDuration : step->nInterval) = MillisecondsOf(msg.pSender);
    LoadMacroMap(&m_editMacro);
}

void CMainFunctionsMacroVirtualWnd::OnMacroMapSave(DuiLib::TNotifyUI& msg) {
    auto* button = dynamic_cast<CMacromapSelBtnUI*>(msg.pSender);
    if (!button || !Named(button->GetName(), L"macromap_keys_sel")) return;
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnMacroMapSave_macromap_keys_sel");
    stMacroStep* step = StepOf(button);
    if (!step) return;
    const std::vector<int> keys = button->GetMapKeys();
    *step = stMacroStep{0, {}, step->nDuration, step->nInterval};
    for (int key : keys)
        if (step->nKeyCount < kMacroStepKeyCount && key >= 0 && key < kMacroKeyCodeCount)
            step->keys[step->nKeyCount++] = uint8_t(key);
    LoadMacroMap(&m_editMacro);
}

// ---- the steps

stMacroStep* CMainFunctionsMacroVirtualWnd::StepOf(DuiLib::CControlUI* sender) {
    LPCTSTR text = sender ? sender->GetCustomAttribute(L"StepIndex") : nullptr;
    if (!text || !*text) return nullptr;
    wchar_t* end = nullptr;
    const long index = wcstol(text, &end, 10);
    if (*end || index < 0 || size_t(index) >= m_editMacro.lstSteps.size()) return nullptr;
    return &*std::next(m_editMacro.lstSteps.begin(), index);
}

void CMainFunctionsMacroVirtualWnd::OnClick_btn_macro_clear() {
    if (m_editMacro.SameSteps(stMacroProfile())) return;
    if (CMsgBox::ShowMsgBox(m_hWnd, Text(L"clear_macro_text").c_str(), L"tip_text", 0x24, 0, nullptr,
                            kMsgBoxNoPreset) != IDYES)
        return;
    m_editMacro.lstSteps.assign(1, stMacroStep());
    LoadMacroMap(&m_editMacro);
}

void CMainFunctionsMacroVirtualWnd::OnClick_btn_delete_macro_item(DuiLib::CControlUI* sender) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnClick_btn_delete_macro_item");
    stMacroStep* step = StepOf(sender);
    // A macro keeps at least one step.
    if (!step || m_editMacro.lstSteps.size() < 2) return;
    m_editMacro.lstSteps.remove_if([step](const stMacroStep& s) { return &s == step; });
    LoadMacroMap(&m_editMacro);
}

void CMainFunctionsMacroVirtualWnd::OnClick_btn_add_macro_item(DuiLib::CControlUI* sender) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnClick_btn_add_macro_item");
    if (!StepOf(sender)) return;
    const long index = wcstol(sender->GetCustomAttribute(L"StepIndex"), nullptr, 10);
    m_editMacro.lstSteps.insert(std::next(m_editMacro.lstSteps.begin(), index + 1), stMacroStep());
    LoadMacroMap(&m_editMacro);
}

void CMainFunctionsMacroVirtualWnd::LoadMacroMap(const stMacroProfile* macro) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::LoadMacroMap");
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(kStepList));
    if (!macro || !list || !m_pPaintManager) return;
    DuiLib::CControlUI* last = m_pPaintManager->FindSubControlByName(list, kLastFixedItem);
    const int keep = last ? list->GetItemIndex(last) + 1 : kFixedStepItems;
    while (list->GetCount() > keep)
        list->RemoveAt(list->GetCount() - 1);
    int n = 0;
    for (const stMacroStep& step : macro->lstSteps) {
        ++n;
        DuiLib::CDialogBuilder builder;
        DuiLib::CControlUI* row = builder.Create(kStepLayout, nullptr, nullptr, m_pPaintManager);
        if (!row) continue;
        auto sub = [&](const wchar_t* name) { return m_pPaintManager->FindSubControlByName(row, name); };
        SetText(sub(L"macro_item_index"), std::to_wstring(n));
        SetText(sub(L"edit_macrokey_duration"), std::to_wstring(step.nDuration));
        SetText(sub(L"edit_macrokey_interval"), std::to_wstring(step.nInterval));
        if (auto* keys = dynamic_cast<CMacromapSelBtnUI*>(sub(L"macromap_keys_sel")))
            keys->SetMapKeys(std::vector<int>(step.keys, step.keys + step.nKeyCount));
        const std::wstring index = std::to_wstring(n - 1);
        for (const wchar_t* name : kStepControls)
            if (DuiLib::CControlUI* control = sub(name)) {
                control->RemoveCustomAttribute(L"StepIndex");
                control->AddCustomAttribute(L"StepIndex", index.c_str());
            }
        list->Add(row);
    }
    // The last step pauses before nothing, and a single step cannot go.
    if (list->GetCount() > keep) {
        DuiLib::CControlUI* row = list->GetItemAt(list->GetCount() - 1);
        if (DuiLib::CControlUI* interval = m_pPaintManager->FindSubControlByName(row, L"vl_step_interval")) {
            interval->SetVisible(false);
            if (DuiLib::CControlUI* remove = m_pPaintManager->FindSubControlByName(row, L"btn_delete_macro_item"))
                remove->SetEnabled(macro->lstSteps.size() > 1);
        }
    }
}

// ---- the hover swap of a row's number and delete button

void CMainFunctionsMacroVirtualWnd::ShowStepHover(DuiLib::CControlUI* sender, bool hovered) {
    if (!sender || !Named(sender->GetName(), L"hlMacroItemIndex")) return;
    LPCTSTR text = sender->GetCustomAttribute(L"StepIndex");
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(kStepList));
    if (!text || !list) return;
    DuiLib::CControlUI* row = list->GetItemAt(int(wcstol(text, nullptr, 10)) + kFixedStepItems);
    if (!row) return;
    if (DuiLib::CControlUI* number = m_pPaintManager->FindSubControlByName(row, L"macro_item_index"))
        number->SetVisible(!hovered);
    if (DuiLib::CControlUI* remove = m_pPaintManager->FindSubControlByName(row, L"btn_delete_macro_item"))
        remove->SetVisible(hovered);
}

void CMainFunctionsMacroVirtualWnd::OnMouseEnter(DuiLib::TNotifyUI& msg) {
    ShowStepHover(msg.pSender, true);
}

void CMainFunctionsMacroVirtualWnd::OnMouseLeave(DuiLib::TNotifyUI& msg) {
    ShowStepHover(msg.pSender, false);
}
