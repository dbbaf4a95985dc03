// The default keys and commands: Escape closes nothing, Enter activates the focused button, Tab and
// Shift+Tab walk the focus order; "closebtn" gives 0; Alt+F4 is the close command; the caption drags
// the window unless the window swallows the press.
#include <gtest/gtest.h>

#include "kit_window.h"

using namespace DuiLib;
using skintest::TestWindow;

namespace {

const wchar_t kLayout[] = LR"(
<Window size="240,200" caption="0,0,0,30">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <HorizontalLayout name="title" height="30"><Label name="caption_text"/><Button name="closebtn" width="30"/></HorizontalLayout>
    <Button name="b1" height="20"/>
    <Button name="b2" height="20" visible="false"/>
    <Button name="b3" height="20" enabled="false"/>
    <VerticalLayout name="hidden_box" height="20" visible="false"><Button name="b4"/></VerticalLayout>
    <Button name="b5" height="20" keyboard="false"/>
    <Label name="not_focusable" height="20"/>
    <Button name="b6" height="20"/>
  </VerticalLayout>
</Window>)";

class KeysCommandsTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        hwnd = window.Make();
        ASSERT_NE(hwnd, nullptr);
        Pump();
        ASSERT_EQ(GetForegroundWindow(), hwnd);
        log->clear();
    }
    void Pump() { ASSERT_TRUE(host.PumpUntilIdle()); }
    bool Logged(const std::wstring& line) const { return std::find(log->begin(), log->end(), line) != log->end(); }
    std::wstring FocusName() {
        CControlUI* focus = window.m_PaintManager.GetFocus();
        return focus ? focus->GetName().str() : L"";
    }

    skintest::Log log = skintest::NewLog();
    TestWindow window{kLayout, log};
    HWND hwnd = nullptr;
};

TEST_F(KeysCommandsTest, EscapeClosesNothingAndEnterActivatesTheFocusedButton) {
    window.m_PaintManager.SetFocus(window.Find(L"b1"));
    host.KeyPress(SDL_SCANCODE_ESCAPE);
    Pump();
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_FALSE(Logged(L"OnClose:0"));
    EXPECT_FALSE(Logged(L"click:b1"));
    host.KeyPress(SDL_SCANCODE_RETURN);
    Pump();
    EXPECT_TRUE(Logged(L"click:b1"));
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(KeysCommandsTest, SynthesisedKeysTakeTheSamePathAsTypedOnes) {
    host.SyntheticKey(VK_TAB, false);
    host.SyntheticKey(VK_TAB, true);
    host.SyntheticKey(VK_TAB, false);
    host.SyntheticKey(VK_TAB, true);
    Pump();
    EXPECT_EQ(FocusName(), L"b1");
    host.SyntheticKey(VK_RETURN, false);
    host.SyntheticKey(VK_RETURN, true);
    Pump();
    EXPECT_TRUE(Logged(L"click:b1"));
}

TEST_F(KeysCommandsTest, AWindowThatAnswersEnterItselfKeepsItFromTheFocusedControl) {
    std::vector<WPARAM> answered;
    window.onDefaultKey = [&](WPARAM key) {
        answered.push_back(key);
        return key == VK_RETURN;
    };
    window.m_PaintManager.SetFocus(window.Find(L"b1"));
    host.KeyPress(SDL_SCANCODE_RETURN);
    host.KeyPress(SDL_SCANCODE_SPACE);
    host.KeyPress(SDL_SCANCODE_ESCAPE);
    Pump();
    EXPECT_EQ(answered, (std::vector<WPARAM>{VK_RETURN, VK_ESCAPE}));
    // Enter was consumed; Space still activates the button.
    EXPECT_EQ(std::count(log->begin(), log->end(), L"click:b1"), 1);
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(KeysCommandsTest, CaptionButtonsSendTheirCommandsAndFollowTheMaximisedState) {
    const std::wstring layout = LR"(
<Window size="200,100">
  <HorizontalLayout name="root">
    <Button name="minbtn"/><Button name="maxbtn"/><Button name="restorebtn" visible="false"/>
  </HorizontalLayout>
</Window>)";
    TestWindow framed{layout, log, L"SkinTestFramedWnd"};
    const HWND framedHwnd = framed.Make(nullptr, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
    ASSERT_NE(framedHwnd, nullptr);
    EXPECT_EQ(GetWindowLongW(framedHwnd, GWL_STYLE) & WS_CAPTION, 0); // the skin draws its own caption
    EXPECT_NE(GetWindowLongW(framedHwnd, GWL_STYLE) & WS_SYSMENU, 0);
    Pump();
    const struct {
        const wchar_t* button;
        bool zoomed, iconic, maxShown, restoreShown;
    } steps[] = {
        {L"maxbtn", true, false, false, true},
        {L"restorebtn", false, false, true, false},
        {L"minbtn", false, true, true, false},
    };
    for (const auto& step : steps) {
        CControlUI* button = framed.Find(step.button);
        framed.m_PaintManager.SendNotify(button, L"click");
        Pump();
        EXPECT_EQ(IsZoomed(framedHwnd) != FALSE, step.zoomed) << step.button;
        EXPECT_EQ(IsIconic(framedHwnd) != FALSE, step.iconic) << step.button;
        EXPECT_EQ(framed.Find(L"maxbtn")->IsVisible(), step.maxShown) << step.button;
        EXPECT_EQ(framed.Find(L"restorebtn")->IsVisible(), step.restoreShown) << step.button;
    }
}

TEST_F(KeysCommandsTest, CenterWindowCentresOnTheVisibleOwnerOrOnTheScreen) {
    MoveWindow(hwnd, 100, 100, 600, 400, TRUE);
    const std::wstring small = LR"(<Window size="100,50"><VerticalLayout/></Window>)";
    const struct {
        HWND owner;
        bool ownerVisible;
        RECT expected;
    } cases[] = {
        {hwnd, true, RECT{350, 275, 450, 325}},
        {hwnd, false, RECT{910, 515, 1010, 565}}, // the 1920 × 1080 screen
        {nullptr, false, RECT{910, 515, 1010, 565}},
    };
    for (const auto& c : cases) {
        ::ShowWindow(hwnd, c.ownerVisible ? SW_SHOWNA : SW_HIDE);
        TestWindow popup{small, log, L"SkinTestPopupWnd"};
        ASSERT_NE(popup.Make(c.owner, WS_POPUP), nullptr);
        popup.CenterWindow();
        RECT rc{};
        GetWindowRect(popup, &rc);
        EXPECT_EQ(rc.left, c.expected.left);
        EXPECT_EQ(rc.top, c.expected.top);
        EXPECT_EQ(rc.right, c.expected.right);
        EXPECT_EQ(rc.bottom, c.expected.bottom);
    }
}

TEST_F(KeysCommandsTest, TabAndShiftTabSkipHiddenDisabledAndKeyboardlessControls) {
    std::vector<std::wstring> order;
    for (int i = 0; i < 4; ++i) {
        host.KeyPress(SDL_SCANCODE_TAB);
        Pump();
        order.push_back(FocusName());
    }
    EXPECT_EQ(order, (std::vector<std::wstring>{L"closebtn", L"b1", L"b6", L"closebtn"}));
    order.clear();
    host.KeyDown(SDL_SCANCODE_LSHIFT);
    for (int i = 0; i < 3; ++i) {
        host.KeyPress(SDL_SCANCODE_TAB);
        Pump();
        order.push_back(FocusName());
    }
    host.KeyUp(SDL_SCANCODE_LSHIFT);
    Pump();
    EXPECT_EQ(order, (std::vector<std::wstring>{L"b6", L"b1", L"closebtn"}));
}

TEST_F(KeysCommandsTest, ClosebtnEndsTheModalLoopWithZero) {
    TestWindow owner{kLayout, log, L"SkinTestOwnerWnd"};
    ASSERT_NE(owner.Make(), nullptr);
    TestWindow dialog{kLayout, log, L"SkinTestDialogWnd"};
    ASSERT_NE(dialog.Make(owner), nullptr);
    host.SetModalLoopHook([&](HWND hwnd) {
        ASSERT_TRUE(host.PumpUntilIdle()); // laid out, so the button has its place
        host.Click(hwnd, dialog.CentreOf(L"closebtn"));
        ASSERT_TRUE(host.PumpUntilIdle());
        if (IsWindow(hwnd)) PostMessageW(hwnd, WM_CLOSE, 99, 0); // the click did not close it
    });
    EXPECT_EQ(dialog.ShowModal(), 0u);
    EXPECT_TRUE(Logged(L"OnClick:closebtn"));
}

TEST_F(KeysCommandsTest, AltF4IsTheCloseCommandThatClosesTheWindow) {
    host.KeyDown(SDL_SCANCODE_LALT);
    host.KeyPress(SDL_SCANCODE_F4);
    host.KeyUp(SDL_SCANCODE_LALT);
    Pump();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(*log, (std::vector<std::wstring>{L"OnSysCommand:61536", L"OnClose:0", L"OnDestroy", L"OnFinalMessage"}));
}

TEST_F(KeysCommandsTest, TheDesktopsCloseRequestIsTheCloseCommand) {
    host.RequestClose(hwnd);
    Pump();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(log->front(), L"OnSysCommand:61536");
}

TEST_F(KeysCommandsTest, TheCaptionDragsTheWindowUnlessThePressIsSwallowed) {
    const struct {
        bool swallow;
        POINT press;
        POINT moveBy; // expected movement of the window
    } cases[] = {
        {false, POINT{20, 10}, POINT{50, 40}},
        {true, POINT{20, 10}, POINT{0, 0}},
        {false, POINT{20, 60}, POINT{0, 0}},  // below the caption
        {false, POINT{225, 10}, POINT{0, 0}}, // the close button inside the caption stays a button
    };
    for (const auto& c : cases) {
        window.onCustom = [&c](UINT msg, WPARAM, LPARAM, BOOL& bHandled) -> LRESULT {
            bHandled = c.swallow && msg == WM_NCLBUTTONDOWN;
            return 0;
        };
        RECT before{};
        GetWindowRect(hwnd, &before);
        host.MoveMouse(hwnd, c.press);
        host.Press(hwnd, c.press);
        host.MoveMouse(hwnd, POINT{c.press.x + 25, c.press.y + 20});
        host.MoveMouse(hwnd, POINT{c.press.x + 50, c.press.y + 40});
        host.Release(hwnd, POINT{c.press.x + 50, c.press.y + 40});
        Pump();
        RECT after{};
        GetWindowRect(hwnd, &after);
        EXPECT_EQ(after.left - before.left, c.moveBy.x) << c.press.x << "," << c.press.y << " " << c.swallow;
        EXPECT_EQ(after.top - before.top, c.moveBy.y) << c.press.x << "," << c.press.y << " " << c.swallow;
        EXPECT_EQ(after.right - after.left, before.right - before.left);
    }
}

} // namespace
