// The classic macro editor as the user works it: steps inserted and deleted around the marker row,
// values typed, trigger key and mode chosen, recordings on the controller, saving and leaving. What
// the controller stored in its macro slots and what the account holds are compared after each step.
#include <skinkit/combo.h>

#include <atomic>

#include "keymap/MacromapBtnUI.h"
#include "macro_frames.h"
#include "macro_page.h"

namespace {

using namespace macro_test;
using web_test::FramesOf;
using web_test::kEmptySlot;
using web_test::KeyWord;
using web_test::RecordFrame;
using web_test::RecordingStopSent;
using web_test::SlotFrames;
using web_test::stStoredFrame;

std::atomic<int> g_recordFramesFreed{0};
void CountingRelease(void* block) {
    if (block && static_cast<const uint8_t*>(block)[2] == 0xFD) ++g_recordFramesFreed;
    g_library->Free(block);
}

class MacroEditor : public MacroPage {
protected:
    void SetUp() override {
        MacroPage::SetUp();
        if (HasFatalFailure()) return;
        SetDeviceBlockReleaser(CountingRelease);
        ASSERT_TRUE(Pump([&] {
            CGlobal::GetInstance()->GetProfileSize(nullptr, nullptr, &m_defLength);
            return m_defLength > 0;
        })) << "the controller did not tell its macro area";
    }
    void TearDown() override {
        CGlobal::GetInstance()->SetSupportPressKeyCmd(false);
        MacroPage::TearDown();
    }

    DuiLib::CContainerUI* Steps() const {
        return dynamic_cast<DuiLib::CContainerUI*>(Control(L"macro_list_vlayout"));
    }
    int Marker() const { return Steps()->GetItemIndex(Control(L"macro_delete_tag")); }
    int StepRows() const { return Steps()->GetCount() - Marker() - 1; }
    // Step n's row, counted from 1.
    DuiLib::CControlUI* Row(int n) const { return Steps()->GetItemAt(Marker() + n); }
    DuiLib::CControlUI* In(int n, const wchar_t* name) const {
        return m_window->m_PaintManager.FindSubControlByName(Row(n), name);
    }
    void ClickIn(int n, const wchar_t* name) {
        m_window->m_PaintManager.SendNotify(In(n, name), L"click");
        m_host.PumpUntilIdle();
    }
    std::vector<std::wstring> Numbers() const {
        std::vector<std::wstring> numbers;
        for (int n = 1; n <= StepRows(); ++n)
            numbers.push_back(In(n, L"macro_item_index")->GetText().GetData());
        return numbers;
    }
    void Type(DuiLib::CControlUI* edit, const wchar_t* text) {
        edit->SetText(text);
        m_window->m_PaintManager.SendNotify(edit, L"textchanged");
    }
    void Commit(DuiLib::CControlUI* edit, const wchar_t* text) {
        Type(edit, text);
        m_window->m_PaintManager.SendNotify(edit, L"edit_value_save");
        m_host.PumpUntilIdle();
    }
    int Page() const {
        return dynamic_cast<DuiLib::CTabLayoutUI*>(Control(L"macro_tab_switch"))->GetCurSel();
    }
    stMacroProfile& Open() const { return *Manager()->FindEditMacro(Manager()->EditMacroTag()); }
    std::vector<int> Durations() const {
        std::vector<int> durations;
        for (const stMacroStep& step : Open().lstSteps)
            durations.push_back(step.nDuration);
        return durations;
    }
    bool SlotHolds(uint8_t slot, const std::vector<stStoredFrame>& frames) {
        if (Pump([&] { return SlotFrames(m_sim->MacroSlot(slot)) == frames; })) return true;
        std::string held;
        for (const stStoredFrame& frame : SlotFrames(m_sim->MacroSlot(slot)))
            held += " {" + std::to_string(frame.ms) + " ms, " + std::to_string(frame.keys) + "}";
        ADD_FAILURE() << "slot " << int(slot) << " holds" << held;
        return false;
    }
    // The first frame's time of every definition the controller received for the slot, in order.
    std::vector<int> SlotWriteTimes(uint8_t slot) const {
        std::vector<int> times;
        for (const simcontroller::Bytes& command : m_sim->ReceivedCommands())
            if (command.size() > 16 && command[0] == 0xA4 && command[1] == 0xD8 && command[4] == slot)
                times.push_back(SlotFrames(command, 15).empty() ? 0 : SlotFrames(command, 15).front().ms);
        return times;
    }
    bool RecordingCommandsEnded() const { return RecordingStopSent(*m_sim); }
    void StartRecording() {
        Expect({stAnswer::Kind::MsgWnd, L"", L"btnConfirm"});
        Click(L"btnStartMacroRecord");
        ASSERT_TRUE(Pump([&] { return m_sim->MacroRecording().has_value(); })) << "the recording did not start";
    }
    void SendFrame(int index, const std::vector<int>& codes, int units) {
        const int freed = g_recordFramesFreed;
        m_sim->SendMacroRecordFrame(RecordFrame(index, codes, units));
        ASSERT_TRUE(Pump([&] { return g_recordFramesFreed > freed; })) << "frame " << index << " was not handled";
        m_host.PumpUntilIdle();
    }

    int m_defLength = 0;
};

INSTANTIATE_TEST_SUITE_P(ClassicArchives, MacroEditor, ::testing::Values("skin.dll", "skin_Morvessa.dll"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

TEST_P(MacroEditor, StepsAreInsertedAndDeletedAroundTheMarkerAndReachTheController) {
    Click(L"btn_add_macro");
    ASSERT_EQ(Page(), 1);
    EXPECT_EQ(std::wstring(Control(L"tab_macro_profile_name")->GetText().GetData()), Text(L"custom_text"));
    EXPECT_TRUE(Control(L"btn_save_macro")->IsVisible());
    // The marker is the third row; a new macro has one step that can neither pause nor go.
    EXPECT_EQ(Marker(), 2);
    ASSERT_EQ(StepRows(), 1);
    EXPECT_FALSE(In(1, L"vl_step_interval")->IsVisible());
    EXPECT_FALSE(In(1, L"btn_delete_macro_item")->IsEnabled());
    ClickIn(1, L"btn_delete_macro_item");
    EXPECT_EQ(Open().lstSteps.size(), 1u);
    ASSERT_TRUE(SlotHolds(0, kEmptySlot)) << "the new macro replaces M1's";

    ClickIn(1, L"btn_add_macro_item");
    EXPECT_TRUE(In(1, L"btn_delete_macro_item")->IsEnabled());
    ClickIn(2, L"btn_add_macro_item");
    ClickIn(3, L"btn_add_macro_item");
    ASSERT_EQ(StepRows(), 4);
    EXPECT_EQ(Numbers(), (std::vector<std::wstring>{L"1", L"2", L"3", L"4"}));
    EXPECT_TRUE(In(3, L"vl_step_interval")->IsVisible());
    EXPECT_FALSE(In(4, L"vl_step_interval")->IsVisible());
    for (int n = 1; n <= 4; ++n)
        Commit(In(n, L"edit_macrokey_duration"), std::to_wstring(100 + 10 * n).c_str());
    EXPECT_EQ(Durations(), (std::vector<int>{110, 120, 130, 140}));
    ASSERT_TRUE(SlotHolds(0, FramesOf({{{}, 110, 100}, {{}, 120, 100}, {{}, 130, 100}, {{}, 140, 100}})));

    // Step 2 goes with the row at index 4.
    DuiLib::CControlUI* second = Row(2);
    EXPECT_EQ(Steps()->GetItemIndex(second), 4);
    ClickIn(2, L"btn_delete_macro_item");
    EXPECT_EQ(Steps()->GetItemIndex(second), -1);
    EXPECT_EQ(Numbers(), (std::vector<std::wstring>{L"1", L"2", L"3"}));
    EXPECT_EQ(Durations(), (std::vector<int>{110, 130, 140}));
    EXPECT_EQ(std::wstring(In(2, L"edit_macrokey_duration")->GetText().GetData()), L"130");
    // A step inserted in the middle pauses like the others and takes its place in the macro.
    ClickIn(1, L"btn_add_macro_item");
    EXPECT_TRUE(In(2, L"vl_step_interval")->IsVisible());
    EXPECT_EQ(Durations(), (std::vector<int>{110, 200, 130, 140}));
    Commit(In(2, L"edit_macrokey_duration"), L"250");
    ASSERT_TRUE(SlotHolds(0, FramesOf({{{}, 110, 100}, {{}, 250, 100}, {{}, 130, 100}, {{}, 140, 100}})));
    Render("macro_editor");

    while (StepRows() > 1)
        ClickIn(StepRows(), L"btn_delete_macro_item");
    EXPECT_FALSE(In(1, L"btn_delete_macro_item")->IsEnabled());
    EXPECT_FALSE(In(1, L"vl_step_interval")->IsVisible());
    ASSERT_TRUE(SlotHolds(0, FramesOf({{{}, 110, 100}})));
}

TEST_P(MacroEditor, ControllerKeysLandInTheStepOfTheirRow) {
    CGlobal::GetInstance()->SetSupportPressKeyCmd(true);
    Click(L"btn_add_macro");
    ClickIn(1, L"btn_add_macro_item");
    // The row inserted between two others registers its button last.
    ClickIn(1, L"btn_add_macro_item");
    ASSERT_EQ(StepRows(), 3);
    EXPECT_TRUE(In(2, L"macromap_keys")->IsVisible());
    EXPECT_FALSE(In(2, L"macromap_keys_sel")->IsVisible());
    auto* button = dynamic_cast<CMacromapBtnUI*>(In(2, L"macromap_keys"));
    ASSERT_NE(button, nullptr);
    button->Selected(true, true);
    const stPadKeyDown keys{1u << 0 | 1u << 1, 0};
    Manager()->NotifyKeyDown(WM_PAD_KEY_DOWN, 0, reinterpret_cast<LPARAM>(&keys));
    const stMacroStep& step = *std::next(Open().lstSteps.begin(), 1);
    EXPECT_EQ(std::vector<int>(step.keys, step.keys + step.nKeyCount), (std::vector<int>{22, 23}));
    EXPECT_EQ(Open().lstSteps.front().nKeyCount, 0);
    // Esc ends the capture, which writes the macro.
    Manager()->OnMacroMapStop(button, 0, 0);
    ASSERT_TRUE(SlotHolds(0, FramesOf({{{}, 200, 100}, {{22, 23}, 200, 100}, {{}, 200, 100}})));
    // A right click that empties the button empties its step.
    Manager()->OnMacroMapChange(button, 0, 0);
    EXPECT_EQ(std::next(Open().lstSteps.begin(), 1)->nKeyCount, 0);
}

TEST_P(MacroEditor, TheNumberFieldsKeepDigitsUpToTheControllersBound) {
    Click(L"btn_add_macro");
    auto* duration = dynamic_cast<DuiLib::CEditUI*>(In(1, L"edit_macrokey_duration"));
    ASSERT_NE(duration, nullptr);
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {{L"1a2b3", L"123"}, {L"40000", L"32760"}, {L"-15", L"15"}, {L"999999", L"32760"}, {L"", L""}};
    for (const wchar_t* name : {L"edit_trigger_cycle_interval", L"edit_macrokey_duration", L"edit_macrokey_interval"}) {
        auto* edit = dynamic_cast<DuiLib::CEditUI*>(m_window->m_PaintManager.FindControl(name));
        ASSERT_NE(edit, nullptr);
        for (const auto& c : cases) {
            Type(edit, c.typed);
            EXPECT_EQ(std::wstring(edit->GetText().GetData()), c.shown) << platform::win32::WideToUtf8(c.typed);
        }
    }
    // A field that shows its tip is left alone.
    duration->SetTipValue(L"ms");
    Type(duration, L"ms");
    EXPECT_EQ(std::wstring(duration->GetText().GetData()), L"ms");

    // An empty field commits 0; the repeat time takes the bound and keeps it.
    Commit(duration, L"");
    EXPECT_EQ(Open().lstSteps.front().nDuration, 0);
    Commit(m_window->m_PaintManager.FindControl(L"edit_trigger_cycle_interval"), L"40000");
    EXPECT_EQ(Open().nRepeatTime, 32760);
    Commit(In(1, L"edit_macrokey_interval"), L"64");
    EXPECT_EQ(Open().lstSteps.front().nInterval, 64);
}

TEST_P(MacroEditor, TheTriggerKeyMovesTheMacroBetweenSlotsAndTheModeGovernsTheRepeatTime) {
    Click(L"btn_add_macro");
    Commit(In(1, L"edit_macrokey_duration"), L"480");
    ASSERT_TRUE(SlotHolds(0, FramesOf({{{}, 480, 100}})));
    Expect({stAnswer::Kind::Picker, L"macro_key_m2", L"btnConfirm"});
    Click(L"btnTriggerKey");
    DuiLib::CControlUI* key = Control(L"btnTriggerKey");
    EXPECT_EQ(std::wstring(key->GetText().GetData()), L"M2");
    EXPECT_STREQ(key->GetCustomAttribute(L"TriggerKey"), L"1");
    EXPECT_EQ(Open().nTriggerKey, 1);
    // M1's slot is emptied first, then M2's takes the macro.
    ASSERT_TRUE(SlotHolds(1, FramesOf({{{}, 480, 100}})));
    ASSERT_TRUE(SlotHolds(0, kEmptySlot));
    EXPECT_EQ(m_sim->MacroSlot(1)[5], 1);
    // A cancelled picker changes nothing.
    Expect({stAnswer::Kind::Picker, L"macro_key_m1", L"btnCancel"});
    Click(L"btnTriggerKey");
    EXPECT_EQ(Open().nTriggerKey, 1);

    auto* mode = dynamic_cast<DuiLib::CComboUI*>(Control(L"combo_trigger_mode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetCurSel(), 1);
    DuiLib::CControlUI* repeat = Control(L"edit_trigger_cycle_interval");
    EXPECT_FALSE(repeat->IsEnabled());
    const struct {
        int item;
        bool repeats;
        uint8_t bits;
    } modes[] = {{2, true, 0x03}, {1, false, 0x00}, {3, true, 0x02}, {0, false, 0x01}};
    for (const auto& m : modes) {
        mode->SelectItem(m.item);
        m_host.PumpUntilIdle();
        EXPECT_EQ(Open().nTriggerMode, m.item);
        EXPECT_EQ(repeat->IsEnabled(), m.repeats) << "mode " << m.item;
        ASSERT_TRUE(Pump([&] { return m_sim->MacroSlot(1)[7] == m.bits; })) << "mode " << m.item;
    }
}

TEST_P(MacroEditor, TheControllersMacroAreaBoundsTheSteps) {
    const int limit = m_defLength / 10 - 1;
    Click(L"btn_add_macro");
    // Each default step takes a press and a pause.
    for (int i = 0; i < limit; ++i)
        ClickIn(StepRows(), L"btn_add_macro_item");
    const int full = (limit + 1) / 2;
    ASSERT_EQ(StepRows(), full);
    EXPECT_EQ(int(Open().lstSteps.size()), full);
    EXPECT_GE(CProfileAdaptor::GetMacroFrameCount(&Open()), limit);

    // A pause that does not fit any more drops the last steps, and the user is told.
    Expect({stAnswer::Kind::Toast, L"", L"", Text(L"macro_steps_dropped_text")});
    Commit(In(1, L"edit_macrokey_interval"), L"120");
    EXPECT_LE(CProfileAdaptor::GetMacroFrameCount(&Open()), limit);
    EXPECT_LT(StepRows(), full);
    EXPECT_EQ(StepRows(), int(Open().lstSteps.size()));
    EXPECT_EQ(Open().lstSteps.front().nInterval, 120);

    // Until the controller tells its macro area, no step is added and no recording starts.
    CGlobal::GetInstance()->SetProfileSize(0, 0, 0);
    const int rows = StepRows();
    Expect({stAnswer::Kind::Toast, L"", L"", Text(L"macro_capacity_unknown_text")});
    ClickIn(1, L"btn_add_macro_item");
    EXPECT_EQ(StepRows(), rows);
    Expect({stAnswer::Kind::Toast, L"", L"", Text(L"macro_capacity_unknown_text")});
    Click(L"btnStartMacroRecord");
    EXPECT_FALSE(m_sim->MacroRecording().has_value());
    EXPECT_TRUE(Control(L"btnStartMacroRecord")->IsVisible());
}

// Until the controller tells its macro area a definition would reach it without frames and empty the
// slot: the stored macro stays on the controller, and the user hears why nothing is written.
TEST_P(MacroEditor, NothingIsWrittenToTheControllerBeforeItToldItsMacroArea) {
    StoreOnServer({"Kept", 23, 0, 100, 1, {22}});
    StoreOnServer({"Idle", 24});
    ASSERT_TRUE(ReloadUntilRows(2));
    auto rowNamed = [&](const wchar_t* name) {
        size_t row = 0;
        while (row + 1 < Manager()->Macros().size() && RowText(row, L"labelMacroName") != name) ++row;
        return row;
    };
    // Opened and left while the area is known: the macro is on M1 and kept there.
    ChooseFromMenu(L"menu_edit_macro", RowTag(rowNamed(L"Kept")));
    Click(L"btn_back_macro");
    const std::vector<stStoredFrame> keptFrames = FramesOf({{{22}, 200, 100}});
    ASSERT_TRUE(SlotHolds(0, keptFrames));
    ASSERT_TRUE(Pump([&] { return SavesAfterLastMacroWrite() == 1; }));
    const size_t writes = SlotWriteTimes(0).size();
    auto saves = [&] {
        const std::vector<simcontroller::Bytes> commands = m_sim->ReceivedCommands();
        return std::count_if(commands.begin(), commands.end(), [](const simcontroller::Bytes& c) {
            return c.size() > 2 && c[0] != 0xA4 && c[2] == 0x0E;
        });
    };
    const auto savesBefore = saves();

    int board = 0, profile = 0;
    CGlobal::GetInstance()->GetProfileSize(&board, &profile, nullptr);
    CGlobal::GetInstance()->SetProfileSize(0, 0, 0);
    const wchar_t* unknown = L"macro_capacity_unknown_text";
    // Opening, a change, and leaving with the change dropped each tell the user and write nothing.
    Expect({stAnswer::Kind::Toast, L"", L"", Text(unknown)});
    ChooseFromMenu(L"menu_edit_macro", RowTag(rowNamed(L"Kept")));
    ASSERT_EQ(Page(), 1);
    Expect({stAnswer::Kind::Toast, L"", L"", Text(unknown)});
    Commit(In(1, L"edit_macrokey_duration"), L"480");
    EXPECT_EQ(Durations(), std::vector<int>{480}) << "the editor keeps the change";
    Expect({stAnswer::Kind::MsgWnd, L"", L"btnCancel"});
    Expect({stAnswer::Kind::Toast, L"", L"", Text(unknown)});
    Click(L"btn_back_macro");
    EXPECT_EQ(Page(), 0);
    // A macro that cannot be written is not put in use.
    auto* idle = dynamic_cast<DuiLib::COptionUI*>(RowControl(rowNamed(L"Idle"), L"option_macro_selected"));
    Expect({stAnswer::Kind::Toast, L"", L"", Text(unknown)});
    idle->Selected(true, true);
    m_host.PumpUntilIdle();
    EXPECT_FALSE(idle->IsSelected());
    EXPECT_EQ(ServerList().macroList.size(), 2u);
    for (const stMacroInfo& listed : ServerList().macroList)
        EXPECT_EQ(listed.inUse, listed.macroName == "Kept" ? 1 : 0) << listed.macroName;
    // One taken out of use leaves the list and the service; its slot waits for the area.
    auto* kept = dynamic_cast<DuiLib::COptionUI*>(RowControl(rowNamed(L"Kept"), L"option_macro_selected"));
    const std::wstring shownRow = RowTag(0);
    Expect({stAnswer::Kind::Toast, L"", L"", Text(unknown)});
    kept->Selected(false, true);
    m_host.PumpUntilIdle();
    EXPECT_FALSE(kept->IsSelected());
    // The change's answer loads the list again.
    ASSERT_TRUE(Pump([&] { return ListShown() && Manager()->Macros().size() == 2 && RowTag(0) != shownRow; }));
    EXPECT_EQ(m_account.Find("Kept").inUse, 0);

    // Once the area is known the macro is written again, and nothing came before it.
    CGlobal::GetInstance()->SetProfileSize(board, profile, m_defLength);
    ChooseFromMenu(L"menu_edit_macro", RowTag(rowNamed(L"Kept")));
    ASSERT_TRUE(Pump([&] { return SlotWriteTimes(0).size() > writes; }));
    const std::vector<int> times = SlotWriteTimes(0);
    ASSERT_EQ(times.size(), writes + 1) << "a definition went to M1 while the area was unknown";
    EXPECT_EQ(times.back(), 200);
    EXPECT_EQ(saves(), savesBefore) << "nothing was saved on the controller meanwhile";
    ASSERT_TRUE(SlotHolds(0, keptFrames));
    Click(L"btn_back_macro");
}

TEST_P(MacroEditor, ARecordingTurnsTheControllersFramesIntoSteps) {
    Click(L"btn_add_macro");
    dynamic_cast<DuiLib::CComboUI*>(Control(L"combo_trigger_mode"))->SelectItem(2);
    Commit(Control(L"edit_trigger_cycle_interval"), L"40000");
    // Declining the question starts nothing.
    Expect({stAnswer::Kind::MsgWnd, L"", L"btnCancel"});
    Click(L"btnStartMacroRecord");
    EXPECT_FALSE(m_sim->MacroRecording().has_value());
    EXPECT_EQ(StepRows(), 1);

    StartRecording();
    EXPECT_EQ(*m_sim->MacroRecording(), (simcontroller::Bytes{0, 0, 23, 0x03, 0xFF, 0x0F}));
    EXPECT_EQ(StepRows(), 0);
    EXPECT_FALSE(Control(L"btnStartMacroRecord")->IsVisible());
    EXPECT_TRUE(Control(L"btnStopMacroRecord")->IsVisible());
    EXPECT_FALSE(Control(L"edit_trigger_cycle_interval")->IsEnabled());
    EXPECT_FALSE(Control(L"combo_trigger_mode")->IsEnabled());
    // Saving, leaving and the step commands wait for the stop.
    for (const wchar_t* locked : {L"btn_save_macro", L"btn_back_macro", L"btn_macro_clear", L"btnTriggerKey"}) {
        Expect({stAnswer::Kind::Toast, L"", L"", Text(L"StopMacroRecordTip_text")});
        Click(locked);
    }
    EXPECT_EQ(Page(), 1);

    SendFrame(0, {22}, 0);
    SendFrame(1, {}, 30);
    ASSERT_EQ(StepRows(), 1);
    EXPECT_FALSE(In(1, L"edit_macrokey_duration")->IsEnabled());
    EXPECT_EQ(std::wstring(In(1, L"edit_macrokey_duration")->GetText().GetData()), L"240");
    SendFrame(2, {23}, 10);
    SendFrame(3, {}, 20);
    ASSERT_EQ(StepRows(), 2);
    EXPECT_EQ(std::wstring(In(1, L"edit_macrokey_interval")->GetText().GetData()), L"80");
    EXPECT_EQ(std::wstring(In(2, L"edit_macrokey_duration")->GetText().GetData()), L"160");
    Render("macro_recording");

    Click(L"btnStopMacroRecord");
    ASSERT_TRUE(Pump([&] { return RecordingCommandsEnded(); })) << "no stop command";
    EXPECT_TRUE(Control(L"btnStartMacroRecord")->IsVisible());
    EXPECT_TRUE(Control(L"edit_trigger_cycle_interval")->IsEnabled());
    ASSERT_EQ(StepRows(), 2);
    EXPECT_TRUE(In(1, L"edit_macrokey_duration")->IsEnabled());
    EXPECT_TRUE(In(1, L"vl_step_interval")->IsVisible());
    EXPECT_FALSE(In(2, L"vl_step_interval")->IsVisible());
    const std::vector<stMacroStep> recorded(Open().lstSteps.begin(), Open().lstSteps.end());
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].keys[0], 22);
    EXPECT_EQ(recorded[0].nDuration, 240);
    EXPECT_EQ(recorded[0].nInterval, 80);
    EXPECT_EQ(recorded[1].keys[0], 23);
    EXPECT_EQ(recorded[1].nDuration, 160);
    EXPECT_EQ(recorded[1].nInterval, 0);
    // A frame still on its way when the recording stopped changes nothing.
    SendFrame(4, {24}, 50);
    EXPECT_EQ(Open().lstSteps.size(), 2u);
    EXPECT_EQ(StepRows(), 2);

    // A full macro area ends the recording by itself, without a stop command.
    m_sim->ClearRecords();
    StartRecording();
    const int limit = m_defLength / 10 - 1;
    for (int index = 0; index < limit; ++index)
        SendFrame(index, {index % 2 ? 22 : 23}, 4);
    ASSERT_TRUE(Pump([&] { return Control(L"btnStartMacroRecord")->IsVisible(); }));
    EXPECT_EQ(int(Open().lstSteps.size()), limit - 1);
    EXPECT_EQ(StepRows(), limit - 1);
    EXPECT_FALSE(RecordingCommandsEnded());

    // A stop before any frame leaves one default step.
    StartRecording();
    Click(L"btnStopMacroRecord");
    ASSERT_EQ(StepRows(), 1);
    EXPECT_EQ(Open().lstSteps.front(), stMacroStep());
}

class MacroEditorOnAmbriel2Pro : public MacroEditor {
protected:
    MacroEditorOnAmbriel2Pro() {
        m_vendorId = 0x412D;
        m_productId = 0x2104;
        m_onCable = false;
    }
};

INSTANTIATE_TEST_SUITE_P(ClassicArchives, MacroEditorOnAmbriel2Pro, ::testing::Values("skin.dll"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

TEST_P(MacroEditorOnAmbriel2Pro, RecordsOnTheCableOnly) {
    ASSERT_EQ(CGlobal::GetInstance()->GetGlobalParam()->nDeviceSubType, VEXO_AMBRIEL2_PRO);
    ASSERT_TRUE(Pump([&] { return CGlobal::GetInstance()->GetWirelessFlag(); }));
    Click(L"btn_add_macro");
    Expect({stAnswer::Kind::MsgBox, L"", L"",
            Text(L"The_macro_record_of_current_device_only_supports_USB_cable_connection_pls_switch_to_usb_connection_text")});
    Click(L"btnStartMacroRecord");
    EXPECT_TRUE(Control(L"btnStartMacroRecord")->IsVisible());
    EXPECT_EQ(StepRows(), 1);
    // The same controller on its cable records.
    CGlobal::GetInstance()->SetWirelessFlag(false);
    StartRecording();
    EXPECT_EQ(*m_sim->MacroRecording(), (simcontroller::Bytes{0, 0, 23, 0x00, 12, 0}));
}

class MacroEditorInJapanese : public MacroEditor {
protected:
    MacroEditorInJapanese() { m_language = 3; }
};

INSTANTIATE_TEST_SUITE_P(ClassicArchives, MacroEditorInJapanese, ::testing::Values("skin.dll"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

// The longest texts of the editor fit in Japanese too.
TEST_P(MacroEditorInJapanese, TheEditorShowsItsTextsInTheWindowsLanguage) {
    Click(L"btn_add_macro");
    ClickIn(1, L"btn_add_macro_item");
    for (const wchar_t* id : {L"macro_record_start_text", L"macro_steps_text", L"macro_hold_text"})
        EXPECT_NE(Text(id), std::wstring(id));
    EXPECT_EQ(Text(L"macro_steps_text"), L"ステップ");
    Render("macro_editor_jp");
}

TEST_P(MacroEditor, SavingANewMacroAddsItsRowAndAStoredOneIsChangedOrKept) {
    Click(L"btn_add_macro");
    Commit(In(1, L"edit_macrokey_duration"), L"480");
    Expect({stAnswer::Kind::Picker, L"macro_key_m2", L"btnConfirm"});
    Click(L"btnTriggerKey");
    ASSERT_TRUE(SlotHolds(1, FramesOf({{{}, 480, 100}})));
    // A cancelled name keeps the macro in the editor.
    Expect({stAnswer::Kind::Edit, L"", L"btnCancel"});
    Click(L"btn_save_macro");
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(Durations(), std::vector<int>{480});

    Expect({stAnswer::Kind::Edit, L"Dash", L"btnConfirm"});
    Click(L"btn_save_macro");
    EXPECT_EQ(Page(), 0);
    // The row is the service's once the add is answered.
    ASSERT_TRUE(Pump([&] { return ListShown() && Manager()->Macros().size() == 1 && Manager()->Macros()[0].macro.nId >= 0; }));
    EXPECT_EQ(RowText(0, L"labelMacroName"), L"Dash");
    EXPECT_EQ(int(RowControl(0, L"macro_key_show")->GetTag()), 1);
    EXPECT_EQ(Manager()->MacroCount(), 1);
    EXPECT_TRUE(Manager()->NewMacro() == stMacroProfile());
    // Not in use: the slot is emptied again.
    ASSERT_TRUE(SlotHolds(1, kEmptySlot));
    ASSERT_TRUE(Pump([&] {
        const stMacroListInfo list = ServerList();
        if (list.macroList.size() != 1) return false;
        stMacroProfile stored;
        return CProfileAdaptor::Convert2AppMacroProfile(list.macroList[0], &stored) && stored.nTriggerKey == 1 &&
               stored.lstSteps.front().nDuration == 480;
    }));

    // A change left with "no" puts the saved version back on the controller.
    ChooseFromMenu(L"menu_edit_macro", RowTag(0));
    ASSERT_EQ(Page(), 1);
    EXPECT_EQ(std::wstring(Control(L"tab_macro_profile_name")->GetText().GetData()), L"Dash");
    EXPECT_EQ(std::wstring(Control(L"btnTriggerKey")->GetText().GetData()), L"M2");
    EXPECT_EQ(std::wstring(In(1, L"edit_macrokey_duration")->GetText().GetData()), L"480");
    // A reload asked for meanwhile waits for the editor.
    Click(L"btnRefreshMacroList");
    Commit(In(1, L"edit_macrokey_duration"), L"560");
    ASSERT_TRUE(SlotHolds(1, FramesOf({{{}, 560, 100}})));
    Expect({stAnswer::Kind::MsgWnd, L"", L"btnCancel"});
    Click(L"btn_back_macro");
    EXPECT_EQ(Page(), 0);
    // The reload asked for while the editor was open runs now.
    ASSERT_TRUE(Pump([&] {
        return ListShown() && Manager()->Macros().size() == 1 &&
               Manager()->Macros()[0].macro.lstSteps.front().nDuration == 480;
    }));
    ASSERT_TRUE(SlotHolds(1, kEmptySlot));
    const std::vector<int> writes = SlotWriteTimes(1);
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(std::vector<int>(writes.end() - 3, writes.end()), (std::vector<int>{560, 480, 200}));

    // "Yes" stores the change.
    ChooseFromMenu(L"menu_edit_macro", RowTag(0));
    Commit(In(1, L"edit_macrokey_duration"), L"640");
    Expect({stAnswer::Kind::MsgWnd, L"", L"btnConfirm"});
    Click(L"btn_back_macro");
    auto storedDuration = [&] {
        const stMacroListInfo list = ServerList();
        stMacroProfile stored;
        return list.macroList.size() == 1 && CProfileAdaptor::Convert2AppMacroProfile(list.macroList[0], &stored)
                   ? stored.lstSteps.front().nDuration
                   : -1;
    };
    ASSERT_TRUE(Pump([&] { return storedDuration() == 640; }));
    ASSERT_TRUE(Pump([&] {
        return ListShown() && Manager()->Macros().size() == 1 &&
               Manager()->Macros()[0].macro.lstSteps.front().nDuration == 640;
    }));

    // Saving a stored macro stores it and leaves without a question.
    ChooseFromMenu(L"menu_edit_macro", RowTag(0));
    Commit(In(1, L"edit_macrokey_duration"), L"720");
    Click(L"btn_save_macro");
    EXPECT_EQ(Page(), 0);
    ASSERT_TRUE(Pump([&] { return storedDuration() == 720; }));
}

TEST_P(MacroEditor, LeavingANewMacroAsksItsNameAndTheSelectedMacrosTakeTheSlotsBack) {
    StoreOnServer({"First", 23, 0, 100, 1, {22}});
    StoreOnServer({"AlsoFirst", 23, 0, 100, 1, {23}});
    StoreOnServer({"Fourth", 26, 0, 100, 1, {24}});
    ASSERT_TRUE(ReloadUntilRows(3));
    const int fourthWrites = MacroWrites(3);

    // The new macro takes M1's slot while it is edited, then M2's.
    Click(L"btn_add_macro");
    Commit(In(1, L"edit_macrokey_duration"), L"720");
    ASSERT_TRUE(SlotHolds(0, FramesOf({{{}, 720, 100}})));
    Expect({stAnswer::Kind::Picker, L"macro_key_m2", L"btnConfirm"});
    Click(L"btnTriggerKey");
    ASSERT_TRUE(SlotHolds(1, FramesOf({{{}, 720, 100}})));
    // Leaving without a name drops it: the selected macros are written back, the first of two on one
    // key wins, a key the controller lacks is left alone, and a key no selected macro has is emptied.
    Expect({stAnswer::Kind::Edit, L"", L"btnCancel"});
    Click(L"btn_back_macro");
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(Manager()->Macros().size(), 3u);
    ASSERT_TRUE(SlotHolds(0, FramesOf({{{22}, 200, 100}})));
    ASSERT_TRUE(SlotHolds(1, kEmptySlot));
    EXPECT_EQ(MacroWrites(3), fourthWrites);

    // Leaving with a name keeps it as a new row.
    Click(L"btn_add_macro");
    Expect({stAnswer::Kind::Edit, L"Spin", L"btnConfirm"});
    Click(L"btn_back_macro");
    EXPECT_EQ(Page(), 0);
    ASSERT_TRUE(Pump([&] { return ListShown() && Manager()->Macros().size() == 4; }));
    EXPECT_EQ(RowText(3, L"labelMacroName"), L"Spin");
    EXPECT_EQ(ServerList().macroList.size(), 4u);
}

} // namespace
