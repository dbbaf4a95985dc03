// The editor of one macro: its step rows, the values typed into them, its trigger key and mode, and
// recording it on the controller.
#include <skinkit/builder.h>
#include <skinkit/combo.h>
#include <skinkit/container.h>
#include <skinkit/edit.h>
#include <skinkit/label.h>
#include <skinkit/option.h>

#include <algorithm>
#include <cwchar>

#include "DeviceTypes.h"
#include "IDevice.h"
#include "Log.h"
#include "controls/MsgBox.h"
#include "controls/MsgWnd.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "keymap/MacroKeyWnd.h"
#include "keymap/MacroUIMgr.h"
#include "keymap/MacromapBtnUI.h"
#include "profile/ProfileAdaptor.h"

namespace {

constexpr const wchar_t* kStepRowLayout = L"feature\\macro_item.xml";
constexpr const wchar_t* kMarker = L"macro_delete_tag";
// The controller counts time in 8 ms units in twelve bits.
constexpr unsigned long kMaxMilliseconds = 32760;
constexpr const wchar_t* kNumericEdits[] = {L"edit_trigger_cycle_interval", L"edit_macrokey_duration",
                                            L"edit_macrokey_interval"};
// What a recording leaves alone in its rows: the step is the controller's until it stops.
constexpr const wchar_t* kRecordedRowLocks[] = {L"btn_delete_macro_item", L"macromap_keys", L"macromap_keys_sel",
                                                L"edit_macrokey_duration", L"edit_macrokey_interval",
                                                L"btn_add_macro_item"};

IDevice* Device() {
    return CGlobal::GetInstance()->GetGlobalParam()->pDevice;
}

bool SenderIs(const DuiLib::TNotifyUI& msg, const wchar_t* name) {
    return msg.pSender && msg.pSender->GetName().CompareNoCase(name) == 0;
}

std::vector<int> CodesOf(const stMacroStep& step) {
    return std::vector<int>(step.keys, step.keys + std::min<int>(step.nKeyCount, kMacroStepKeyCount));
}

// An edit's value as the controller's time fields take it; an empty text is 0.
int ReadMilliseconds(const DuiLib::CControlUI* edit) {
    const DuiLib::CDuiString text = edit ? edit->GetText() : DuiLib::CDuiString();
    const unsigned long value = std::wcstoul(text.GetData(), nullptr, 10);
    return int(std::min(value, kMaxMilliseconds));
}

void ShowNumber(DuiLib::CControlUI* edit, int value) {
    if (edit) edit->SetText(std::to_wstring(value).c_str());
}

} // namespace

// ---- the step list

DuiLib::CContainerUI* CMacroUIMgr::StepList() const {
    return m_pPaintManager
               ? dynamic_cast<DuiLib::CContainerUI*>(m_pPaintManager->FindControl(L"macro_list_vlayout"))
               : nullptr;
}

int CMacroUIMgr::MarkerIndex() const {
    DuiLib::CContainerUI* list = StepList();
    DuiLib::CControlUI* marker = list ? m_pPaintManager->FindSubControlByName(list, kMarker) : nullptr;
    return marker ? list->GetItemIndex(marker) : -1;
}

DuiLib::CControlUI* CMacroUIMgr::RowControl(DuiLib::CControlUI* row, const wchar_t* name) const {
    return row && m_pPaintManager ? m_pPaintManager->FindSubControlByName(row, name) : nullptr;
}

DuiLib::CControlUI* CMacroUIMgr::StepRowOf(DuiLib::CControlUI* control) const {
    DuiLib::CContainerUI* list = StepList();
    if (!list) return nullptr;
    for (DuiLib::CControlUI* at = control; at; at = at->GetParent())
        if (at->GetParent() == list) return list->GetItemIndex(at) > MarkerIndex() ? at : nullptr;
    return nullptr;
}

int CMacroUIMgr::StepNumberOf(DuiLib::CControlUI* control) const {
    DuiLib::CControlUI* index = RowControl(StepRowOf(control), L"macro_item_index");
    return index ? int(std::wcstol(index->GetText().GetData(), nullptr, 10)) : 0;
}

DuiLib::CControlUI* CMacroUIMgr::BuildStepRow(stMacroStep& step, int number) {
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* row = builder.Create(kStepRowLayout, nullptr, m_pOwner, m_pPaintManager);
    if (!row) {
        LogPrintfA("the step row layout cannot be built");
        return nullptr;
    }
    if (DuiLib::CControlUI* index = RowControl(row, L"macro_item_index")) {
        index->SetResourceText(false);
        index->SetText(std::to_wstring(number).c_str());
    }
    // The controller's key reports where it sends them, the picker otherwise.
    const bool capture = CGlobal::GetInstance()->IsSupportPressKeyCmd();
    if (auto* keys = dynamic_cast<CMacromapBtnUI*>(RowControl(row, L"macromap_keys"))) {
        keys->SetVisible(capture);
        keys->SetMapKeys(CodesOf(step));
    }
    if (auto* picked = dynamic_cast<CMacromapSelBtnUI*>(RowControl(row, L"macromap_keys_sel"))) {
        picked->SetVisible(!capture);
        picked->SetMapKeys(CodesOf(step));
    }
    const UINT_PTR serial = ++m_nStepSerial;
    m_stepTags[serial] = &step;
    for (auto [name, value] : {std::pair{L"edit_macrokey_duration", step.nDuration},
                               std::pair{L"edit_macrokey_interval", step.nInterval}})
        if (DuiLib::CControlUI* edit = RowControl(row, name)) {
            ShowNumber(edit, value);
            edit->SetTag(serial);
        }
    return row;
}

void CMacroUIMgr::FinishLastRow(size_t stepCount) {
    DuiLib::CContainerUI* list = StepList();
    if (!list || list->GetCount() - 1 <= MarkerIndex()) return;
    DuiLib::CControlUI* last = list->GetItemAt(list->GetCount() - 1);
    DuiLib::CControlUI* interval = RowControl(last, L"vl_step_interval");
    if (!interval) return;
    interval->SetVisible(false);
    if (DuiLib::CControlUI* remove = RowControl(last, L"btn_delete_macro_item")) remove->SetEnabled(stepCount >= 2);
}

void CMacroUIMgr::RemoveStepRows() {
    // The edits go with their rows; a value one of them saves on its way out finds no step.
    m_stepTags.clear();
    DuiLib::CContainerUI* list = StepList();
    if (!list) return;
    const int marker = MarkerIndex();
    while (list->GetCount() > marker + 1)
        list->RemoveAt(list->GetCount() - 1);
}

void CMacroUIMgr::ClearStepItems() {
    RemoveStepRows();
    if (stMacroProfile* macro = FindEditMacro(m_sEditMacroTag)) macro->lstSteps.clear();
}

void CMacroUIMgr::ArrangeIndex() {
    DuiLib::CContainerUI* list = StepList();
    if (!list) return;
    int number = 0;
    for (int i = MarkerIndex() + 1; i < list->GetCount(); ++i)
        if (DuiLib::CControlUI* index = RowControl(list->GetItemAt(i), L"macro_item_index"))
            index->SetText(std::to_wstring(++number).c_str());
}

void CMacroUIMgr::LoadMacroMap(stMacroProfile* macro) {
    CScopeLog trace("CMacroUIMgr::LoadMacroMap");
    if (!macro || !m_pPaintManager) return;
    // The combo tells its choice as it is made: showing the macro is no change of it.
    m_bFilling = true;
    ShowTriggerKey(macro->nTriggerKey);
    if (auto* mode = dynamic_cast<DuiLib::CComboUI*>(m_pPaintManager->FindControl(L"combo_trigger_mode"))) {
        mode->SelectItem(macro->nTriggerMode, false);
        SetControlEnabled(mode->GetUserData().GetData(), macro->nTriggerMode >= 2);
    }
    ShowNumber(m_pPaintManager->FindControl(L"edit_trigger_cycle_interval"), macro->nRepeatTime);
    RemoveStepRows();
    if (DuiLib::CContainerUI* list = StepList()) {
        int number = 0;
        for (stMacroStep& step : macro->lstSteps)
            if (DuiLib::CControlUI* row = BuildStepRow(step, ++number)) list->Add(row);
    }
    FinishLastRow(macro->lstSteps.size());
    m_bFilling = false;
}

void CMacroUIMgr::AddDefaultStepItem() {
    stMacroProfile* macro = FindEditMacro(m_sEditMacroTag);
    if (!macro || !macro->lstSteps.empty()) return;
    stMacroStep& step = macro->lstSteps.emplace_back();
    DuiLib::CContainerUI* list = StepList();
    DuiLib::CControlUI* row = list ? BuildStepRow(step, 1) : nullptr;
    if (!row) return;
    if (DuiLib::CControlUI* interval = RowControl(row, L"vl_step_interval")) interval->SetVisible(false);
    if (DuiLib::CControlUI* remove = RowControl(row, L"btn_delete_macro_item")) remove->SetEnabled(false);
    list->Add(row);
}

void CMacroUIMgr::ApplyOpenMacro() {
    stMacroProfile* macro = FindEditMacro(m_sEditMacroTag);
    if (!macro || RefuseWithoutMacroArea()) return;
    CProfileAdaptor::GetInstance()->Apply2Gamepad(macro);
}

bool CMacroUIMgr::RefuseWithoutMacroArea() {
    if (CProfileAdaptor::GetMacroFrameLimit() >= 1) return false;
    CToast::ShowToast(OwnerWindow(), L"macro_capacity_unknown_text", L"", 0x40, 1500);
    return true;
}

bool CMacroUIMgr::RecordingLocked() {
    DuiLib::CControlUI* stop = m_pPaintManager ? m_pPaintManager->FindControl(L"btnStopMacroRecord") : nullptr;
    if (!stop || !stop->IsVisible()) return false;
    CToast::ShowToast(OwnerWindow(), L"StopMacroRecordTip_text", L"", 0x40, 1500);
    return true;
}

void CMacroUIMgr::OnClick_btn_add_macro_item(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CMacroUIMgr::OnClick_btn_add_macro_item");
    if (RecordingLocked()) return;
    stMacroProfile* macro = FindEditMacro(m_sEditMacroTag);
    DuiLib::CContainerUI* list = StepList();
    if (!macro || !list) return;
    if (RefuseWithoutMacroArea()) return;
    if (CProfileAdaptor::GetMacroFrameCount(macro) >= CProfileAdaptor::GetMacroFrameLimit()) return;
    const int n = StepNumberOf(msg.pSender);
    DuiLib::CControlUI* clicked = StepRowOf(msg.pSender);
    if (n < 1 || !clicked) return;
    const int stepRows = list->GetCount() - (MarkerIndex() + 1);
    auto at = size_t(n) < macro->lstSteps.size() ? std::next(macro->lstSteps.begin(), n) : macro->lstSteps.end();
    auto inserted = macro->lstSteps.insert(at, stMacroStep());
    DuiLib::CControlUI* row = BuildStepRow(*inserted, n + 1);
    if (!row) {
        macro->lstSteps.erase(inserted);
        ApplyOpenMacro();
        return;
    }
    if (n < stepRows) {
        if (DuiLib::CControlUI* interval = RowControl(row, L"vl_step_interval")) interval->SetVisible(true);
    } else {
        if (DuiLib::CControlUI* interval = RowControl(row, L"vl_step_interval")) interval->SetVisible(false);
        if (DuiLib::CControlUI* interval = RowControl(clicked, L"vl_step_interval")) interval->SetVisible(true);
    }
    if (n == 1)
        if (DuiLib::CControlUI* remove = RowControl(clicked, L"btn_delete_macro_item")) remove->SetEnabled(true);
    list->AddAt(row, MarkerIndex() + 1 + n);
    ArrangeIndex();
    ApplyOpenMacro();
}

void CMacroUIMgr::OnClick_btn_delete_macro_item(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CMacroUIMgr::OnClick_btn_delete_macro_item");
    if (RecordingLocked()) return;
    stMacroProfile* macro = FindEditMacro(m_sEditMacroTag);
    DuiLib::CContainerUI* list = StepList();
    if (!macro || !list || macro->lstSteps.size() < 2) return;
    const int n = StepNumberOf(msg.pSender);
    if (n < 1 || size_t(n) > macro->lstSteps.size()) return;
    auto doomed = std::next(macro->lstSteps.begin(), n - 1);
    std::erase_if(m_stepTags, [&](const auto& entry) { return entry.second == &*doomed; });
    macro->lstSteps.erase(doomed);
    list->RemoveAt(std::max(MarkerIndex(), 0) + n);
    ArrangeIndex();
    FinishLastRow(macro->lstSteps.size());
    ApplyOpenMacro();
}

void CMacroUIMgr::OnClick_btn_macro_clear(DuiLib::TNotifyUI&) {
    CScopeLog trace("CMacroUIMgr::OnClick_btn_macro_clear");
    if (RecordingLocked()) return;
    stMacroProfile* macro = FindEditMacro(m_sEditMacroTag);
    if (!macro || macro->SameSteps(stMacroProfile())) return;
    if (CMsgWnd::ShowMsgWnd(OwnerWindow(), L"clear_text", L"clear_macro_text", L"yes_text", L"no_text") != 1)
        return;
    // The prompt ran its own loop: the macro may have gone meanwhile.
    if (!FindEditMacro(m_sEditMacroTag)) return;
    ClearStepItems();
    AddDefaultStepItem();
    ApplyOpenMacro();
    if (CGlobal::GetInstance()->IsSupportPressKeyCmd())
        if (IDevice* device = Device()) device->StartKeymap(0);
}

// ---- values

void CMacroUIMgr::OnTextChanged(DuiLib::TNotifyUI& msg) {
    if (std::none_of(std::begin(kNumericEdits), std::end(kNumericEdits),
                     [&](const wchar_t* name) { return SenderIs(msg, name); }))
        return;
    auto* edit = dynamic_cast<DuiLib::CEditUI*>(msg.pSender);
    if (!edit) return;
    const std::wstring text = edit->GetText().GetData();
    if (text.empty() || text == edit->GetTipValue().GetData()) return;
    std::wstring digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                 [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    if (digits.size() > 5 || (!digits.empty() && std::wcstoul(digits.c_str(), nullptr, 10) > kMaxMilliseconds))
        digits = std::to_wstring(kMaxMilliseconds);
    if (digits == text) return;
    edit->SetText(digits.c_str());
    edit->SetSel(long(digits.size()), long(digits.size()));
}

void CMacroUIMgr::OnEditValueSave(DuiLib::TNotifyUI& msg) {
    if (m_bFilling || !msg.pSender) return;
    stMacroProfile* macro = FindEditMacro(m_sEditMacroTag);
    if (!macro) return;
    const int value = ReadMilliseconds(msg.pSender);
    if (SenderIs(msg, L"edit_trigger_cycle_interval")) {
        CScopeLog trace("CMacroUIMgr::OnEditValueSave_edit_trigger_cycle_interval");
        macro->nRepeatTime = value;
    } else if (SenderIs(msg, L"edit_macrokey_duration") || SenderIs(msg, L"edit_macrokey_interval")) {
        const bool duration = SenderIs(msg, L"edit_macrokey_duration");
        CScopeLog trace(duration ? "CMacroUIMgr::OnEditValueSave_edit_macrokey_duration"
                                 : "CMacroUIMgr::OnEditValueSave_edit_macrokey_interval");
        auto found = m_stepTags.find(msg.pSender->GetTag());
        if (found == m_stepTags.end()) return;
        (duration ? found->second->nDuration : found->second->nInterval) = value;
        // A pause costs the controller a record of its own.
        if (!duration && TrimMacroToCapacity()) {
            LoadMacroMap(macro);
            CToast::ShowToast(OwnerWindow(), L"macro_steps_dropped_text", L"", 0x40, 1500);
        }
    } else {
        return;
    }
    ShowNumber(msg.pSender, value);
    ApplyOpenMacro();
}

bool CMacroUIMgr::TrimMacroToCapacity() {
    stMacroProfile* macro = FindEditMacro(m_sEditMacroTag);
    const int limit = CProfileAdaptor::GetMacroFrameLimit();
    // Without the area's length nothing is known to be too long.
    if (!macro || limit < 1) return false;
    bool trimmed = false;
    while (macro->lstSteps.size() > 1 && CProfileAdaptor::GetMacroFrameCount(macro) > limit) {
        const stMacroStep* last = &macro->lstSteps.back();
        std::erase_if(m_stepTags, [&](const auto& entry) { return entry.second == last; });
        macro->lstSteps.pop_back();
        trimmed = true;
    }
    return trimmed;
}

// ---- trigger key and mode

std::wstring CMacroUIMgr::GetTriggerKeyName(int key) {
    return key >= 0 && key < kMacroTriggerKeyCount ? L"M" + std::to_wstring(key + 1) : std::wstring();
}

void CMacroUIMgr::ShowTriggerKey(int key) {
    DuiLib::CControlUI* button = m_pPaintManager ? m_pPaintManager->FindControl(L"btnTriggerKey") : nullptr;
    if (!button) return;
    button->RemoveCustomAttribute(L"TriggerKey");
    button->AddCustomAttribute(L"TriggerKey", std::to_wstring(key).c_str());
    if (const std::wstring name = GetTriggerKeyName(key); !name.empty()) {
        button->SetResourceText(false);
        button->SetText(name.c_str());
    }
}

void CMacroUIMgr::OnClick_btnTriggerKey(DuiLib::TNotifyUI&) {
    CScopeLog trace("CMacroUIMgr::OnClick_btnTriggerKey");
    if (RecordingLocked()) return;
    stMacroProfile* macro = FindEditMacro(m_sEditMacroTag);
    if (!macro) return;
    const int old = macro->nTriggerKey;
    int key = old;
    if (CMacroKeyWnd::ShowMacroKeyWnd(OwnerWindow(), &key) != 1) return;
    macro = FindEditMacro(m_sEditMacroTag);
    if (!macro) return;
    macro->nTriggerKey = key;
    ShowTriggerKey(key);
    if (RefuseWithoutMacroArea()) return;
    // The old key's slot loses the macro before the new key's slot gets it.
    stMacroProfile empty;
    empty.nTriggerKey = old;
    CProfileAdaptor::GetInstance()->Apply2Gamepad(&empty);
    CProfileAdaptor::GetInstance()->Apply2Gamepad(macro);
}

void CMacroUIMgr::OnItemSelect(DuiLib::TNotifyUI& msg) {
    if (SenderIs(msg, L"combo_trigger_mode")) OnItemSelect_combo_trigger_mode(msg);
}

void CMacroUIMgr::OnItemSelect_combo_trigger_mode(DuiLib::TNotifyUI& msg) {
    if (m_bFilling) return;
    CScopeLog trace("CMacroUIMgr::OnItemSelect_combo_trigger_mode");
    stMacroProfile* macro = FindEditMacro(m_sEditMacroTag);
    const int mode = int(msg.wParam);
    if (!macro || mode < 0 || mode > 3) return;
    macro->nTriggerMode = mode;
    SetControlEnabled(msg.pSender->GetUserData().GetData(), mode > 1);
    ApplyOpenMacro();
}

// ---- step keys

void CMacroUIMgr::StopStepKeyCapture() {
    if (!CGlobal::GetInstance()->IsSupportPressKeyCmd() || !m_pPaintManager) return;
    const std::vector<DuiLib::CControlUI*>* buttons = m_pPaintManager->GetOptionGroup(L"gr_macromap");
    if (!buttons) return;
    for (DuiLib::CControlUI* control : *buttons)
        if (auto* button = dynamic_cast<DuiLib::COptionUI*>(control); button && button->IsSelected()) {
            button->Selected(false, true);
            if (IDevice* device = Device()) device->StartKeymap(0);
            return;
        }
}

// ---- recording

bool CMacroUIMgr::IsRecording() const {
    return m_recorder.IsRecording();
}

void CMacroUIMgr::EndRecordingControls() {
    SetControlEnabled(L"edit_trigger_cycle_interval", true);
    SetControlEnabled(L"combo_trigger_mode", true);
    SetControlVisible(L"btnStartMacroRecord", true);
    SetControlVisible(L"btnStopMacroRecord", false);
}

void CMacroUIMgr::OnClick_btnStartMacroRecord(DuiLib::TNotifyUI&) {
    CScopeLog trace("CMacroUIMgr::OnClick_btnStartMacroRecord");
    if (IsRecording() || !FindEditMacro(m_sEditMacroTag)) return;
    CGlobal& global = *CGlobal::GetInstance();
    const stGlobalParam& device = *global.GetGlobalParam();
    if (device.nDeviceType == DT_VORBO_SERIES && device.nDeviceSubType == VEXO_AMBRIEL2_PRO &&
        global.GetWirelessFlag()) {
        CMsgBox::ShowMsgBox(
            OwnerWindow(),
            L"The_macro_record_of_current_device_only_supports_USB_cable_connection_pls_switch_to_usb_connection_text",
            L"tip_text", 0x30, 0, nullptr, -100);
        return;
    }
    int idefLength = 0;
    global.GetProfileSize(nullptr, nullptr, &idefLength);
    const int limit = MacroRecordLimit(idefLength);
    if (limit < 1) {
        CToast::ShowToast(OwnerWindow(), L"macro_capacity_unknown_text", L"", 0x40, 1500);
        return;
    }
    if (CMsgWnd::ShowMsgWnd(OwnerWindow(), L"clear_text", L"clear_macro_text", L"yes_text", L"no_text") != 1)
        return;
    stMacroProfile* macro = FindEditMacro(m_sEditMacroTag);
    if (!macro) return;
    RemoveStepRows();
    m_recorder.Start(*macro, limit);
    SetControlEnabled(L"edit_trigger_cycle_interval", false);
    SetControlEnabled(L"combo_trigger_mode", false);
    SetControlVisible(L"btnStartMacroRecord", false);
    SetControlVisible(L"btnStopMacroRecord", true);

    DuiLib::CControlUI* keyButton = m_pPaintManager->FindControl(L"btnTriggerKey");
    const wchar_t* keyText = keyButton ? keyButton->GetCustomAttribute(L"TriggerKey") : nullptr;
    const int key = keyText ? int(std::wcstol(keyText, nullptr, 10) & 0xFF) : 0;
    auto* mode = dynamic_cast<DuiLib::CComboUI*>(m_pPaintManager->FindControl(L"combo_trigger_mode"));
    const int repeat = ReadMilliseconds(m_pPaintManager->FindControl(L"edit_trigger_cycle_interval"));
    if (IDevice* device = Device()) device->StartMacroRecord(MacroRecordParam(key, mode ? mode->GetCurSel() : -1, repeat));
}

void CMacroUIMgr::OnClick_btnStopMacroRecord(DuiLib::TNotifyUI& msg) {
    CScopeLog trace("CMacroUIMgr::OnClick_btnStopMacroRecord");
    DuiLib::CControlUI* stop = m_pPaintManager ? m_pPaintManager->FindControl(L"btnStopMacroRecord") : nullptr;
    if ((stop && !stop->IsVisible()) || !IsRecording()) return;
    m_recorder.Stop();
    EndRecordingControls();
    if (stMacroProfile* macro = FindEditMacro(m_sEditMacroTag)) {
        AddDefaultStepItem();
        LoadMacroMap(macro);
    }
    if (DuiLib::CContainerUI* list = StepList()) list->ScrollToEnd();
    // The controller stopped by itself when its macro area was full.
    if (msg.wParam != WPARAM(-1))
        if (IDevice* device = Device()) device->StopMacroRecord();
}

void CMacroUIMgr::RefreshLastStepItem() {
    // The last row shows the timing of the step it stands for.
    stMacroProfile* macro = FindEditMacro(m_sEditMacroTag);
    DuiLib::CContainerUI* list = StepList();
    if (!macro || !list || list->GetCount() - 1 <= MarkerIndex()) return;
    DuiLib::CControlUI* last = list->GetItemAt(list->GetCount() - 1);
    const int n = StepNumberOf(last);
    if (n < 1 || size_t(n) > macro->lstSteps.size()) return;
    const stMacroStep& step = *std::next(macro->lstSteps.begin(), n - 1);
    ShowNumber(RowControl(last, L"edit_macrokey_duration"), step.nDuration);
    ShowNumber(RowControl(last, L"edit_macrokey_interval"), step.nInterval);
}

void CMacroUIMgr::AppendRecordedStepItem(stMacroStep& step) {
    stMacroProfile* macro = FindEditMacro(m_sEditMacroTag);
    DuiLib::CContainerUI* list = StepList();
    if (!macro || !list) return;
    if (macro->lstSteps.size() > 1 && list->GetCount() - 1 > MarkerIndex())
        if (DuiLib::CControlUI* interval = RowControl(list->GetItemAt(list->GetCount() - 1), L"vl_step_interval"))
            interval->SetVisible(true);
    DuiLib::CControlUI* row = BuildStepRow(step, int(macro->lstSteps.size()));
    if (!row) return;
    for (const wchar_t* name : kRecordedRowLocks)
        if (DuiLib::CControlUI* control = RowControl(row, name)) control->SetEnabled(false);
    list->Add(row);
    if (DuiLib::CControlUI* interval = RowControl(row, L"vl_step_interval")) interval->SetVisible(false);
}

void CMacroUIMgr::OnReceiveMacroRecordDataPerFrame(const uint8_t* block) {
    CScopeLog trace("CMacroUIMgr::OnReceiveMacroRecordDataPerFrame");
    const std::optional<stMacroRecordFrame> frame = ReadMacroRecordFrame(block);
    if (!frame) return;
    stMacroProfile* macro = FindEditMacro(m_sEditMacroTag);
    switch (m_recorder.OnFrame(*frame)) {
    case CMacroRecorder::Outcome::Ignored:
        return;
    case CMacroRecorder::Outcome::Timed:
        RefreshLastStepItem();
        break;
    case CMacroRecorder::Outcome::Appended:
        // The row of the step before the new one shows the timing the frame completed.
        RefreshLastStepItem();
        if (macro) AppendRecordedStepItem(macro->lstSteps.back());
        break;
    case CMacroRecorder::Outcome::Full:
        if (DuiLib::CControlUI* stop = m_pPaintManager->FindControl(L"btnStopMacroRecord"))
            m_pPaintManager->SendNotify(stop, L"click", WPARAM(-1), 0, true);
        break;
    }
    if (DuiLib::CContainerUI* list = StepList()) list->ScrollToEnd();
}
