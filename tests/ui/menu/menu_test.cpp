// The main menu of both windows: which items it shows for the settings on disk, where it opens, that
// a second opening replaces the first, and the classic start button.
#include <cstdlib>

#include <skinkit/layouts.h>
#include <skinkit/option.h>

#include "app/MainMenu.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "control_fit.h"
#include "menu_fixture.h"
#include "win32/text.h"

using namespace menu_test;

namespace {

struct PruneCase {
    const char* name;
    const char* skinIni;   // Skin.ini text, null for none
    const char* uiTypeIni; // UIType.ini text, null for none
    bool skinMenuShown;
    std::vector<std::wstring> skinItems; // what stays under "menu_Skin", in order
};

void PrintTo(const PruneCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<std::wstring> kAllSkinItems = {L"menu_Skin_Talvusk", L"menu_Skin_Morvessa",
                                                 L"menu_Skin_Modern_Talvusk", L"menu_Skin_Modern_Morvessa"};

const PruneCase kPruneCases[] = {
    {"NoSettingsHideTheSkinMenuButStillPruneIt", nullptr, nullptr, false, {L"menu_Skin_Modern_Talvusk"}},
    {"ClassicStandardOffersModernStandard",
     "[General]\nSkin=0\n",
     "[General]\nUIType=0\nShowChangeUIType=1\n",
     true,
     {L"menu_Skin_Modern_Talvusk"}},
    {"ClassicPartnerOffersModernPartner",
     "[General]\nSkin=1\n",
     "[General]\nUIType=0\nShowChangeUIType=1\n",
     true,
     {L"menu_Skin_Modern_Morvessa"}},
    {"ModernStandardOffersClassicStandard",
     "[General]\nSkin=0\n",
     "[General]\nUIType=1\nShowChangeUIType=1\n",
     true,
     {L"menu_Skin_Talvusk"}},
    {"ModernPartnerOffersClassicPartner",
     "[General]\nSkin=1\n",
     "[General]\nUIType=1\nShowChangeUIType=1\n",
     true,
     {L"menu_Skin_Morvessa"}},
    {"AnySkinButOneCountsAsStandard",
     "[General]\nSkin=2\n",
     "[General]\nUIType=1\nShowChangeUIType=1\n",
     true,
     {L"menu_Skin_Talvusk"}},
    {"AnUnknownLayoutKeepsAllFour", "[General]\nSkin=1\n", "[General]\nUIType=7\nShowChangeUIType=1\n", true,
     kAllSkinItems},
    {"ZeroHidesTheSkinMenu",
     "[General]\nSkin=1\n",
     "[General]\nUIType=1\nShowChangeUIType=0\n",
     false,
     {L"menu_Skin_Morvessa"}},
};

class MenuPruning : public MainWindowFixture, public ::testing::WithParamInterface<PruneCase> {};

TEST_P(MenuPruning, ShowsTheOtherLayoutOfTheRunningEditionOnly) {
    const PruneCase& c = GetParam();
    Open<CMainWnd>("skin.dll");
    // Read when the menu opens, not when the window was made.
    if (c.skinIni) WriteFile("Skin.ini", c.skinIni);
    if (c.uiTypeIni) WriteFile("UIType.ini", c.uiTypeIni);
    DuiLib::CMenuWnd* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    DuiLib::CMenuUI* root = menu->GetMenuRoot();
    std::vector<std::wstring> shown = {L"menu_setting", L"menu_upgrade_online"};
    if (c.skinMenuShown) shown.push_back(L"menu_Skin");
    EXPECT_EQ(ItemNames(root, true), shown);
    DuiLib::CMenuElementUI* skinMenu = FindItem(root, L"menu_Skin");
    ASSERT_NE(skinMenu, nullptr);
    EXPECT_EQ(ItemNames(skinMenu, false), c.skinItems);
    for (const std::wstring& name : c.skinItems)
        EXPECT_TRUE(FindItem(skinMenu, name.c_str())->IsEnabled());
    for (int i = 0; i < root->GetCount(); ++i)
        EXPECT_EQ(root->GetItemAt(i)->GetFixedWidth(), 170);
}

INSTANTIATE_TEST_SUITE_P(Settings, MenuPruning, ::testing::ValuesIn(kPruneCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuActions, ItemNamesMapToTheirActionsWithoutRegardToCase) {
    using main_menu::MenuAction;
    const struct {
        const wchar_t* name;
        MenuAction action;
        int skin, uiType;
    } cases[] = {
        {L"menu_setting", MenuAction::Setting, 0, 0},
        {L"MENU_UPGRADE_ONLINE", MenuAction::Update, 0, 0},
        {L"menu_Skin_Talvusk", MenuAction::Skin, 0, 0},
        {L"menu_skin_morvessa", MenuAction::Skin, 1, 0},
        {L"menu_Skin_Modern_Talvusk", MenuAction::Skin, 0, 1},
        {L"menu_Skin_Modern_Morvessa", MenuAction::Skin, 1, 1},
        {L"menu_Test", MenuAction::Test, 0, 0},
        {L"menu_Skin", MenuAction::None, 0, 0},
        {L"menu_config_copy", MenuAction::None, 0, 0},
        {nullptr, MenuAction::None, 0, 0},
    };
    for (const auto& c : cases) {
        const main_menu::stMenuChoice choice = main_menu::FindMenuAction(c.name);
        const std::string name = c.name ? platform::win32::WideToUtf8(c.name) : "null";
        EXPECT_EQ(choice.action, c.action) << name;
        if (c.action != MenuAction::Skin) continue;
        EXPECT_EQ(choice.nSkin, c.skin) << name;
        EXPECT_EQ(choice.nUIType, c.uiType) << name;
    }
}

class MainMenu : public MainWindowFixture {};

TEST_F(MainMenu, TheModernMenuOpensUnderItsButton) {
    Open<CMainWndModern>("skin_Modern.dll");
    DuiLib::CMenuWnd* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetParent(menu->GetHWND()), hwnd);
    RECT frame{}, opened{};
    GetWindowRect(hwnd, &frame);
    GetWindowRect(menu->GetHWND(), &opened);
    const RECT button = Find(hwnd, L"menubtn")->GetPos();
    EXPECT_EQ(opened.left, frame.left + button.left);
    EXPECT_EQ(opened.top, frame.top + button.bottom);
    // Items of 170 with the menu's border inset on both sides.
    const RECT inset = menu->GetMenuRoot()->GetInset();
    EXPECT_EQ(opened.right - opened.left, 170 + inset.left + inset.right);
}

TEST_F(MainMenu, TheAppearanceSubmenuLooksLikeTheMenuAndShowsItsItemsWhole) {
    const struct {
        const char* archive;
        bool modern;
        int language;
    } cases[] = {{"skin.dll", false, 1}, {"skin_Modern_Dark.dll", true, 4}};
    for (const auto& c : cases) {
        WriteFile("UIType.ini", std::string("[General]\nUIType=") + (c.modern ? "1" : "0") + "\nShowChangeUIType=1\n");
        if (c.modern)
            Open<CMainWndModern>(c.archive, c.language);
        else
            Open<CMainWnd>(c.archive, c.language);
        DuiLib::CMenuWnd* menu = OpenMenu();
        ASSERT_NE(menu, nullptr) << c.archive;
        DuiLib::CMenuElementUI* skin = FindItem(menu->GetMenuRoot(), L"menu_Skin");
        ASSERT_TRUE(skin && skin->IsVisible()) << c.archive;
        auto* offered = dynamic_cast<DuiLib::CMenuElementUI*>(skin->GetItemAt(0));
        ASSERT_NE(offered, nullptr);
        menu->SetHot(skin, true);
        host.PumpUntilIdle();
        DuiLib::CMenuWnd* sub = offered->GetMenuWnd();
        ASSERT_TRUE(sub && sub != menu) << c.archive;
        DuiLib::CMenuUI* root = menu->GetMenuRoot();
        DuiLib::CMenuUI* subRoot = sub->GetMenuRoot();
        EXPECT_EQ(subRoot->GetBkColor(), root->GetBkColor()) << c.archive;
        EXPECT_NE(subRoot->GetBkColor(), 0u) << c.archive;
        EXPECT_EQ(subRoot->GetBorderColor(), root->GetBorderColor()) << c.archive;
        EXPECT_EQ(subRoot->GetManager()->GetFont(0)->iSize, root->GetManager()->GetFont(0)->iSize);
        RECT parent{}, shown{};
        GetWindowRect(menu->GetHWND(), &parent);
        GetWindowRect(sub->GetHWND(), &shown);
        EXPECT_GE(shown.left, parent.right - 1) << c.archive << ": over its parent";
        EXPECT_EQ(fit_test::ControlsCutOff(subRoot), std::vector<std::string>{}) << c.archive;
        if (const char* dir = std::getenv("KORVANE_RENDER_DIR")) {
            const std::string stem = std::string(dir) + "/menu_appearance_" + c.archive;
            host.WritePng(menu->GetHWND(), stem + "_menu.png");
            host.WritePng(sub->GetHWND(), stem + "_submenu.png");
        }
        mainwnd_test::DestroyAndDrain(hwnd);
        hwnd = nullptr;
    }
}

TEST_F(MainMenu, OpeningAgainReplacesTheFirstMenu) {
    Open<CMainWnd>("skin.dll");
    DuiLib::CMenuWnd* first = OpenMenu();
    ASSERT_NE(first, nullptr);
    const HWND firstWindow = first->GetHWND();
    DuiLib::CMenuWnd* second = OpenMenu();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(IsWindow(firstWindow));
    EXPECT_NE(second->GetHWND(), firstWindow);
}

TEST_F(MainMenu, AChoiceNoMenuKnowsIsDroppedAndItsRecordFreed) {
    // A name of another menu reaches the window, which frees the record once (ASan checks both).
    for (bool modern : {false, true}) {
        if (modern)
            Open<CMainWndModern>("skin_Modern.dll");
        else
            Open<CMainWnd>("skin.dll");
        auto* record = new DuiLib::MenuCmdRecord{L"menu_config_copy", L"", L"Copy"};
        PostMessageW(hwnd, WM_MENUCLICK, reinterpret_cast<WPARAM>(record), 0);
        host.PumpUntilIdle();
        EXPECT_EQ(modalCount, 0);
        EXPECT_TRUE(restarts.empty());
        mainwnd_test::DestroyAndDrain(hwnd);
        hwnd = nullptr;
    }
}

TEST_F(MainMenu, TheStartButtonOpensTheFirstVisibleFunctionPage) {
    const struct {
        std::vector<const wchar_t*> hidden;
        const wchar_t* selected; // null: none
        int page;                // -1: the page stays
    } cases[] = {
        {{}, L"opt_light", 2},
        {{L"opt_light"}, L"opt_setting", 3},
        {{L"opt_light", L"opt_setting", L"opt_macro"}, L"opt_debug", 9},
        {{L"opt_light", L"opt_setting", L"opt_macro", L"opt_debug"}, L"opt_upgrade", 6},
        {{L"opt_light", L"opt_setting", L"opt_macro", L"opt_debug", L"opt_upgrade"}, nullptr, -1},
    };
    // Opening the firmware page shows the upgrade notes, which the user closes.
    WhenModal([](HWND dialog) { DestroyWindow(dialog); });
    for (const auto& c : cases) {
        Open<CMainWnd>("skin.dll");
        // The left bar opens with the connect button; the options in it are what the click tests.
        Find(hwnd, L"left_bar")->SetVisible(true);
        for (const wchar_t* name : c.hidden)
            Find(hwnd, name)->SetVisible(false);
        auto* tab = dynamic_cast<DuiLib::CTabLayoutUI*>(Find(hwnd, L"tabLayoutMain"));
        ASSERT_NE(tab, nullptr);
        const int before = tab->GetCurSel();
        ASSERT_TRUE(Click(hwnd, L"btn_start_setting"));
        EXPECT_EQ(tab->GetCurSel(), c.page < 0 ? before : c.page) << c.hidden.size();
        if (c.selected) {
            auto* option = dynamic_cast<DuiLib::COptionUI*>(Find(hwnd, c.selected));
            EXPECT_TRUE(option && option->IsSelected()) << c.hidden.size();
        }
        EXPECT_TRUE(Find(hwnd, L"bottom_bar")->IsVisible()) << c.hidden.size();
        mainwnd_test::DestroyAndDrain(hwnd);
        hwnd = nullptr;
    }
}

} // namespace

namespace {

TEST_F(MainMenu, TheUpdateItemOpensTheUpdateDialogOverTheWindow) {
    for (bool modern : {false, true}) {
        if (modern)
            Open<CMainWndModern>("skin_Modern.dll");
        else
            Open<CMainWnd>("skin.dll");
        std::wstring opened;
        HWND owner = nullptr;
        WhenModal([&](HWND dialog) {
            wchar_t name[64] = {};
            GetClassNameW(dialog, name, 64);
            opened = name;
            owner = GetParent(dialog);
            host.RequestClose(dialog);
        });
        ASSERT_TRUE(Choose(L"menu_upgrade_online"));
        EXPECT_EQ(opened, L"UpdateDlg_Wnd") << modern;
        EXPECT_EQ(owner, hwnd) << modern;
        host.SetModalLoopHook(nullptr);
        mainwnd_test::DestroyAndDrain(hwnd);
        hwnd = nullptr;
    }
}

} // namespace
