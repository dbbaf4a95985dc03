// Menus: placement with alignment, fitting to the items, choosing with the pointer and the keys, the
// posted record and who frees it, the root object outliving its window, the observer's receivers.
#include <gtest/gtest.h>

#include <memory>

#include "kit_window.h"
#include "win32/misc.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {

const wchar_t kMain[] = LR"(<Window size="400,300"><VerticalLayout name="root"/></Window>)";

const wchar_t kMenu[] = LR"(
<Window>
  <Menu name="menu" itemtextcolor="#FF000000">
    <MenuElement name="menu_setting" text="Settings" userdata="u1" height="30" width="120"/>
    <MenuElement name="menu_upgrade" text="Upgrade" userdata="u2" height="30" width="150"/>
    <MenuElement name="menu_Skin" text="Skin" height="30" width="120">
      <MenuElement name="skin_a" text="A" height="25" width="100"/>
      <MenuElement name="skin_b" text="B" height="25" width="100"/>
      <MenuElement name="skin_c" text="C" height="25" width="100"/>
      <MenuElement name="skin_d" text="D" height="25" width="100"/>
    </MenuElement>
    <MenuElement name="menu_Test" text="Test" height="30" width="120"/>
  </Menu>
</Window>)";

// A menu with a look of its own: its submenus must show the same.
const wchar_t kStyledMenu[] = LR"(
<Window defaultfontcolor="#FFEEEEEE">
  <Font id="0" name="Sans" size="15" default="true"/>
  <Menu name="menu" bkcolor="#FF202428" bordercolor="#FF3A4048" bordersize="1" inset="1,4,1,4"
        itemtextcolor="#FFEEEEEE" itemfont="0">
    <MenuElement name="menu_Skin" text="Appearance" height="30" width="120">
      <MenuElement name="skin_a" text="Light" height="25" width="100"/>
      <MenuElement name="skin_b" text="Dark" height="25" width="100"/>
    </MenuElement>
  </Menu>
</Window>)";

class CountingReceiver : public MenuMenuReceiverImplBase {
public:
    void AddObserver(MenuObserverImpl*) override {}
    void RemoveObserver() override {}
    bool Receive(ContextMenuParam param) override {
        if (param.wParam == 1) ++closed;
        return true;
    }
    int closed = 0;
};

struct Chosen {
    std::wstring name, userData, text;
    bool operator==(const Chosen&) const = default;
};

class MenuTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        main = window.Make();
        ASSERT_NE(main, nullptr);
        window.onCustom = [this](UINT msg, WPARAM wParam, LPARAM, BOOL& handled) -> LRESULT {
            handled = FALSE;
            if (msg != WM_MENUCLICK) return 0;
            auto* record = reinterpret_cast<MenuCmdRecord*>(wParam);
            chosen.push_back({record->szName.str(), record->szUserData.str(), record->szText.str()});
            CPaintManagerUI::DeleteMenuCmd(record); // once; ASan reports a second free
            handled = TRUE;
            return 0;
        };
        Pump();
    }
    void Pump() { ASSERT_TRUE(host.PumpUntilIdle()); }
    std::unique_ptr<CMenuWnd> Open(POINT at, DWORD alignment = eMenuAlignment_Left | eMenuAlignment_Top,
                                   const wchar_t* xml = kMenu) {
        auto menu = std::make_unique<CMenuWnd>();
        EXPECT_TRUE(menu->Init(nullptr, xml, at, &window.m_PaintManager, nullptr, alignment));
        return menu;
    }
    static RECT RectOf(HWND hwnd) {
        RECT rc{};
        GetWindowRect(hwnd, &rc);
        return rc;
    }
    CMenuElementUI* Item(CMenuWnd& menu, LPCTSTR name) {
        CMenuUI* root = menu.GetMenuRoot();
        for (int i = 0; i < root->GetCount(); ++i) {
            auto* item = dynamic_cast<CMenuElementUI*>(root->GetItemAt(i));
            if (item && item->GetName() == name) return item;
        }
        return nullptr;
    }

    skintest::Log log = skintest::NewLog();
    TestWindow window{kMain, log};
    HWND main = nullptr;
    std::vector<Chosen> chosen;
};

TEST_F(MenuTest, PlacedAtThePointByItsAlignmentAndKeptOnScreen) {
    const struct {
        POINT at;
        DWORD alignment;
        RECT expected;
    } cases[] = {
        {{300, 200}, eMenuAlignment_Left | eMenuAlignment_Top, {300, 200, 450, 320}}, // the value 6
        {{300, 200}, eMenuAlignment_Right | eMenuAlignment_Bottom, {150, 80, 300, 200}},
        {{1900, 1070}, eMenuAlignment_Left | eMenuAlignment_Top, {1770, 960, 1920, 1080}},
    };
    ASSERT_EQ(eMenuAlignment_Left | eMenuAlignment_Top, 6);
    for (const auto& c : cases) {
        auto menu = Open(c.at, c.alignment);
        Pump();
        const HWND hwnd = FindWindowW(L"DuiMenuWnd", nullptr);
        ASSERT_EQ(hwnd, menu->GetHWND());
        EXPECT_EQ(GetParent(hwnd), main);
        EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
        const RECT rc = RectOf(hwnd);
        EXPECT_EQ(rc.left, c.expected.left) << c.at.x;
        EXPECT_EQ(rc.top, c.expected.top) << c.at.x;
        EXPECT_EQ(rc.right, c.expected.right) << c.at.x;
        EXPECT_EQ(rc.bottom, c.expected.bottom) << c.at.x;
    }
    EXPECT_EQ(FindWindowW(L"DuiMenuWnd", nullptr), nullptr); // deleting an open menu closed it
}

TEST_F(MenuTest, HiddenItemsAndFixedWidthsGiveTheFittedSize) {
    for (bool callFit : {true, false}) {
        auto menu = Open(POINT{100, 100});
        CMenuUI* root = menu->GetMenuRoot();
        for (int i = 0; i < root->GetCount(); ++i) root->GetItemAt(i)->SetFixedWidth(170);
        Item(*menu, L"menu_upgrade")->SetVisible(false);
        if (callFit) menu->FitToItems();
        else Pump(); // the menu fits itself before it paints
        const RECT rc = RectOf(menu->GetHWND());
        EXPECT_EQ(rc.right - rc.left, 170) << callFit;
        EXPECT_EQ(rc.bottom - rc.top, 90) << callFit;
        EXPECT_EQ(rc.left, 100);
    }
    // The root's inset is around the items: the last one ends inside the window.
    auto menu = Open(POINT{100, 100});
    CMenuUI* root = menu->GetMenuRoot();
    root->SetInset(RECT{1, 4, 1, 4});
    menu->FitToItems();
    Pump();
    const RECT rc = RectOf(menu->GetHWND());
    EXPECT_EQ(rc.right - rc.left, 152);
    EXPECT_EQ(rc.bottom - rc.top, 128);
    EXPECT_LE(Item(*menu, L"menu_Test")->GetPos().bottom, rc.bottom - rc.top - 4);
}

TEST_F(MenuTest, AChoicePostsItsRecordToTheOwnerAndClosesTheMenuWhileTheObjectLives) {
    const SDL_Scancode kShiftTab = SDL_SCANCODE_LSHIFT;
    const struct {
        const wchar_t* click; // an item to click, or keys
        std::vector<SDL_Scancode> keys;
        Chosen expected;
    } cases[] = {
        {L"menu_upgrade", {}, {L"menu_upgrade", L"u2", L"Upgrade"}},
        {nullptr, {SDL_SCANCODE_TAB, SDL_SCANCODE_TAB, SDL_SCANCODE_RETURN}, {L"menu_upgrade", L"u2", L"Upgrade"}},
        {nullptr, {SDL_SCANCODE_UP, SDL_SCANCODE_RETURN}, {L"menu_Test", L"", L"Test"}},       // wraps to the last
        {nullptr, {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, kShiftTab, SDL_SCANCODE_RETURN}, {L"menu_setting", L"u1", L"Settings"}},
        // Into the submenu, whose second item was removed: Down lands on the third.
        {nullptr, {SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN},
         {L"skin_c", L"", L"C"}},
    };
    for (const auto& c : cases) {
        chosen.clear();
        auto menu = Open(POINT{50, 50});
        CMenuElementUI* skin = Item(*menu, L"menu_Skin");
        ASSERT_TRUE(skin->Remove(skin->GetItemAt(1)));
        Pump();
        const HWND hwnd = menu->GetHWND();
        ASSERT_EQ(GetForegroundWindow(), hwnd);
        if (c.click) {
            const RECT rc = Item(*menu, c.click)->GetPos();
            const POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
            host.MoveMouse(hwnd, pt);
            host.Click(hwnd, pt);
        }
        for (SDL_Scancode key : c.keys) {
            if (key == kShiftTab) {
                host.KeyDown(SDL_SCANCODE_LSHIFT);
                host.KeyPress(SDL_SCANCODE_TAB);
                host.KeyUp(SDL_SCANCODE_LSHIFT);
            } else {
                host.KeyPress(key);
            }
            Pump();
        }
        Pump();
        EXPECT_EQ(chosen, std::vector<Chosen>{c.expected}) << c.keys.size();
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(FindWindowW(L"DuiMenuWnd", nullptr), nullptr);
        // The root object outlives its window; its items are all back in place.
        ASSERT_NE(menu->GetMenuRoot(), nullptr);
        EXPECT_EQ(menu->GetMenuRoot()->GetCount(), 4);
        EXPECT_EQ(skin->GetCount(), 3);
        EXPECT_EQ(skin->GetItemAt(1)->GetName(), L"skin_c");
    }
}

TEST_F(MenuTest, EscapeDeactivationAndCloseEndTheChainWithoutAChoiceAndReceiversHearOnce) {
    CountingReceiver receiver;
    MenuObserverImpl& observer = CMenuWnd::GetGlobalContextMenuObserver();
    observer.AddReceiver(&receiver);
    observer.AddReceiver(&receiver); // kept once
    {
        auto gone = std::make_unique<CountingReceiver>();
        observer.AddReceiver(gone.get()); // removes itself when destroyed
    }
    auto menu = Open(POINT{50, 50});
    Pump();
    host.KeyPress(SDL_SCANCODE_ESCAPE);
    Pump();
    EXPECT_FALSE(IsWindow(menu->GetHWND()));
    EXPECT_EQ(receiver.closed, 1);

    auto again = Open(POINT{50, 50});
    Pump();
    host.KeyPress(SDL_SCANCODE_RIGHT); // nothing highlighted: nothing opens
    SetForegroundWindow(main);         // another window comes forward
    Pump();
    EXPECT_EQ(FindWindowW(L"DuiMenuWnd", nullptr), nullptr);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(receiver.closed, 2);

    // Left closes only the submenu; WM_CLOSE to the submenu (what a window close request sends to
    // the foreground window) closes the whole chain.
    auto third = Open(POINT{50, 50});
    Pump();
    for (SDL_Scancode key : {SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT}) host.KeyPress(key);
    Pump();
    const HWND sub = GetForegroundWindow();
    ASSERT_NE(sub, third->GetHWND());
    host.KeyPress(SDL_SCANCODE_LEFT);
    Pump();
    EXPECT_FALSE(IsWindow(sub));
    EXPECT_TRUE(IsWindow(third->GetHWND()));
    EXPECT_EQ(GetForegroundWindow(), third->GetHWND());
    host.KeyPress(SDL_SCANCODE_RIGHT);
    Pump();
    ASSERT_NE(GetForegroundWindow(), third->GetHWND());
    PostMessageW(GetForegroundWindow(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(FindWindowW(L"DuiMenuWnd", nullptr), nullptr);
    EXPECT_EQ(receiver.closed, 3);
    EXPECT_TRUE(chosen.empty());
    observer.RemoveReceiver(&receiver);
}

TEST_F(MenuTest, HoverOpensTheSubmenuAndAClickThereChoosesItsItem) {
    auto menu = Open(POINT{50, 50});
    Pump();
    const HWND hwnd = menu->GetHWND();
    const RECT rc = Item(*menu, L"menu_Skin")->GetPos();
    host.MoveMouse(hwnd, POINT{rc.left + 5, rc.top + 5});
    Pump();
    // The submenu is the foreground window, owned by the menu, at the item's right edge.
    const HWND sub = GetForegroundWindow();
    ASSERT_NE(sub, hwnd);
    EXPECT_EQ(GetParent(sub), hwnd);
    const RECT menuRect = RectOf(hwnd), subRect = RectOf(sub);
    EXPECT_EQ(subRect.left, menuRect.left + rc.right);
    EXPECT_EQ(subRect.bottom - subRect.top, 100); // four items of 25
    host.MoveMouse(sub, POINT{10, 30});
    host.Click(sub, POINT{10, 30}); // the second item
    Pump();
    EXPECT_EQ(chosen, (std::vector<Chosen>{{L"skin_b", L"", L"B"}}));
    EXPECT_FALSE(IsWindow(sub));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(MenuTest, ASubmenuHasItsParentsLookAndOpensOnTheSideWithRoom) {
    const struct {
        POINT at;
        bool onTheRight;
    } cases[] = {{{50, 50}, true}, {{1850, 50}, false}};
    for (const auto& c : cases) {
        auto menu = Open(c.at, eMenuAlignment_Left | eMenuAlignment_Top, kStyledMenu);
        Pump();
        CMenuElementUI* owner = Item(*menu, L"menu_Skin");
        auto* light = dynamic_cast<CMenuElementUI*>(owner->GetItemAt(0));
        ASSERT_NE(light, nullptr);
        menu->SetHot(owner, true);
        Pump();
        CMenuWnd* sub = light->GetMenuWnd();
        ASSERT_NE(sub, nullptr) << c.at.x;
        ASSERT_NE(sub, menu.get());
        CMenuUI* parentRoot = menu->GetMenuRoot();
        CMenuUI* subRoot = sub->GetMenuRoot();
        EXPECT_EQ(subRoot->GetBkColor(), parentRoot->GetBkColor());
        EXPECT_EQ(subRoot->GetBorderColor(), parentRoot->GetBorderColor());
        EXPECT_EQ(subRoot->GetBorderSize(), parentRoot->GetBorderSize());
        EXPECT_EQ(subRoot->GetInset().top, 4);
        EXPECT_EQ(subRoot->GetCount(), 2);
        const CPaintManagerUI* subPm = subRoot->GetManager();
        ASSERT_NE(subPm, nullptr);
        EXPECT_EQ(subPm->GetDefaultFontColor(), 0xFFEEEEEEu);
        EXPECT_EQ(subPm->GetFont(0)->iSize, 15);
        const RECT parent = RectOf(menu->GetHWND()), shown = RectOf(sub->GetHWND());
        if (c.onTheRight)
            EXPECT_GE(shown.left, parent.right - 1) << "over its parent";
        else
            EXPECT_EQ(shown.right, parent.left) << "over its parent";
        EXPECT_LE(shown.right, GetSystemMetrics(SM_CXSCREEN));
    }
}

} // namespace
