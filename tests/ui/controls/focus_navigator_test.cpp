// D-pad focus moves: named targets, the nearest candidate in the half-plane, ties in document order,
// controls that never take the focus, and the Tab fallback of the dialogs.
#include <gtest/gtest.h>

#include "controls/FocusNavigator.h"
#include "key_recorder.h"
#include "kit_window.h"

using namespace DuiLib;
using gamepadtest::KeyRecorder;

namespace {

// Centres: left (30,20), mid (80,20), right (130,20); below: near (80,70), far_named (80,170).
const wchar_t kLayout[] = LR"(
<Window size="400,400">
  <VerticalLayout name="root">
    <Button name="left" float="true" pos="10,10,50,30"/>
    <Button name="mid" float="true" pos="60,10,100,30" strNextFocusControlName_Down="far_named"
            strNextFocusControlName_Up="hidden_named" strNextFocusControlName_Left="no_such_control"/>
    <Button name="right" float="true" pos="110,10,150,30"/>
    <Button name="near" float="true" pos="60,60,100,80"/>
    <Button name="far_named" float="true" pos="60,160,100,180"/>
    <Button name="hidden_named" float="true" pos="60,300,100,320" visible="false"/>

    <Button name="origin" float="true" pos="200,200,220,220"/>
    <Button name="disabled" float="true" pos="200,225,220,245" enabled="false"/>
    <Button name="" float="true" pos="200,230,220,250"/>
    <Label name="label" float="true" pos="200,235,220,255"/>
    <Button name="no_keyboard" float="true" pos="200,240,220,260" keyboard="false"/>
    <Button name="hidden" float="true" pos="200,241,220,261" visible="false"/>
    <VerticalLayout name="disabled_box" float="true" pos="190,243,230,270" enabled="false">
      <Button name="in_disabled_box" float="true" pos="10,0,30,20"/>
    </VerticalLayout>
    <VerticalLayout name="hidden_box" float="true" pos="190,244,230,270" visible="false">
      <Button name="in_hidden_box" float="true" pos="10,0,30,20"/>
    </VerticalLayout>
    <Option name="below_origin" float="true" pos="200,280,220,300"/>

    <Button name="tie_centre" float="true" pos="300,300,320,320"/>
    <VerticalLayout name="tie_box" float="true" pos="360,380,400,400">
      <CheckBox name="tie_nested" float="true" pos="0,0,20,20"/>
    </VerticalLayout>
    <Button name="tie_a" float="true" pos="320,340,340,360"/>
    <Button name="tie_b" float="true" pos="280,340,300,360"/>
  </VerticalLayout>
</Window>)";

class NavWindow : public skintest::TestWindow {
public:
    using TestWindow::TestWindow;
    CPaintManagerUI& Pm() { return m_PaintManager; }
};

class FocusNavigatorTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        ASSERT_NE(window.Make(), nullptr);
        ASSERT_TRUE(host.PumpUntilIdle());
        SetForegroundWindow(window.GetHWND());
        gamepadtest::DrainMessages();
    }
    void Focus(LPCTSTR name) {
        CControlUI* c = window.Find(name);
        ASSERT_NE(c, nullptr) << name;
        c->SetFocus();
        ASSERT_EQ(window.Pm().GetFocus(), c);
    }
    std::wstring Next(int direction) {
        CControlUI* c = nav.GetNextFocusControl(direction);
        return c ? c->GetName().str() : L"(none)";
    }
    std::wstring Focused() {
        CControlUI* c = window.Pm().GetFocus();
        return c ? c->GetName().str() : L"(none)";
    }

    skintest::Log log = skintest::NewLog();
    NavWindow window{kLayout, log, L"FocusNavTestWnd"};
    CFocusNavigator nav{window.Pm(), CFocusNavigator::DialogClasses()};
};

TEST_F(FocusNavigatorTest, TheNearestCandidateInTheDirectionsHalfPlaneWins) {
    const struct {
        const wchar_t* focus;
        int direction;
        const wchar_t* expected;
    } cases[] = {
        {L"left", CFocusNavigator::Right, L"mid"},
        {L"left", CFocusNavigator::Left, L"(none)"},
        {L"right", CFocusNavigator::Left, L"mid"},
        {L"right", CFocusNavigator::Right, L"origin"},
        {L"near", CFocusNavigator::Up, L"mid"},
        {L"near", CFocusNavigator::Down, L"far_named"},
        {L"far_named", CFocusNavigator::Up, L"near"},
        {L"left", CFocusNavigator::Up, L"(none)"},
        {L"near", 4, L"(none)"},
        {L"near", -1, L"(none)"},
    };
    for (const auto& c : cases) {
        Focus(c.focus);
        EXPECT_EQ(Next(c.direction), c.expected) << c.focus << " direction " << c.direction;
    }
}

TEST_F(FocusNavigatorTest, ANamedVisibleTargetWinsOverANearerControlAndAHiddenOrMissingOneFallsBack) {
    Focus(L"mid");
    EXPECT_EQ(Next(CFocusNavigator::Down), L"far_named"); // although "near" lies closer below
    EXPECT_EQ(Next(CFocusNavigator::Up), L"(none)");      // "hidden_named" is hidden: nothing above mid
    EXPECT_EQ(Next(CFocusNavigator::Left), L"left");      // the named control does not exist
    EXPECT_EQ(Next(CFocusNavigator::Right), L"right");    // no name for that direction

    window.Find(L"hidden_named")->SetVisible(true);
    EXPECT_EQ(Next(CFocusNavigator::Up), L"hidden_named"); // a named target needs no other test
}

TEST_F(FocusNavigatorTest, NamedTargetsGoThroughTheGivenLookup) {
    std::vector<std::wstring> asked;
    CFocusNavigator own(window.Pm(), CFocusNavigator::DialogClasses(), [&](LPCTSTR name) -> CControlUI* {
        asked.push_back(name);
        return window.Find(L"right");
    });
    Focus(L"mid");
    CControlUI* target = own.GetNextFocusControl(CFocusNavigator::Down);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetName().str(), L"right");
    EXPECT_EQ(asked, std::vector<std::wstring>{L"far_named"});
}

TEST_F(FocusNavigatorTest, DisabledUnnamedHiddenAndForeignControlsAreNeverChosen) {
    Focus(L"origin");
    // Every control between "origin" and "below_origin" fails one test of a focus candidate.
    EXPECT_EQ(Next(CFocusNavigator::Down), L"below_origin");
    std::vector<CControlUI*> all;
    nav.CollectFocusableControls(window.Pm().GetRoot(), all);
    std::vector<std::wstring> names;
    for (CControlUI* c : all)
        names.push_back(c->GetName().str());
    const std::vector<std::wstring> expected = {L"left",       L"mid",    L"right",        L"near",
                                                L"far_named",  L"origin", L"below_origin", L"tie_centre",
                                                L"tie_nested", L"tie_a",  L"tie_b"};
    EXPECT_EQ(names, expected);
}

TEST_F(FocusNavigatorTest, OnEqualDistancesTheFirstInDocumentOrderWins) {
    // From (310,310): "tie_a" at (330,350) and "tie_b" at (290,350) are both 44 away below.
    Focus(L"tie_centre");
    EXPECT_EQ(Next(CFocusNavigator::Down), L"tie_a");
    // Swapped sides: still the first in the tree.
    window.Find(L"tie_a")->SetPos(RECT{280, 340, 300, 360});
    window.Find(L"tie_b")->SetPos(RECT{320, 340, 340, 360});
    EXPECT_EQ(Next(CFocusNavigator::Down), L"tie_a");
    // A control nested in a container earlier in the tree comes first in depth-first order.
    window.Find(L"tie_nested")->SetPos(RECT{320, 340, 340, 360});
    EXPECT_EQ(Next(CFocusNavigator::Down), L"tie_nested");
    // One pixel nearer beats the order.
    window.Find(L"tie_b")->SetPos(RECT{319, 339, 339, 359});
    EXPECT_EQ(Next(CFocusNavigator::Down), L"tie_b");
}

TEST_F(FocusNavigatorTest, AReleaseMovesTheFocusOrFallsBackToTheTabOrder) {
    KeyRecorder keys;
    Focus(L"mid");
    nav.OnGamepadButtonReleased(CFocusNavigator::Left);
    EXPECT_EQ(Focused(), L"left");
    EXPECT_TRUE(keys.Take().empty());

    nav.OnGamepadButtonReleased(CFocusNavigator::Up); // nothing above "left"
    EXPECT_EQ(Focused(), L"left");
    EXPECT_EQ(keys.Take(), gamepadtest::ShiftTab());
    Focus(L"right");
    nav.OnGamepadButtonReleased(CFocusNavigator::Right);
    EXPECT_EQ(Focused(), L"origin");
    Focus(L"left");
    nav.OnGamepadButtonReleased(CFocusNavigator::Left);
    EXPECT_EQ(keys.Take(), gamepadtest::ShiftTab());
}

TEST_F(FocusNavigatorTest, WithoutAFocusedControlEveryDirectionSendsTabOrShiftTab) {
    KeyRecorder keys;
    window.Pm().SetFocus(nullptr);
    const struct {
        int button;
        std::vector<std::string> keys;
    } cases[] = {{0, gamepadtest::ShiftTab()},
                 {1, gamepadtest::Tab()},
                 {2, gamepadtest::ShiftTab()},
                 {3, gamepadtest::Tab()}};
    for (const auto& c : cases) {
        nav.OnGamepadButtonReleased(c.button);
        EXPECT_EQ(keys.Take(), c.keys) << c.button;
    }
}

TEST_F(FocusNavigatorTest, OtherButtonsAndAWindowInTheBackgroundDoNothing) {
    KeyRecorder keys;
    Focus(L"mid");
    for (int button = 4; button <= 15; ++button)
        nav.OnGamepadButtonReleased(button);
    EXPECT_EQ(Focused(), L"mid");
    EXPECT_TRUE(keys.Take().empty());

    skintest::TestWindow other{kLayout, log, L"FocusNavOtherWnd"};
    ASSERT_NE(other.Make(), nullptr);
    SetForegroundWindow(other.GetHWND());
    ASSERT_FALSE(CFocusNavigator::IsWindowOrChildActive(window.GetHWND()));
    window.Pm().SetFocus(nullptr);
    nav.OnGamepadButtonReleased(CFocusNavigator::Down);
    EXPECT_TRUE(keys.Take().empty());
    other.Close(0);
}

TEST_F(FocusNavigatorTest, AWindowOwnedByTheDialogInFrontCountsAsActive) {
    skintest::TestWindow owned{kLayout, log, L"FocusNavOwnedWnd"};
    ASSERT_NE(owned.Make(window.GetHWND()), nullptr);
    SetForegroundWindow(owned.GetHWND());
    EXPECT_FALSE(CFocusNavigator::IsWindowActive(window.GetHWND()));
    EXPECT_TRUE(CFocusNavigator::ActiveWindowsIsMyChildWindow(window.GetHWND()));
    EXPECT_TRUE(CFocusNavigator::IsWindowOrChildActive(window.GetHWND()));
    owned.Close(0);
}

} // namespace
