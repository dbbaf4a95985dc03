// The macro list: stored macros shown, added, renamed, shared, imported, deleted and put in use.
#include "control_fit.h"
#include "macro_page.h"

namespace {

using namespace macro_test;

INSTANTIATE_TEST_SUITE_P(ClassicArchives, MacroPage, ::testing::Values("skin.dll", "skin_Morvessa.dll"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

TEST_P(MacroPage, TheListShowsEachStoredMacroWithItsKeyBadgeModeAndUse) {
    const stStored stored[] = {
        {"Dash", 23, 1, 100, 0},
        {"Combo", 25, 2, 300, 1},
        {"Spin", 26, 3, 1200, 0},
    };
    for (const stStored& s : stored)
        StoreOnServer(s);
    ASSERT_TRUE(ReloadUntilRows(3));
    EXPECT_EQ(Manager()->MacroCount(), 3);
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(L"tab_macro_vlayout"));
    ASSERT_NE(list, nullptr);
    // The rows stand in list order before the add item, which stays last.
    EXPECT_EQ(list->GetItemAt(list->GetCount() - 1)->GetName(), DuiLib::CDuiString(L"hl_add_more_macro"));
    const struct {
        const wchar_t* name;
        int key;
        const wchar_t* mode;
        int repeat;
        bool inUse;
    } expected[] = {
        {L"Dash", 0, L"macro_mode_tap_once_text", 100, false},
        {L"Combo", 2, L"macro_mode_hold_loop_text", 300, true},
        {L"Spin", 3, L"macro_mode_tap_loop_text", 1200, false},
    };
    std::vector<std::wstring> tags;
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = expected[i];
        SCOPED_TRACE(platform::win32::WideToUtf8(e.name));
        const stMacroCombination& row = Manager()->Macros()[i];
        EXPECT_EQ(list->GetItemIndex(row.pElement), int(i));
        EXPECT_EQ(RowText(i, L"labelMacroName"), e.name);
        EXPECT_TRUE(row.macro == row.shadow);
        EXPECT_EQ(row.macro.pElement, row.pElement);
        EXPECT_EQ(row.macro.nTriggerKey, e.key);
        // The badge is the key's cell of the 32-pixel trigger strip.
        DuiLib::CControlUI* badge = RowControl(i, L"macro_key_show");
        EXPECT_EQ(int(badge->GetTag()), e.key);
        const std::wstring source =
            platform::win32::FormatW(L"source='%d,0,%d,32'", e.key * 32, e.key * 32 + 32);
        EXPECT_NE(std::wstring(badge->GetBkImage().GetData()).find(source), std::wstring::npos)
            << platform::win32::WideToUtf8(badge->GetBkImage().GetData());
        EXPECT_EQ(RowText(i, L"labelMacroDescription"),
                  platform::win32::SubstitutePlaceholders(Text(e.mode), {e.repeat}));
        EXPECT_EQ(dynamic_cast<DuiLib::COptionUI*>(RowControl(i, L"option_macro_selected"))->IsSelected(),
                  e.inUse);
        // Every tagged control of the row carries the row's tag; tags are unique.
        for (const wchar_t* control : {L"labelMacroName", L"option_macro_selected", L"btn_macro_setting"})
            EXPECT_EQ(std::wstring(RowControl(i, control)->GetUserData().GetData()), RowTag(i));
        tags.push_back(RowTag(i));
        EXPECT_EQ(Manager()->FindEditMacro(RowTag(i)), &row.macro);
        EXPECT_EQ(Manager()->FindMacroRow(RowTag(i)), row.pElement);
    }
    EXPECT_NE(tags[0], tags[1]);
    EXPECT_EQ(Manager()->FindEditMacro(L"no-such-row"), nullptr);
    EXPECT_EQ(Manager()->FindEditMacroShadow(L""), nullptr);
    Render("macro_list");
}

TEST_P(MacroPage, AddRenameAndDeleteGoThroughTheService) {
    // Ids above 32 bits reach the service unchanged.
    m_server->switches().SetLargeIds(true);
    // A new macro opens in the editor and is named when it is saved.
    Click(L"btn_add_macro");
    Expect({stAnswer::Kind::Edit, L"Combo", L"btnConfirm"});
    Click(L"btn_save_macro");
    ASSERT_TRUE(Pump([&] {
        return ListShown() && Manager()->Macros().size() == 1 && Manager()->Macros()[0].macro.nId >= 0;
    }));
    EXPECT_EQ(RowText(0, L"labelMacroName"), L"Combo");
    EXPECT_GT(Manager()->Macros()[0].macro.nId, int64_t(1) << 32);

    // Cancelling the rename leaves the row and sends nothing.
    Expect({stAnswer::Kind::Edit, L"Ignored", L"btnCancel"});
    ChooseFromMenu(L"menu_rename_macro", RowTag(0));
    EXPECT_EQ(RowText(0, L"labelMacroName"), L"Combo");
    EXPECT_STREQ(Manager()->Macros()[0].shadow.sName, L"Combo");

    // The change names the computer and controller the macro was added for: the service stores it.
    Expect({stAnswer::Kind::Edit, L"Dash", L"btnConfirm"});
    ChooseFromMenu(L"menu_rename_macro", RowTag(0));
    EXPECT_EQ(RowText(0, L"labelMacroName"), L"Dash");
    ASSERT_TRUE(Pump([&] {
        const stMacroListInfo list = ServerList();
        return list.macroList.size() == 1 && list.macroList[0].macroName == "Dash";
    }));
    ASSERT_TRUE(Pump([&] {
        return ListShown() && Manager()->Macros().size() == 1 && RowText(0, L"labelMacroName") == L"Dash";
    }));

    // A rename the service refuses is told; the reload shows the name the service kept.
    webservice::Fault refused;
    refused.code = 5;
    m_server->switches().Set("/dev/changeMacro", refused);
    Expect({stAnswer::Kind::Edit, L"Lost", L"btnConfirm"});
    Expect({stAnswer::Kind::Toast, L"", L"", Text(L"macro_rename_failed_text")});
    ChooseFromMenu(L"menu_rename_macro", RowTag(0));
    ASSERT_TRUE(
        Pump([&] { return m_answers.empty() && ListShown() && RowText(0, L"labelMacroName") == L"Dash"; }));
    m_server->switches().Clear("/dev/changeMacro");

    StoreOnServer({"Keep"});
    ASSERT_TRUE(ReloadUntilRows(2));
    Expect({stAnswer::Kind::MsgWnd, L"", L"btnConfirm"});
    ChooseFromMenu(L"menu_delete_macro", RowTag(0));
    ASSERT_TRUE(Pump([&] { return ServerList().macroList.size() == 1; }));
    ASSERT_TRUE(Pump([&] { return ListShown() && Manager()->Macros().size() == 1; }));
    EXPECT_EQ(RowText(0, L"labelMacroName"), L"Keep");
    // Answering no deletes nothing.
    Expect({stAnswer::Kind::MsgWnd, L"", L"btnCancel"});
    ChooseFromMenu(L"menu_delete_macro", RowTag(0));
    EXPECT_EQ(ServerList().macroList.size(), 1u);
}

TEST_P(MacroPage, ASharedMacroComesBackByItsCodeAndAConfigurationsCodeIsRefused) {
    StoreOnServer({"Shared", 24, 3, 400});
    ASSERT_TRUE(ReloadUntilRows(1));
    Expect({stAnswer::Kind::Text, L"", L"btnCancel"});
    ChooseFromMenu(L"menu_share_macro", RowTag(0));
    ASSERT_TRUE(Pump([&] { return m_answers.empty(); }));
    ASSERT_FALSE(m_shownText.empty()) << "no share code was shown";

    Expect({stAnswer::Kind::Edit, m_shownText, L"btnConfirm"});
    Click(L"btn_macro_import");
    ASSERT_TRUE(Pump([&] { return ListShown() && Manager()->Macros().size() == 2; }));
    EXPECT_EQ(RowText(1, L"labelMacroName"), L"Shared");
    EXPECT_TRUE(Manager()->Macros()[1].macro.SameSteps(Manager()->Macros()[0].macro));
    EXPECT_EQ(Manager()->Macros()[1].macro.nTriggerKey, 1);
    EXPECT_EQ(Manager()->Macros()[1].macro.nTriggerMode, 2);
    EXPECT_EQ(ServerList().macroList.size(), 2u);

    const std::string configCode = ShareConfiguration();
    ASSERT_FALSE(configCode.empty());
    Expect({stAnswer::Kind::Edit, platform::win32::Utf8ToWide(configCode), L"btnConfirm"});
    Expect({stAnswer::Kind::Toast, L"", L"", Text(L"import_not_macro_text")});
    Click(L"btn_macro_import");
    ASSERT_TRUE(Pump([&] { return m_answers.empty(); }));
    m_host.PumpUntilIdle();
    EXPECT_EQ(Manager()->Macros().size(), 2u);
    EXPECT_EQ(ServerList().macroList.size(), 2u);
}

TEST_P(MacroPage, FifteenMacrosFillTheListAndAnImportThatCompletesOnAFullListIsRefused) {
    for (int i = 0; i < kMaxStoredMacros - 1; ++i)
        StoreOnServer({"M" + std::to_string(i)});
    ASSERT_TRUE(ReloadUntilRows(size_t(kMaxStoredMacros - 1)));
    Expect({stAnswer::Kind::Text, L"", L"btnCancel"});
    ChooseFromMenu(L"menu_share_macro", RowTag(0));
    ASSERT_TRUE(Pump([&] { return m_answers.empty(); }));
    const std::wstring code = m_shownText;
    ASSERT_FALSE(code.empty());

    // The import is asked for with room left; a macro added meanwhile fills the list before it completes.
    Expect({stAnswer::Kind::Edit, code, L"btnConfirm"});
    Expect({stAnswer::Kind::Toast, L"", L"", Text(L"list_full_text")});
    m_window->m_PaintManager.SendNotify(Control(L"btn_macro_import"), L"click");
    const stMacroProfile late(L"Late");
    ASSERT_TRUE(Manager()->AddMacroToServer(&late));
    ASSERT_TRUE(Pump([&] {
        return m_answers.empty() && ListShown() && Manager()->Macros().size() == size_t(kMaxStoredMacros);
    }));
    EXPECT_EQ(ServerList().macroList.size(), size_t(kMaxStoredMacros));
    DuiLib::CControlUI* add = Control(L"btn_add_macro");
    EXPECT_EQ(std::wstring(add->GetText().GetData()), L"list_full_text");

    // On a full list the add is disabled and the import asks for no code.
    EXPECT_FALSE(add->IsEnabled());
    Expect({stAnswer::Kind::Notify, L"", L"btnConfirm"});
    Click(L"btn_macro_import");
    EXPECT_EQ(ServerList().macroList.size(), size_t(kMaxStoredMacros));
    Render("macro_list_full");
}

TEST_P(MacroPage, CompletionsOfOtherMissionsLeaveTheMacrosAlone) {
    StoreOnServer({"Kept"});
    ASSERT_TRUE(ReloadUntilRows(1));
    // A list answer to no request of the manager's, and a share answer of the configuration
    // manager's mission: neither changes the list nor opens a dialog.
    stMacroListInfo stale;
    stale.macroList.resize(2);
    CMacroUIMgr::OnNoticeCompleteGetMacroList("not-the-mission-asked", 0, stale, Manager());
    stShareConfigResult foreign;
    foreign.shareCode = "ABCDEF";
    CMacroUIMgr::OnNoticeCompleteShareConfig("the-configuration-managers-share", 0, foreign, Manager());
    CMacroUIMgr::OnNoticeCompleteImportShareConfig("the-configuration-managers-import", 0, {}, Manager());
    // The configuration manager's own share message carries no record of the macro manager's.
    PostMessageW(m_hWnd, WM_NoticeCompleteShareConfig, 0, 0);
    m_host.PumpUntilIdle();
    EXPECT_EQ(m_dialogs, 0);
    ASSERT_EQ(Manager()->Macros().size(), 1u);
    EXPECT_EQ(RowText(0, L"labelMacroName"), L"Kept");
    // The current request's own answer still arrives.
    StoreOnServer({"Fresh"});
    ASSERT_TRUE(ReloadUntilRows(2));
    EXPECT_EQ(RowText(1, L"labelMacroName"), L"Fresh");
}

TEST_P(MacroPage, TheControllersRemovalEmptiesThePage) {
    StoreOnServer({"Gone"});
    ASSERT_TRUE(ReloadUntilRows(1));
    CUIPathMgr& path = Manager()->GetUIPathMgr();
    path.go_path(L"macro_tab_switch", 0);
    ASSERT_EQ(path.cur_path().layout, Control(L"macro_tab_switch"));
    m_sim->Unplug();
    ASSERT_TRUE(Pump([&] { return Manager()->Macros().empty(); }));
    EXPECT_EQ(Manager()->MacroCount(), 0);
    // Back at the root: the window's main tabs.
    EXPECT_EQ(path.cur_path().layout, Control(L"tabLayoutMain"));
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(Control(L"tab_macro_vlayout"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 1); // the add item only
}

TEST_P(MacroPage, DeletingEveryStoredMacroAsksFirstAndEmptiesTheList) {
    // An empty list asks nothing.
    Click(L"btn_restore_macro");
    for (int i = 0; i < kMaxStoredMacros; ++i)
        StoreOnServer({"R" + std::to_string(i)});
    ASSERT_TRUE(ReloadUntilRows(size_t(kMaxStoredMacros)));
    Expect({stAnswer::Kind::MsgWnd, L"", L"btnCancel"});
    Click(L"btn_restore_macro");
    EXPECT_EQ(Manager()->Macros().size(), size_t(kMaxStoredMacros));
    Expect({stAnswer::Kind::MsgWnd, L"", L"btnConfirm"});
    Click(L"btn_restore_macro");
    ASSERT_TRUE(Pump([&] { return ServerList().macroList.empty(); }));
    ASSERT_TRUE(Pump([&] { return ListShown() && Manager()->Macros().empty(); }));
    // The list has room again.
    EXPECT_EQ(Manager()->MacroCount(), 0);
    EXPECT_TRUE(Control(L"btn_add_macro")->IsEnabled());
    EXPECT_EQ(std::wstring(Control(L"btn_add_macro")->GetText().GetData()), L"add_macro_text");
}

TEST_P(MacroPage, AMacroPutInUseTakesItsKeysSlotAndEachKeyTakesOneMacro) {
    StoreOnServer({"First", 24, 0, 100, 1});
    StoreOnServer({"Second", 24});
    StoreOnServer({"Third", 25, 0, 100, 0, {22, 23}});
    ASSERT_TRUE(ReloadUntilRows(3));
    auto option = [&](size_t row) {
        return dynamic_cast<DuiLib::COptionUI*>(RowControl(row, L"option_macro_selected"));
    };
    auto colour = [&](size_t row) {
        return dynamic_cast<DuiLib::CLabelUI*>(RowControl(row, L"labelMacroName"))->GetTextColor();
    };
    auto inUseOnServer = [&](const char* name) {
        for (const stMacroInfo& listed : ServerList().macroList)
            if (listed.macroName == name) return listed.inUse;
        return -1;
    };
    EXPECT_EQ(colour(0), option(0)->GetSelectedTextColor());
    EXPECT_EQ(colour(1), option(1)->GetDisabledTextColor());

    // A second macro on M2 is refused with a notice that names the key; nothing else changes.
    const size_t commands = m_sim->ReceivedCommands().size();
    Expect({stAnswer::Kind::Notify, L"", L"btnConfirm", L"M2"});
    option(1)->Selected(true, true);
    m_host.PumpUntilIdle();
    EXPECT_FALSE(option(1)->IsSelected());
    EXPECT_TRUE(option(0)->IsSelected());
    EXPECT_EQ(m_sim->ReceivedCommands().size(), commands);

    // The macro on M3 goes into the controller's third slot, is kept there and is in use on the service.
    const simcontroller::Bytes emptySlot = m_sim->MacroSlot(2);
    option(2)->Selected(true, true);
    ASSERT_TRUE(Pump([&] { return m_sim->MacroSlot(2) != emptySlot; }));
    ASSERT_TRUE(Pump([&] { return SavesAfterLastMacroWrite() == 1; })) << "the write is saved";
    ASSERT_TRUE(Pump([&] { return inUseOnServer("Third") == 1; }));
    // The change reloads the list, which shows the service's state.
    ASSERT_TRUE(
        Pump([&] { return ListShown() && Manager()->Macros().size() == 3 && option(2)->IsSelected(); }));
    EXPECT_EQ(colour(2), option(2)->GetSelectedTextColor());
    // Out of use again: the key's slot is rewritten with steps that press no key, saved, and the
    // service says so.
    option(2)->Selected(false, true);
    ASSERT_TRUE(Pump([&] { return MacroWrites(2) == 2 && PressesNoKey(m_sim->MacroSlot(2)); }))
        << "the slot is emptied";
    ASSERT_TRUE(Pump([&] { return SavesAfterLastMacroWrite() == 1; })) << "the emptied slot is saved";
    ASSERT_TRUE(Pump([&] { return inUseOnServer("Third") == 0; }));
    ASSERT_TRUE(
        Pump([&] { return ListShown() && Manager()->Macros().size() == 3 && !option(2)->IsSelected(); }));
    EXPECT_EQ(colour(2), option(2)->GetDisabledTextColor());
}

} // namespace

namespace {

using namespace macro_test;

// One stored macro on each of M1 to M4, listed for the plugged controller.
class MacroKeyNotes : public MacroPage {
protected:
    // Each row whose key the controller lacks says so, naming the key; the others say nothing.
    void ExpectNotesFrom(int keys) {
        ASSERT_EQ(m_device->GetMacroTriggerKeyNum(), keys);
        const char* names[] = {"Jump", "Dash", "Spin", "Roll"};
        for (int key = 0; key < 4; ++key)
            StoreOnServer({names[key], 23 + key});
        ASSERT_TRUE(ReloadUntilRows(4));
        for (size_t row = 0; row < 4; ++row) {
            const int key = Manager()->Macros()[row].macro.nTriggerKey;
            SCOPED_TRACE(key);
            DuiLib::CControlUI* note = RowControl(row, L"labelMacroKeyMissing");
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->IsVisible(), key >= keys);
            const std::wstring expected =
                key >= keys ? platform::win32::SubstitutePlaceholders(Text(L"macro_key_missing_text"),
                                                                      {CMacroUIMgr::GetTriggerKeyName(key)})
                            : L"";
            EXPECT_EQ(std::wstring(note->GetText().GetData()), expected);
            if (key >= keys) {
                EXPECT_NE(expected.find(L"M" + std::to_wstring(key + 1)), std::wstring::npos)
                    << platform::win32::WideToUtf8(expected);
            }
        }
        m_host.PumpUntilIdle();
        const std::vector<std::string> cut = fit_test::ControlsCutOff(Manager()->Macros()[2].pElement);
        EXPECT_TRUE(cut.empty()) << cut.front();
    }
};

class MacroKeyNotesOnFourKeys : public MacroKeyNotes {
protected:
    MacroKeyNotesOnFourKeys() {
        m_vendorId = 0x054C;
        m_productId = 0x0DF2;
    }
};

INSTANTIATE_TEST_SUITE_P(ClassicArchives, MacroKeyNotes, ::testing::Values("skin.dll", "skin_Morvessa.dll"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });
INSTANTIATE_TEST_SUITE_P(ClassicArchives, MacroKeyNotesOnFourKeys, ::testing::Values("skin.dll"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

TEST_P(MacroKeyNotes, ATwoKeyControllerSaysSoOnTheRowsOfM3AndM4) {
    ExpectNotesFrom(2);
    Render("macro_rows_two_keys");
}

TEST_P(MacroKeyNotesOnFourKeys, AFourKeyControllerLeavesEveryRowWithoutANote) {
    ExpectNotesFrom(4);
}

} // namespace
