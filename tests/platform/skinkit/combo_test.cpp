// Combo boxes: selection with its clamping and synchronous "itemselect", the drop-down that Activate
// opens and the keys and clicks that choose in it.
#include <gtest/gtest.h>

#include "canvas.h"
#include "kit_window.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {

const wchar_t kLayout[] = LR"(
<Window size="240,200">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <Combo name="combo" height="30" itemtextcolor="#FF000000">
      <ListLabelElement name="one" text="One" height="20"/>
      <ListLabelElement name="two" text="Two" height="20"/>
      <ListLabelElement name="three" text="Three" height="20"/>
    </Combo>
    <Combo name="empty" height="30"/>
    <Control/>
  </VerticalLayout>
</Window>)";

class ComboTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        hwnd = window.Make();
        ASSERT_NE(hwnd, nullptr);
        combo = dynamic_cast<CComboUI*>(window.Find(L"combo"));
        ASSERT_NE(combo, nullptr);
        window.onNotify = [this](TNotifyUI& msg) {
            if (msg.sType == L"itemselect")
                selections.push_back({static_cast<int>(msg.wParam), static_cast<int>(msg.lParam)});
        };
        Pump();
        log->clear();
    }
    void Pump() { ASSERT_TRUE(host.PumpUntilIdle()); }
    HWND DropDown() const { return FindWindowW(L"ComboWnd", nullptr); }
    void Keys(const std::vector<SDL_Scancode>& keys) {
        for (SDL_Scancode key : keys) {
            if (key == SDL_SCANCODE_LSHIFT) { // Shift+Tab
                host.KeyDown(SDL_SCANCODE_LSHIFT);
                host.KeyPress(SDL_SCANCODE_TAB);
                host.KeyUp(SDL_SCANCODE_LSHIFT);
            } else {
                host.KeyPress(key);
            }
            Pump();
        }
    }

    skintest::Log log = skintest::NewLog();
    TestWindow window{kLayout, log};
    HWND hwnd = nullptr;
    CComboUI* combo = nullptr;
    std::vector<std::pair<int, int>> selections; // (new, previous) of each "itemselect"
};

TEST_F(ComboTest, RowsHangFromAnInnerListWhoseParentIsTheCombo) {
    ASSERT_EQ(combo->GetCount(), 3);
    for (int i = 0; i < combo->GetCount(); ++i) {
        CControlUI* item = combo->GetItemAt(i);
        ASSERT_NE(item->GetParent(), nullptr);
        EXPECT_EQ(item->GetParent()->GetParent(), combo);
        EXPECT_EQ(window.Find(item->GetName()), item);
    }
    EXPECT_STREQ(combo->GetClass(), L"ComboUI");
    EXPECT_EQ(combo->GetInterface(L"combo"), combo);
}

TEST_F(ComboTest, TheSelectedRowShowsInPlaceAndTheDropDownShowsEveryRow) {
    skintest::TextRecorder recorder;
    combo->SelectItem(1);
    Pump();
    ASSERT_EQ(recorder.TextsIn(combo->GetPos()), std::vector<std::wstring>{L"Two"});
    EXPECT_EQ(recorder.records.back().dwColor, 0xFF000000u); // the combo's "itemtextcolor"
    recorder.records.clear();
    ASSERT_TRUE(combo->Activate());
    Pump();
    std::vector<std::wstring> drawn;
    for (const auto& record : recorder.records)
        if (record.rc.top >= 0 && record.rc.bottom <= 60 && record.sText != L"Two") drawn.push_back(record.sText.str());
    EXPECT_EQ(drawn, (std::vector<std::wstring>{L"One", L"Three"}));
}

TEST_F(ComboTest, SelectItemClampsAndNotifiesAtOnceOnlyOnAChange) {
    const struct {
        const wchar_t* combo;
        int request;
        int selected;
        std::vector<std::pair<int, int>> notified; // during this call
    } cases[] = {
        {L"combo", 1, 1, {{1, -1}}},
        {L"combo", 1, 1, {}},         // no change, no notification
        {L"combo", 7, 2, {{2, 1}}},   // clamped to the last row
        {L"combo", 3, 2, {}},         // clamped onto the selected row: no change
        {L"combo", -4, -1, {{-1, 2}}}, // below 0: none
        {L"combo", -1, -1, {}},
        {L"empty", 1, -1, {}},        // nothing to select
    };
    for (const auto& c : cases) {
        auto* target = dynamic_cast<CComboUI*>(window.Find(c.combo));
        selections.clear();
        target->SelectItem(c.request);
        // Checked before any message runs: the notification came inside the call.
        EXPECT_EQ(selections, c.notified) << c.combo << " " << c.request;
        EXPECT_EQ(target->GetCurSel(), c.selected) << c.combo << " " << c.request;
    }
}

TEST_F(ComboTest, ActivateOpensTheDropDownPushedAndClosingClearsIt) {
    std::vector<std::pair<std::wstring, bool>> seen; // type, pushed at that time
    window.onNotify = [&](TNotifyUI& msg) {
        if (msg.sType == L"predropdown" || msg.sType == L"dropdown")
            seen.push_back({msg.sType.str(), (combo->GetState() & UISTATE_PUSHED) != 0});
    };
    EXPECT_EQ(DropDown(), nullptr);
    CControlUI* row = combo->GetItemAt(0);
    EXPECT_FALSE(row->IsVisible()); // rows of a closed combo are out of the focus order
    ASSERT_TRUE(combo->Activate());
    EXPECT_TRUE(row->IsVisible());
    const std::vector<std::pair<std::wstring, bool>> expected{{L"predropdown", false}, {L"dropdown", true}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(combo->GetState() & UISTATE_PUSHED);
    const HWND drop = DropDown();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(GetParent(drop), hwnd);
    EXPECT_EQ(GetForegroundWindow(), drop);
    EXPECT_TRUE(GetWindowLongW(drop, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT rc{};
    GetWindowRect(drop, &rc);
    EXPECT_EQ(rc.bottom - rc.top, 60); // three rows of 20 under the combo
    EXPECT_EQ(rc.right - rc.left, combo->GetWidth());

    ASSERT_TRUE(combo->Activate()); // already open: nothing more
    EXPECT_EQ(seen.size(), 2u);
    Keys({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(DropDown(), nullptr);
    EXPECT_FALSE(combo->GetState() & UISTATE_PUSHED);
    EXPECT_TRUE(selections.empty());
    EXPECT_EQ(GetForegroundWindow(), hwnd);

    combo->SetEnabled(false);
    EXPECT_FALSE(combo->Activate());
    EXPECT_EQ(DropDown(), nullptr);
}

TEST_F(ComboTest, KeysInTheDropDownMoveTheHighlightAndEnterSelects) {
    const SDL_Scancode kShiftTab = SDL_SCANCODE_LSHIFT;
    const struct {
        std::vector<SDL_Scancode> keys;
        std::vector<std::pair<int, int>> notified;
    } cases[] = {
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN}, {{1, 0}}},
        {{SDL_SCANCODE_TAB, SDL_SCANCODE_TAB, SDL_SCANCODE_RETURN}, {{2, 0}}},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, kShiftTab, SDL_SCANCODE_RETURN}, {{1, 0}}},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_RETURN}, {}}, // stays on the selected row: no change
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_ESCAPE}, {}},
    };
    for (const auto& c : cases) {
        combo->SelectItem(0);
        selections.clear();
        ASSERT_TRUE(combo->Activate());
        Pump();
        Keys(c.keys);
        EXPECT_EQ(selections, c.notified) << c.keys.size();
        EXPECT_EQ(DropDown(), nullptr);
        EXPECT_FALSE(combo->GetState() & UISTATE_PUSHED);
    }
}

TEST_F(ComboTest, AClickOnARowSelectsItAndClosesAClickOnTheComboOpens) {
    host.Click(hwnd, window.CentreOf(L"combo"));
    Pump();
    const HWND drop = DropDown();
    ASSERT_NE(drop, nullptr);
    host.MoveMouse(drop, POINT{10, 50});
    host.Click(drop, POINT{10, 50}); // the third row
    Pump();
    EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{2, -1}}));
    EXPECT_EQ(DropDown(), nullptr);

    ASSERT_TRUE(combo->Activate()); // another window coming forward closes it too
    Pump();
    SetForegroundWindow(hwnd);
    Pump();
    EXPECT_EQ(DropDown(), nullptr);
    EXPECT_FALSE(combo->GetState() & UISTATE_PUSHED);
}

TEST_F(ComboTest, RemovingTheComboWhileOpenClosesItsDropDown) {
    ASSERT_TRUE(combo->Activate());
    Pump();
    ASSERT_NE(DropDown(), nullptr);
    dynamic_cast<CContainerUI*>(window.Find(L"root"))->Remove(combo);
    Pump();
    EXPECT_EQ(DropDown(), nullptr);
}

} // namespace

namespace {

const wchar_t kListLayout[] = LR"(
<Window size="200,160">
  <VerticalLayout name="root">
    <List name="list" height="100" vscrollbar="true" itemtextcolor="#FF101010" itemselectedtextcolor="#FFFF0000">
      <ListContainerElement name="row0" height="40"/>
      <ListContainerElement name="row1" height="40"/>
      <ListContainerElement name="row2" height="40"/>
    </List>
    <Control/>
  </VerticalLayout>
</Window>)";

class ListTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        hwnd = window.Make();
        ASSERT_NE(hwnd, nullptr);
        list = dynamic_cast<CListUI*>(window.Find(L"list"));
        ASSERT_NE(list, nullptr);
        window.onNotify = [this](TNotifyUI& msg) {
            if (msg.sType == L"scroll") ++scrolls;
        };
        Pump();
    }
    void Pump() { ASSERT_TRUE(host.PumpUntilIdle()); }
    CControlUI* Row(int height) {
        auto* row = new CListContainerElementUI();
        row->SetFixedHeight(height);
        return row;
    }

    skintest::Log log = skintest::NewLog();
    TestWindow window{kListLayout, log};
    HWND hwnd = nullptr;
    CListUI* list = nullptr;
    int scrolls = 0;
};

TEST_F(ListTest, RowsMoveWithTheScrollPositionWhichIsClampedAndReportedOnRequest) {
    EXPECT_EQ(list->GetScrollRange().cy, 20);
    const struct {
        int request;
        bool msg;
        int pos;
        int scrolls; // "scroll" notifications, all so far
    } steps[] = {{15, true, 15, 1}, {15, true, 15, 1}, {500, false, 20, 1}, {-3, true, 0, 2}, {20, true, 20, 3}};
    for (const auto& step : steps) {
        list->SetScrollPos(SIZE{0, step.request}, step.msg);
        // Rows are at their scrolled place right after the call.
        EXPECT_EQ(list->GetScrollPos().cy, step.pos) << step.request;
        EXPECT_EQ(list->GetItemAt(0)->GetPos().top, list->GetPos().top - step.pos) << step.request;
        EXPECT_EQ(scrolls, step.scrolls) << step.request;
    }
    list->ScrollToTop();
    host.Wheel(hwnd, window.CentreOf(L"row1"), -1); // a row hands the wheel to its list
    Pump();
    EXPECT_EQ(list->GetScrollPos().cy, 20);
}

TEST_F(ListTest, ScrollToEndRightAfterAnInsertionIncludesTheNewRows) {
    ASSERT_TRUE(list->AddAt(Row(40), 3));
    ASSERT_TRUE(list->Add(Row(40)));
    list->ScrollToEnd(); // the new rows are not laid out yet
    Pump();
    EXPECT_EQ(list->GetScrollRange().cy, 100);
    EXPECT_EQ(list->GetScrollPos().cy, 100);
    EXPECT_EQ(list->GetItemAt(4)->GetPos().bottom, list->GetPos().bottom);
    // The bar takes its width from the rows; a press on its upper arrow moves back one line.
    CScrollBarUI* bar = list->GetVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(list->GetItemAt(0)->GetPos().right, bar->GetPos().left);
    host.Click(hwnd, POINT{bar->GetPos().left + 2, bar->GetPos().top + 2});
    Pump();
    EXPECT_EQ(list->GetScrollPos().cy, 100 - bar->GetLineSize());
}

} // namespace
