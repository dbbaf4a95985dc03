// The macro page's editor panel: opening a listed macro, its name, trigger key, mode and repeat cycle,
// its step rows with their keys and times, recording the steps on the controller, and the save to
// the web service.
#include <skinkit/builder.h>
#include <skinkit/combo.h>
#include <skinkit/container.h>
#include <skinkit/edit.h>
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include <algorithm>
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
#include "win32/format.h"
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
// What a recording disables: the mode and cycle it was started with are the controller's until it stops.
constexpr const wchar_t* kRecordingLocks[] = {L"edit_trigger_cycle_interval", L"comboBoxMacroLoop",
                                              L"comboBoxMacroTrigerType"};
// The controls of a row added while recording: the step is the controller's until it stops.
constexpr const wchar_t* kRecordedRowLocks[] = {L"btn_delete_macro_item", L"macromap_keys_sel",
                                                L"edit_macrokey_duration", L"edit_macrokey_interval",
                                                L"btn_add_macro_item"};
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

DuiLib::CControlUI* RowControl(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* row, const wchar_t* name) {
    return row ? pm.FindSubControlByName(row, name) : nullptr;
}

void ShowStepTimes(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* row, const stMacroStep& step) {
    SetText(RowControl(pm, row, L"edit_macrokey_duration"), std::to_wstring(step.nDuration));
    SetText(RowControl(pm, row, L"edit_macrokey_interval"), std::to_wstring(step.nInterval));
}

// A row of the step list showing step n (counted from 1); null when the layout cannot be built.
DuiLib::CControlUI* BuildStepRow(DuiLib::CPaintManagerUI& pm, DuiLib::IDialogBuilderCallback* callback,
                                 const stMacroStep& step, int n) {
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* row = builder.Create(kStepLayout, nullptr, callback, &pm);
    if (!row) return nullptr;
    SetText(RowControl(pm, row, L"macro_item_index"), std::to_wstring(n));
    ShowStepTimes(pm, row, step);
    if (auto* keys = dynamic_cast<CMacromapSelBtnUI*>(RowControl(pm, row, L"macromap_keys_sel")))
        keys->SetMapKeys(std::vector<int>(step.keys, step.keys + step.nKeyCount));
    return row;
}

} // namespace

// ---- opening and closing

void CMainFunctionsMacroVirtualWnd::OnMenuClicked_Edit(int64_t id) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnMenuClicked_Edit");
    const stMacroInfo& record = *FindMacro(id);
    // The frames of a recording belong to the macro it was started on.
    if (IsRecording()) OnClick_btnStopMacroRecord(0);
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

bool CMainFunctionsMacroVirtualWnd::OnEditorClick(const DuiLib::CDuiString& name, DuiLib::CControlUI* sender,
                                                  WPARAM msgParam) {
    if (Named(name, L"btnMacroEditCancel")) OnClick_btnMacroEditCancel();
    else if (Named(name, L"btnMacroEditSave")) OnClick_btnMacroEditSave();
    else if (Named(name, L"btn_macro_clear")) OnClick_btn_macro_clear();
    else if (Named(name, L"btn_delete_macro_item")) OnClick_btn_delete_macro_item(sender);
    else if (Named(name, L"btn_add_macro_item")) OnClick_btn_add_macro_item(sender);
    else if (Named(name, L"btnMacroNameForEdit")) OnClick_btnMacroNameForEdit();
    else if (Named(name, L"btnMacroLoopOpen")) SelectComboItem(L"comboBoxMacroLoop", 0);
    else if (Named(name, L"btnMacroLoopClose")) SelectComboItem(L"comboBoxMacroLoop", 1);
    else if (Named(name, L"btnMacroTrigerTypeTap")) SelectComboItem(L"comboBoxMacroTrigerType", 0);
    else if (Named(name, L"btnMacroTrigerTypePressHold")) SelectComboItem(L"comboBoxMacroTrigerType", 1);
    else if (Named(name, L"btnStartMacroRecord")) OnClick_btnStartMacroRecord();
    else if (Named(name, L"btnStopMacroRecord")) OnClick_btnStopMacroRecord(msgParam);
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
    // The controller is told to stop too.
    if (IsRecording()) OnClick_btnStopMacroRecord(0);
    SetVisible(L"vlMacroEdit", false);
    if (DuiLib::CControlUI* refresh = Control(L"btnRefreshMacroList")) refresh->SetFocus();
}

void CMainFunctionsMacroVirtualWnd::OnClick_btnMacroEditSave() {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnClick_btnMacroEditSave");
    // The name field holds what a macro's name does; a longer text is cut.
    if (DuiLib::CControlUI* edit = Control(L"editMacroNameForEdit"))
        wcsncpy_s(m_editMacro.sName, edit->GetText().GetData(), _TRUNCATE);
    if (RecordingLocked()) return;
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
    if (RecordingLocked()) return;
    stMacroStep* step = StepOf(msg.pSender);
    if (!step) return;
    (duration ? step->nDuration : step->nInterval) = MillisecondsOf(msg.pSender);
    LoadMacroMap(&m_editMacro);
}

void CMainFunctionsMacroVirtualWnd::OnMacroMapSave(DuiLib::TNotifyUI& msg) {
    auto* button = dynamic_cast<CMacromapSelBtnUI*>(msg.pSender);
    if (!button || !Named(button->GetName(), L"macromap_keys_sel")) return;
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnMacroMapSave_macromap_keys_sel");
    if (RecordingLocked()) return;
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
    if (RecordingLocked()) return;
    if (m_editMacro.SameSteps(stMacroProfile())) return;
    if (CMsgBox::ShowMsgBox(m_hWnd, Text(L"clear_macro_text").c_str(), L"tip_text", 0x24, 0, nullptr,
                            kMsgBoxNoPreset) != IDYES)
        return;
    m_editMacro.lstSteps.assign(1, stMacroStep());
    LoadMacroMap(&m_editMacro);
}

void CMainFunctionsMacroVirtualWnd::OnClick_btn_delete_macro_item(DuiLib::CControlUI* sender) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnClick_btn_delete_macro_item");
    if (RecordingLocked()) return;
    stMacroStep* step = StepOf(sender);
    // A macro keeps at least one step.
    if (!step || m_editMacro.lstSteps.size() < 2) return;
    m_editMacro.lstSteps.remove_if([step](const stMacroStep& s) { return &s == step; });
    LoadMacroMap(&m_editMacro);
}

void CMainFunctionsMacroVirtualWnd::OnClick_btn_add_macro_item(DuiLib::CControlUI* sender) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnClick_btn_add_macro_item");
    if (RecordingLocked()) return;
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
        DuiLib::CControlUI* row = BuildStepRow(*m_pPaintManager, nullptr, step, n);
        if (!row) continue;
        const std::wstring index = std::to_wstring(n - 1);
        for (const wchar_t* name : kStepControls)
            if (DuiLib::CControlUI* control = RowControl(*m_pPaintManager, row, name)) {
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

// ---- the mode shortcuts and the page's arrival

void CMainFunctionsMacroVirtualWnd::SelectComboItem(const wchar_t* combo, int item) {
    // The combo's own item choice sets the mode, and a recording disables both.
    auto* box = dynamic_cast<DuiLib::CComboUI*>(Control(combo));
    if (box && box->IsEnabled()) box->SelectItem(item, false);
}

void CMainFunctionsMacroVirtualWnd::OnPageSwitch() {
    DuiLib::CControlUI* refresh = Control(L"btnRefreshMacroList");
    if (!refresh || !refresh->IsVisible()) return;
    SetText(Control(L"labelOperationTips"), L"");
    refresh->SetFocus();
}

// ---- recording on the controller

// The recorder's state, not the stop button's visibility: the button hides with the page.
bool CMainFunctionsMacroVirtualWnd::RecordingLocked() {
    if (!IsRecording()) return false;
    ShowToast(L"StopMacroRecordTip_text");
    return true;
}

void CMainFunctionsMacroVirtualWnd::ShowRecordingControls(bool recording) {
    for (const wchar_t* name : kRecordingLocks)
        SetEnabled(name, !recording);
    SetVisible(L"btnStartMacroRecord", !recording);
    SetVisible(L"btnStopMacroRecord", recording);
    SetVisible(L"hlMacroStepCount", recording);
    for (const wchar_t* name : {L"btnMacroLoopOpen", L"btnMacroLoopClose", L"btnMacroTrigerTypeTap",
                                L"btnMacroTrigerTypePressHold"})
        SetEnabled(name, !recording);
}

void CMainFunctionsMacroVirtualWnd::ShowRecordedCount() {
    SetText(Control(L"labelMacroStepCount"),
            platform::win32::SubstitutePlaceholders(Text(L"macro_record_count_text"),
                                                    {int(m_editMacro.lstSteps.size()), m_nRecordedFrames,
                                                     m_nRecordLimit}));
}

void CMainFunctionsMacroVirtualWnd::OnClick_btnStartMacroRecord() {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnClick_btnStartMacroRecord");
    if (IsRecording()) return;
    CGlobal& global = *CGlobal::GetInstance();
    const stGlobalParam& device = *global.GetGlobalParam();
    // That model records macros over its cable only.
    if (device.nDeviceType == DT_VORBO_SERIES && device.nDeviceSubType == VEXO_AMBRIEL2_PRO &&
        global.GetWirelessFlag()) {
        CMsgBox::ShowMsgBox(
            m_hWnd,
            Text(L"The_macro_record_of_current_device_only_supports_USB_cable_connection_pls_switch_to_usb_connection_text")
                .c_str(),
            L"tip_text", 0x30, 0, nullptr, kMsgBoxNoPreset);
        return;
    }
    // Without the length of the controller's macro area no frame could be kept.
    int idefLength = 0;
    global.GetProfileSize(nullptr, nullptr, &idefLength);
    const int limit = MacroRecordLimit(idefLength);
    if (limit < 1) {
        ShowToast(L"macro_capacity_unknown_text");
        return;
    }
    if (CMsgBox::ShowMsgBox(m_hWnd, Text(L"clear_macro_text").c_str(), L"tip_text", 0x24, 0, nullptr,
                            kMsgBoxNoPreset) != IDYES)
        return;
    m_recorder.Start(m_editMacro, limit);
    m_nRecordLimit = limit;
    m_nRecordedFrames = 0;
    LoadMacroMap(&m_editMacro);
    ShowRecordingControls(true);
    ShowRecordedCount();
    const int key = m_editMacro.nTriggerKey >= 0 && m_editMacro.nTriggerKey < kMacroTriggerKeyCount
                        ? m_editMacro.nTriggerKey
                        : 0;
    if (IDevice* pDevice = device.pDevice)
        pDevice->StartMacroRecord(MacroRecordParam(key, m_editMacro.nTriggerMode, m_editMacro.nRepeatTime));
}

void CMainFunctionsMacroVirtualWnd::OnClick_btnStopMacroRecord(WPARAM wParam) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnClick_btnStopMacroRecord");
    if (!IsRecording()) return;
    m_recorder.Stop();
    ShowRecordingControls(false);
    if (m_editMacro.lstSteps.empty()) m_editMacro.lstSteps.emplace_back();
    LoadMacroMap(&m_editMacro);
    if (auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(kStepList))) list->ScrollToEnd();
    if (wParam != WPARAM(-1))
        if (IDevice* device = CGlobal::GetInstance()->GetGlobalParam()->pDevice) device->StopMacroRecord();
}

bool CMainFunctionsMacroVirtualWnd::RefreshLastStepTimes() {
    // The last row shows the step of its number: after a new step its row is still to come.
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(kStepList));
    if (!list) return true;
    const int rows = list->GetCount() - kFixedStepItems;
    if (rows < 1 || size_t(rows) > m_editMacro.lstSteps.size()) return true;
    ShowStepTimes(*m_pPaintManager, list->GetItemAt(list->GetCount() - 1),
                  *std::next(m_editMacro.lstSteps.begin(), rows - 1));
    return true;
}

bool CMainFunctionsMacroVirtualWnd::AppendRecordedStepRow() {
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(kStepList));
    if (!list || m_editMacro.lstSteps.empty()) return true;
    DuiLib::CPaintManagerUI& pm = *m_pPaintManager;
    // The step before the new one pauses again.
    if (m_editMacro.lstSteps.size() > 1 && list->GetCount() > kFixedStepItems)
        if (DuiLib::CControlUI* interval = RowControl(pm, list->GetItemAt(list->GetCount() - 1), L"vl_step_interval"))
            interval->SetVisible(true);
    if (DuiLib::CControlUI* row =
            BuildStepRow(pm, nullptr, m_editMacro.lstSteps.back(), int(m_editMacro.lstSteps.size()))) {
        if (DuiLib::CControlUI* keys = RowControl(pm, row, L"macromap_keys")) keys->SetVisible(false);
        if (DuiLib::CControlUI* keys = RowControl(pm, row, L"macromap_keys_sel")) keys->SetVisible(true);
        for (const wchar_t* name : kRecordedRowLocks)
            if (DuiLib::CControlUI* control = RowControl(pm, row, name)) control->SetEnabled(false);
        list->Add(row);
    }
    if (DuiLib::CControlUI* interval = RowControl(pm, list->GetItemAt(list->GetCount() - 1), L"vl_step_interval"))
        interval->SetVisible(false);
    return true;
}

void CMainFunctionsMacroVirtualWnd::OnReceiveMacroRecordDataPerFrame(const uint8_t* block) {
    CScopeLog trace("CMainFunctionsMacroVirtualWnd::OnReceiveMacroRecordDataPerFrame");
    const std::optional<stMacroRecordFrame> frame = ReadMacroRecordFrame(block);
    if (!frame) return;
    LogPrintfA("frame(%d), keys(%d), previous(%d ms)", frame->number, int(frame->codes.size()), frame->previousMs);
    switch (m_recorder.OnFrame(*frame)) {
    case CMacroRecorder::Outcome::Ignored:
        return;
    case CMacroRecorder::Outcome::Timed:
        RefreshLastStepTimes();
        break;
    case CMacroRecorder::Outcome::Appended:
        // The row of the step before the new one shows the timing this frame completed.
        RefreshLastStepTimes();
        AppendRecordedStepRow();
        break;
    case CMacroRecorder::Outcome::Full:
        // The controller ends a full recording itself; the stop runs after this frame's handling.
        if (DuiLib::CControlUI* stop = Control(L"btnStopMacroRecord"))
            m_pPaintManager->SendNotify(stop, L"click", WPARAM(-1), 0, true);
        else
            OnClick_btnStopMacroRecord(WPARAM(-1));
        break;
    }
    if (IsRecording()) {
        m_nRecordedFrames = std::max(m_nRecordedFrames, frame->number);
        ShowRecordedCount();
    }
    if (auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(kStepList))) list->ScrollToEnd();
}
