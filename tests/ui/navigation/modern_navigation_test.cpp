// The modern window's controller handling: focus moves, option bars, stick pages, A and B, held B and
// Y, Start with Back, and editing edits, sliders and curve points in edit mode.
#include <gtest/gtest.h>

#include <map>

#include "app/ModernNavigation.h"
#include "controls/JoystickCurveStrongerUI.h"
#include "controls/MySliderUI.h"
#include "controls/NumericEditUI.h"
#include "controls/XinputMonitorCenter.h"
#include "key_recorder.h"
#include "kit_window.h"
#include "win32/misc.h"

using namespace DuiLib;
using gamepadtest::KeyRecorder;

namespace {

const wchar_t kLayout[] = LR"(
<Window size="600,400">
  <VerticalLayout name="root">
    <HorizontalLayout name="hlMainFunctionOptions" float="true" pos="0,0,600,30">
      <Option name="opt1" group="main" width="50"/>
      <Option name="opt2" group="main" width="50"/>
      <Option name="opt3" group="main" width="50" selected="true"/>
      <Option name="opt_hidden" group="main" width="50" visible="false"/>
      <Option name="opt4" group="main" width="50"/>
      <Option name="opt5" group="main" width="50"/>
    </HorizontalLayout>
    <Button name="btnLeft" float="true" pos="0,300,10,320"/>
    <Button name="btnRight" float="true" pos="100,300,150,320"/>
    <Edit name="edit" float="true" pos="10,100,60,120" text="99" iMinValue="0" iMaxValue="100" iOriginalValue="42"/>
    <MySlider name="slider" float="true" pos="100,100,200,120" min="0" max="100" value="30" bkimage="file='track.png'"/>
    <MySlider name="slider2" float="true" pos="250,100,350,120" min="0" max="100" value="70" bkimage="file='other.png'"/>
    <Button name="btnCurvePoint_A1" float="true" pos="10,150,30,170" userdata="curve"/>
    <Button name="btnCurvePoint_B1" float="true" pos="50,150,70,170" userdata="curve"/>
    <Button name="btnCurvePoint_A_lost" float="true" pos="80,150,90,170" userdata="no_such_curve"/>
    <Control name="curve" float="true" pos="100,150,200,250"/>
    <Option name="optionJoystickLeft" group="stick" float="true" pos="300,150,340,170"/>
    <Option name="optionJoystickRight" group="stick" float="true" pos="350,150,390,170"/>
    <Button name="btnAdvanceConfig" float="true" pos="300,200,340,220"/>
    <Button name="btnBackFromAdvanceConfig" float="true" pos="350,200,390,220"/>
    <Button name="btnStopMacroRecord" float="true" pos="400,200,440,220" visible="false"/>
    <Control name="tabLayoutGamepadTester" float="true" pos="400,250,440,270" visible="false"/>
    <Option name="optionMainFunctionConfig" group="page" float="true" pos="450,250,490,270"/>
    <CheckBox name="checkboxTurboKey_1" float="true" pos="450,350,470,370"/>
    <Combo name="combo" float="true" pos="500,350,550,370"/>
    <NumericEdit name="numedit" float="true" pos="500,300,550,320" text="5" iMinValue="5" iMaxValue="9"/>
  </VerticalLayout>
</Window>)";

class NavWindow : public skintest::TestWindow {
public:
    using TestWindow::TestWindow;
    CPaintManagerUI& Pm() { return m_PaintManager; }
    CControlUI* CreateControl(LPCTSTR cls) override {
        if (std::wstring(cls) == L"MySlider") return CMySliderUI::CreateControl();
        if (std::wstring(cls) == L"NumericEdit") return CNumericEditUI::CreateControl();
        if (std::wstring(cls) == L"JoystickCurveStronger") return new CJoystickCurveStrongerUI;
        return nullptr;
    }
};

struct Thumbs {
    int x[2] = {40, 10};
    int y[2] = {60, 90};
};

class ModernNavigationTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        platform::test::SetTickSource([this] { return tick; });
        CModernNavigation::ResetStartBackPair();
        ASSERT_NE(window.Make(), nullptr);
        ASSERT_TRUE(host.PumpUntilIdle());
        SetForegroundWindow(window.GetHWND());
        window.onNotify = [this](TNotifyUI& msg) {
            const std::wstring type = msg.sType.str();
            if (type == L"setfocus" || type == L"selectchanged" || type == L"click" || type == L"killfocus" ||
                type == L"valuechanged" || type.find(L"ByGamepad") != std::wstring::npos || type == L"scroll")
                notes.push_back(skintest::Describe(msg));
        };
        gamepadtest::DrainMessages();
        notes.clear();
    }
    void TearDown() override { platform::test::SetTickSource(nullptr); }

    CModernNavigation::CurveAccess Curves() {
        CModernNavigation::CurveAccess a;
        a.get = [this](CControlUI* c, int t, int& x, int& y) {
            if (c->GetName() != L"curve") return false;
            x = thumbs.x[t];
            y = thumbs.y[t];
            return true;
        };
        a.set = [this](CControlUI* c, int t, int x, int y, bool notify) {
            thumbs.x[t] = x;
            thumbs.y[t] = y;
            if (notify) window.Pm().SendNotify(c, L"valuechanged");
        };
        a.area = [this](CControlUI*) { return area; };
        return a;
    }

    void Release(int button) {
        BOOL handled = FALSE;
        nav.OnGamepadButtonReleased(button, 0, handled);
        EXPECT_FALSE(handled);
    }
    void Hold(int button) {
        BOOL handled = FALSE;
        nav.OnGamepadButtonPressedHold(button, 0, handled);
    }
    // Delivers the queued notifications and returns them.
    std::vector<std::wstring> Notes() {
        gamepadtest::DrainMessages();
        std::vector<std::wstring> out;
        out.swap(notes);
        return out;
    }
    void Focus(LPCTSTR name) {
        window.Find(name)->SetFocus();
        ASSERT_EQ(window.Pm().GetFocus(), window.Find(name));
        Notes();
    }
    std::wstring Focused() {
        CControlUI* c = window.Pm().GetFocus();
        return c ? c->GetName().str() : L"(none)";
    }
    std::wstring Attr(LPCTSTR control, LPCTSTR name) {
        LPCTSTR v = window.Find(control)->GetCustomAttribute(name);
        return v ? v : L"";
    }
    CMySliderUI* Slider(LPCTSTR name) { return static_cast<CMySliderUI*>(window.Find(name)); }
    COptionUI* Option(LPCTSTR name) { return static_cast<COptionUI*>(window.Find(name)); }

    ULONGLONG tick = 500000;
    Thumbs thumbs;
    RECT area{0, 0, 100, 100};
    skintest::Log log = skintest::NewLog();
    NavWindow window{kLayout, log, L"ModernNavTestWnd"};
    std::vector<std::wstring> notes;
    CModernNavigation nav{window.Pm(), nullptr, Curves()};
};

const wchar_t kIcon[] = L"file='UI\\Edit.png' dest='2,2,18,18'";

TEST_F(ModernNavigationTest, TheDpadMovesTheFocusToTheNearestControlAndNowhereWithoutOne) {
    KeyRecorder keys;
    Focus(L"btnLeft");
    Release(eiGamepadButton_DPAD_RIGHT);
    EXPECT_EQ(Focused(), L"btnRight");
    Release(eiGamepadButton_DPAD_LEFT);
    EXPECT_EQ(Focused(), L"btnLeft");
    Release(eiGamepadButton_DPAD_LEFT); // nothing further left
    EXPECT_EQ(Focused(), L"btnLeft");
    EXPECT_TRUE(keys.Take().empty()); // unlike the dialogs, no Tab
}

TEST_F(ModernNavigationTest, AnEditInEditModeStepsWithinItsBoundsAndConfirmsOrRestores) {
    Focus(L"edit");
    Release(eiGamepadButton_A);
    EXPECT_EQ(Attr(L"edit", L"bIsEditMode"), L"1");
    EXPECT_EQ(window.Find(L"edit")->GetBkImage().str(), kIcon);

    Release(eiGamepadButton_DPAD_UP);
    EXPECT_EQ(window.Find(L"edit")->GetText().str(), L"100");
    EXPECT_EQ(Notes(), std::vector<std::wstring>{L"ValueChangedByGamepad:edit"});
    Release(eiGamepadButton_DPAD_RIGHT); // at the maximum: nothing written, nothing sent
    EXPECT_EQ(window.Find(L"edit")->GetText().str(), L"100");
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(Focused(), L"edit"); // the D-pad never leaves a control in edit mode

    Release(eiGamepadButton_A);
    EXPECT_EQ(Notes(), (std::vector<std::wstring>{L"ValueConfirmedByGamepad:edit", L"killfocus:edit"}));
    EXPECT_EQ(Attr(L"edit", L"bIsEditMode"), L"0");
    EXPECT_TRUE(window.Find(L"edit")->GetBkImage().IsEmpty());

    Release(eiGamepadButton_A);
    Release(eiGamepadButton_DPAD_DOWN);
    Release(eiGamepadButton_DPAD_LEFT);
    EXPECT_EQ(window.Find(L"edit")->GetText().str(), L"98");
    Notes();
    Release(eiGamepadButton_B);
    EXPECT_EQ(window.Find(L"edit")->GetText().str(), L"42");
    EXPECT_EQ(Notes(), std::vector<std::wstring>{L"ValueRestoredByGamepad:edit"});
    EXPECT_EQ(Attr(L"edit", L"bIsEditMode"), L"0");

    Release(eiGamepadButton_DPAD_RIGHT); // out of edit mode the D-pad moves the focus again
    EXPECT_EQ(Focused(), L"btnCurvePoint_B1");
}

TEST_F(ModernNavigationTest, ANumericEditIsSteppedLikeAnEdit) {
    ASSERT_STREQ(window.Find(L"numedit")->GetClass(), L"NumericEditUI");
    Focus(L"numedit");
    Release(eiGamepadButton_A);
    Release(eiGamepadButton_DPAD_DOWN); // at "iMinValue"
    EXPECT_EQ(window.Find(L"numedit")->GetText().str(), L"5");
    EXPECT_TRUE(Notes().empty());
    Release(eiGamepadButton_DPAD_UP);
    EXPECT_EQ(window.Find(L"numedit")->GetText().str(), L"6");
    EXPECT_EQ(Notes(), std::vector<std::wstring>{L"ValueChangedByGamepad:numedit"});
    Release(eiGamepadButton_A);
    EXPECT_EQ(Notes(), (std::vector<std::wstring>{L"ValueConfirmedByGamepad:numedit", L"killfocus:numedit"}));
}

TEST_F(ModernNavigationTest, ASliderIsSteppedAndRestoredWithBToTheValueAndImageFromBeforeTheEdit) {
    Focus(L"slider");
    Release(eiGamepadButton_A);
    EXPECT_EQ(Attr(L"slider", L"bIsEditMode"), L"1");
    EXPECT_EQ(Attr(L"slider", L"iOriginalVallue_BeforeGamepadEdit"), L"30");
    EXPECT_EQ(Slider(L"slider")->GetBkImage().str(), kIcon);
    EXPECT_EQ(Slider(L"slider")->GetTextPadding().left, 18);
    for (int i = 0; i < 3; ++i)
        Release(eiGamepadButton_DPAD_UP);
    EXPECT_EQ(Slider(L"slider")->GetValue(), 33);
    EXPECT_EQ(Notes(), std::vector<std::wstring>(3, L"valuechanged:slider"));

    Release(eiGamepadButton_B);
    EXPECT_EQ(Slider(L"slider")->GetValue(), 30);
    EXPECT_EQ(Notes(), std::vector<std::wstring>{L"valuechanged:slider"});
    EXPECT_EQ(Slider(L"slider")->GetBkImage().str(), L"file='track.png'");
    EXPECT_EQ(Slider(L"slider")->GetTextPadding().left, 0);
    EXPECT_EQ(Attr(L"slider", L"bIsEditMode"), L"0");
}

TEST_F(ModernNavigationTest, ASliderAtItsLimitSendsNothingAndEachSliderKeepsItsOwnValueAndImage) {
    Slider(L"slider")->SetValue(100);
    Focus(L"slider");
    Release(eiGamepadButton_A);
    Release(eiGamepadButton_DPAD_UP);
    EXPECT_EQ(Slider(L"slider")->GetValue(), 100);
    EXPECT_TRUE(Notes().empty());
    Release(eiGamepadButton_DPAD_DOWN);

    // A second slider enters edit mode while the first is still in it.
    Focus(L"slider2");
    Release(eiGamepadButton_A);
    Release(eiGamepadButton_DPAD_LEFT);
    Release(eiGamepadButton_B);
    EXPECT_EQ(Slider(L"slider2")->GetValue(), 70);
    EXPECT_EQ(Slider(L"slider2")->GetBkImage().str(), L"file='other.png'");

    Focus(L"slider");
    Release(eiGamepadButton_B);
    EXPECT_EQ(Slider(L"slider")->GetValue(), 100);
    EXPECT_EQ(Slider(L"slider")->GetBkImage().str(), L"file='track.png'");

    Focus(L"slider");
    Release(eiGamepadButton_A);
    Release(eiGamepadButton_DPAD_DOWN);
    Release(eiGamepadButton_A); // confirmed: the value stays, the image comes back, nothing more is sent
    Notes();
    EXPECT_EQ(Slider(L"slider")->GetValue(), 99);
    EXPECT_EQ(Slider(L"slider")->GetBkImage().str(), L"file='track.png'");
}

TEST_F(ModernNavigationTest, ACurvePointIsSteppedInsideItsAreaAndRestoredWithB) {
    Focus(L"btnCurvePoint_A1");
    Release(eiGamepadButton_A);
    EXPECT_EQ(Attr(L"curve", L"iOriginalVallue_A_X_BeforeGamepadEdit"), L"40");
    EXPECT_EQ(Attr(L"curve", L"iOriginalVallue_A_Y_BeforeGamepadEdit"), L"60");
    EXPECT_EQ(window.Find(L"btnCurvePoint_A1")->GetBkImage().str(), kIcon);
    for (int i = 0; i < 3; ++i)
        Release(eiGamepadButton_DPAD_UP);
    Release(eiGamepadButton_DPAD_RIGHT);
    EXPECT_EQ(thumbs.x[0], 41);
    EXPECT_EQ(thumbs.y[0], 63);
    EXPECT_EQ(Notes(), std::vector<std::wstring>(4, L"ValueChangedByGamepad:curve"));
    EXPECT_EQ(Focused(), L"btnCurvePoint_A1");

    Release(eiGamepadButton_B);
    EXPECT_EQ(thumbs.x[0], 40);
    EXPECT_EQ(thumbs.y[0], 60);
    EXPECT_EQ(Notes(), (std::vector<std::wstring>{L"valuechanged:curve", L"ValueRestoredByGamepad:curve"}));
    EXPECT_TRUE(window.Find(L"btnCurvePoint_A1")->GetBkImage().IsEmpty());
}

TEST_F(ModernNavigationTest, CurvePointsStayInsideTheGridAndTheCurvesLimitAreas) {
    const struct {
        const char* name;
        RECT area;
        int x, y;
        int direction;
        int expectedX, expectedY;
    } cases[] = {
        {"top of the grid", {0, 0, 100, 100}, 50, 100, eiGamepadButton_DPAD_UP, 50, 100},
        {"bottom of the grid", {0, 0, 100, 100}, 50, 0, eiGamepadButton_DPAD_DOWN, 50, 0},
        {"left of the grid", {0, 0, 100, 100}, 0, 50, eiGamepadButton_DPAD_LEFT, 0, 50},
        {"right of the grid", {0, 0, 100, 100}, 100, 50, eiGamepadButton_DPAD_RIGHT, 100, 50},
        {"top band", {0, 10, 100, 80}, 50, 80, eiGamepadButton_DPAD_UP, 50, 80},
        {"bottom band", {0, 10, 100, 80}, 50, 10, eiGamepadButton_DPAD_DOWN, 50, 10},
        {"inside the bands", {0, 10, 100, 80}, 50, 79, eiGamepadButton_DPAD_UP, 50, 80},
        {"an area reaching past the grid",
         {-20, -20, 130, 130},
         100,
         100,
         eiGamepadButton_DPAD_RIGHT,
         100,
         100},
    };
    Focus(L"btnCurvePoint_B1"); // any point button but an "A" one edits thumb B
    Release(eiGamepadButton_A);
    for (const auto& c : cases) {
        area = c.area;
        thumbs.x[1] = c.x;
        thumbs.y[1] = c.y;
        Notes();
        Release(c.direction);
        EXPECT_EQ(thumbs.x[1], c.expectedX) << c.name;
        EXPECT_EQ(thumbs.y[1], c.expectedY) << c.name;
        const bool moved = c.x != c.expectedX || c.y != c.expectedY;
        EXPECT_EQ(Notes().size(), moved ? 1u : 0u) << c.name;
    }
    EXPECT_EQ(thumbs.x[0], 40); // thumb A untouched
}

TEST_F(ModernNavigationTest, APointButtonWithoutACurveTogglesEditModeAlone) {
    Focus(L"btnCurvePoint_A_lost");
    Release(eiGamepadButton_A);
    EXPECT_EQ(Attr(L"btnCurvePoint_A_lost", L"bIsEditMode"), L"1");
    Release(eiGamepadButton_DPAD_UP);
    Release(eiGamepadButton_A);
    EXPECT_EQ(Attr(L"btnCurvePoint_A_lost", L"bIsEditMode"), L"0");
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(thumbs.y[0], 60);
}

TEST_F(ModernNavigationTest, ShouldersStepThroughTheVisibleOptionsWithoutWrapping) {
    Release(eiGamepadButton_LEFT_SHOULDER);
    EXPECT_TRUE(Option(L"opt2")->IsSelected());
    Release(eiGamepadButton_LEFT_SHOULDER);
    EXPECT_TRUE(Option(L"opt1")->IsSelected());
    Release(eiGamepadButton_LEFT_SHOULDER); // first: no wrap
    EXPECT_TRUE(Option(L"opt1")->IsSelected());
    Option(L"opt3")->Selected(true);
    Release(eiGamepadButton_RIGHT_SHOULDER);
    EXPECT_TRUE(Option(L"opt4")->IsSelected()); // the hidden option is skipped
    EXPECT_FALSE(Option(L"opt_hidden")->IsSelected());
    Option(L"opt5")->Selected(true);
    Release(eiGamepadButton_RIGHT_SHOULDER);
    EXPECT_TRUE(Option(L"opt5")->IsSelected());
}

TEST_F(ModernNavigationTest, WhileAMacroIsRecordedDpadAAndShouldersDoNothingButTriggersWork) {
    KeyRecorder keys;
    window.Find(L"btnStopMacroRecord")->SetVisible(true);
    Focus(L"btnLeft");
    Release(eiGamepadButton_DPAD_RIGHT);
    Release(eiGamepadButton_A);
    Release(eiGamepadButton_RIGHT_SHOULDER);
    EXPECT_EQ(Focused(), L"btnLeft");
    EXPECT_TRUE(Option(L"opt3")->IsSelected());
    EXPECT_TRUE(keys.Take().empty());
    Release(eiGamepadButton_RIGHT_TRIGGER);
    EXPECT_TRUE(Option(L"optionJoystickRight")->IsSelected());
    Release(eiGamepadButton_LEFT_TRIGGER);
    EXPECT_TRUE(Option(L"optionJoystickLeft")->IsSelected());
}

TEST_F(ModernNavigationTest, AActivatesWithEnterAndBClicksBackOrSendsEscape) {
    KeyRecorder keys;
    Focus(L"btnLeft");
    Release(eiGamepadButton_A);
    EXPECT_EQ(keys.Take(), (std::vector<std::string>{"+ENTER", "-ENTER"}));
    window.Pm().SetFocus(nullptr);
    Notes();
    Release(eiGamepadButton_A);
    EXPECT_EQ(keys.Take(), (std::vector<std::string>{"+ENTER", "-ENTER"}));

    Release(eiGamepadButton_B);
    EXPECT_EQ(Notes(), std::vector<std::wstring>{L"click:btnBackFromAdvanceConfig"});
    window.Find(L"btnBackFromAdvanceConfig")->SetVisible(false);
    Release(eiGamepadButton_B);
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(keys.Take().empty());
    window.Find(L"btnBackFromAdvanceConfig")->SetName(L"renamed");
    Release(eiGamepadButton_B);
    EXPECT_EQ(keys.Take(), (std::vector<std::string>{"+ESC", "-ESC"}));
}

TEST_F(ModernNavigationTest, HeldYOpensTheAdvancedConfigurationAndHeldBLeavesTheKeyTester) {
    Hold(eiGamepadButton_Y);
    EXPECT_EQ(Notes(), std::vector<std::wstring>{L"click:btnAdvanceConfig"});
    Hold(eiGamepadButton_B); // tester hidden: nothing
    EXPECT_FALSE(Option(L"optionMainFunctionConfig")->IsSelected());
    window.Find(L"tabLayoutGamepadTester")->SetVisible(true);
    Hold(eiGamepadButton_B);
    EXPECT_TRUE(Option(L"optionMainFunctionConfig")->IsSelected());
}

TEST_F(ModernNavigationTest, StartAndBackWithinHalfASecondSendTheShowHideHotKey) {
    const std::vector<std::string> hotkey = {"+CTRL", "+SHIFT", "+ALT",   "+D",
                                             "-D",    "-ALT",   "-SHIFT", "-CTRL"};
    KeyRecorder keys;
    Release(eiGamepadButton_BACK);
    tick += 300;
    Release(eiGamepadButton_START);
    EXPECT_EQ(keys.Take(), hotkey);
    tick += 100; // every release re-arms the pair
    Release(eiGamepadButton_BACK);
    EXPECT_EQ(keys.Take(), hotkey);
    tick += 600;
    Release(eiGamepadButton_START);
    EXPECT_TRUE(keys.Take().empty());

    window.Find(L"tabLayoutGamepadTester")->SetVisible(true);
    tick += 300;
    Release(eiGamepadButton_BACK); // within 500 ms of Start, but the tester is shown
    EXPECT_TRUE(keys.Take().empty());
    window.Find(L"tabLayoutGamepadTester")->SetVisible(false);
    tick += 100; // the shown tester left Start as the last release, 400 ms ago
    Release(eiGamepadButton_BACK);
    EXPECT_EQ(keys.Take(), hotkey);
}

TEST_F(ModernNavigationTest, ASelectedKeyCaptureCheckBoxKeepsTheDpadAShouldersAndBToItself) {
    KeyRecorder keys;
    static_cast<CCheckBoxUI*>(window.Find(L"checkboxTurboKey_1"))->Selected(true, false);
    Focus(L"checkboxTurboKey_1");
    for (int button : {eiGamepadButton_DPAD_LEFT, eiGamepadButton_DPAD_UP, eiGamepadButton_A,
                       eiGamepadButton_B, eiGamepadButton_LEFT_SHOULDER})
        Release(button);
    EXPECT_EQ(Focused(), L"checkboxTurboKey_1");
    EXPECT_TRUE(Option(L"opt3")->IsSelected());
    EXPECT_TRUE(keys.Take().empty());
    EXPECT_TRUE(Notes().empty());

    static_cast<CCheckBoxUI*>(window.Find(L"checkboxTurboKey_1"))->Selected(false, false);
    Release(eiGamepadButton_A); // not waiting for a key: Enter toggles it as any check box
    EXPECT_EQ(keys.Take(), (std::vector<std::string>{"+ENTER", "-ENTER"}));
    Release(eiGamepadButton_DPAD_RIGHT);
    EXPECT_EQ(Focused(), L"combo");
}

TEST_F(ModernNavigationTest, AnOpenComboBoxTakesTheDpadAsTabOrShiftTab) {
    KeyRecorder keys;
    Focus(L"combo");
    auto* combo = static_cast<CComboUI*>(window.Find(L"combo"));
    combo->SetState(combo->GetState() | UISTATE_PUSHED);
    const struct {
        int button;
        std::vector<std::string> keys;
    } cases[] = {{eiGamepadButton_DPAD_UP, gamepadtest::ShiftTab()},
                 {eiGamepadButton_DPAD_DOWN, gamepadtest::Tab()},
                 {eiGamepadButton_DPAD_LEFT, gamepadtest::ShiftTab()},
                 {eiGamepadButton_DPAD_RIGHT, gamepadtest::Tab()}};
    for (const auto& c : cases) {
        Release(c.button);
        EXPECT_EQ(keys.Take(), c.keys) << c.button;
        EXPECT_EQ(Focused(), L"combo");
    }
    combo->SetState(combo->GetState() & ~UISTATE_PUSHED);
    Release(eiGamepadButton_DPAD_LEFT); // closed: an ordinary focus move
    EXPECT_EQ(Focused(), L"checkboxTurboKey_1");
    EXPECT_TRUE(keys.Take().empty());
}

TEST_F(ModernNavigationTest, WithAWindowOfItsOwnInFrontTheDpadTabsAEntersAndBClosesIt) {
    KeyRecorder keys;
    Focus(L"btnLeft");
    skintest::TestWindow box{kLayout, log, L"SomeMessageBoxWnd"};
    ASSERT_NE(box.Make(window.GetHWND()), nullptr);
    SetForegroundWindow(box.GetHWND());
    Release(eiGamepadButton_DPAD_DOWN);
    EXPECT_EQ(keys.Take(), gamepadtest::Tab());
    EXPECT_EQ(Focused(), L"btnLeft");
    Release(eiGamepadButton_A);
    EXPECT_EQ(keys.Take(), (std::vector<std::string>{"+ENTER", "-ENTER"}));
    Release(eiGamepadButton_B);
    gamepadtest::DrainMessages();
    EXPECT_FALSE(IsWindow(box.GetHWND()));
}

TEST_F(ModernNavigationTest, ADialogInFrontThatHearsTheControllerItselfIsLeftToIt) {
    KeyRecorder keys;
    Focus(L"btnLeft");
    skintest::TestWindow box{kLayout, log, L"SomeMessageBoxWnd"};
    ASSERT_NE(box.Make(window.GetHWND()), nullptr);
    SetForegroundWindow(box.GetHWND());
    CXinputMonitorCenter::GetInstance()->AddWindow(box.GetHWND());
    for (int button : {eiGamepadButton_DPAD_DOWN, eiGamepadButton_A, eiGamepadButton_B}) Release(button);
    gamepadtest::DrainMessages();
    CXinputMonitorCenter::GetInstance()->RemoveWindow(box.GetHWND());
    EXPECT_TRUE(keys.Take().empty());
    EXPECT_EQ(Focused(), L"btnLeft");
    EXPECT_TRUE(IsWindow(box.GetHWND()));
}

TEST_F(ModernNavigationTest, WithAKeySelectionDialogInFrontTheDpadDoesNothingHere) {
    KeyRecorder keys;
    Focus(L"btnLeft");
    skintest::TestWindow picker{kLayout, log, L"CurveKeySelectDlg_Wnd"};
    ASSERT_NE(picker.Make(window.GetHWND()), nullptr);
    SetForegroundWindow(picker.GetHWND());
    Release(eiGamepadButton_DPAD_RIGHT);
    EXPECT_TRUE(keys.Take().empty());
    EXPECT_EQ(Focused(), L"btnLeft");
    picker.Close(0);
}

TEST_F(ModernNavigationTest, NothingHappensWhileAnotherWindowIsInFront) {
    skintest::TestWindow other{kLayout, log, L"ModernNavOtherWnd"};
    ASSERT_NE(other.Make(), nullptr);
    SetForegroundWindow(other.GetHWND());
    Focus(L"btnLeft");
    Release(eiGamepadButton_DPAD_RIGHT);
    Release(eiGamepadButton_LEFT_SHOULDER);
    Hold(eiGamepadButton_Y);
    EXPECT_EQ(Focused(), L"btnLeft");
    EXPECT_TRUE(Option(L"opt3")->IsSelected());
    EXPECT_TRUE(Notes().empty());
    other.Close(0);
}

const wchar_t kListLayout[] = LR"(
<Window size="300,200">
  <VerticalLayout name="root">
    <List name="listConfig" height="100" vscrollbar="true">
      <ListContainerElement name="row0" height="40"><Button name="btn_config_setting_0"/></ListContainerElement>
      <ListContainerElement name="row1" height="40"><Button name="btn_config_setting_1"/></ListContainerElement>
      <ListContainerElement name="row2" height="40"><Button name="btn_config_setting_2"/></ListContainerElement>
      <ListContainerElement name="row3" height="40"><Button name="btn_config_setting_3"/></ListContainerElement>
    </List>
    <Control/>
  </VerticalLayout>
</Window>)";

class ListScrollTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        ASSERT_NE(window.Make(), nullptr);
        ASSERT_TRUE(host.PumpUntilIdle());
        SetForegroundWindow(window.GetHWND());
        list = static_cast<CListUI*>(window.Find(L"listConfig"));
    }
    void Release(int button) {
        BOOL handled = FALSE;
        nav.OnGamepadButtonReleased(button, 0, handled);
    }
    std::wstring Focused() {
        CControlUI* c = window.Pm().GetFocus();
        return c ? c->GetName().str() : L"(none)";
    }

    skintest::Log log = skintest::NewLog();
    NavWindow window{kListLayout, log, L"ListScrollTestWnd"};
    CModernNavigation nav{window.Pm()};
    CListUI* list = nullptr;
};

TEST_F(ListScrollTest, TheDpadOnARowAtTheListsEdgeScrollsOneRowBeforeTheFocusMoves) {
    list->SetScrollPos(SIZE{0, 40}); // row1 now at the list's top
    window.Find(L"btn_config_setting_1")->SetFocus();
    Release(eiGamepadButton_DPAD_UP);
    EXPECT_EQ(list->GetScrollPos().cy, 0);
    EXPECT_EQ(Focused(), L"btn_config_setting_0");

    window.Find(L"btn_config_setting_2")->SetFocus(); // spans 80..120 of a 100 high list
    Release(eiGamepadButton_DPAD_DOWN);
    EXPECT_EQ(list->GetScrollPos().cy, 40);
    EXPECT_EQ(Focused(), L"btn_config_setting_3");

    window.Find(L"btn_config_setting_1")->SetFocus(); // at the top edge again: left and right never scroll
    Release(eiGamepadButton_DPAD_LEFT);
    Release(eiGamepadButton_DPAD_RIGHT);
    EXPECT_EQ(list->GetScrollPos().cy, 40);
}

TEST_F(ListScrollTest, WithItsMenuOpenTheRowScrollsAndTheMenuGetsShiftTab) {
    skintest::TestWindow menu{kListLayout, log, L"DuiMenuWnd"};
    ASSERT_NE(menu.Make(), nullptr);
    SetForegroundWindow(window.GetHWND());
    KeyRecorder keys;
    list->SetScrollPos(SIZE{0, 40});
    window.Find(L"btn_config_setting_1")->SetFocus();
    Release(eiGamepadButton_DPAD_UP);
    EXPECT_EQ(list->GetScrollPos().cy, 0);
    EXPECT_EQ(Focused(), L"btn_config_setting_1");
    EXPECT_EQ(keys.Take(), gamepadtest::ShiftTab());
    menu.Close(0);
}

const wchar_t kCurveLayout[] = LR"(
<Window size="300,300">
  <VerticalLayout name="root">
    <Button name="btnCurvePoint_A" float="true" pos="10,10,30,30" userdata="stickCurve"/>
    <Button name="btnCurvePoint_B" float="true" pos="40,10,60,30" userdata="stickCurve"/>
    <JoystickCurveStronger name="stickCurve" float="true" pos="50,50,250,250" toplimitline="10" bottomlimitline="20"/>
  </VerticalLayout>
</Window>)";

class ProgramCurveTest : public ::testing::Test, public skintest::KitFixtureBase {
protected:
    void SetUp() override {
        ASSERT_NE(window.Make(), nullptr);
        ASSERT_TRUE(host.PumpUntilIdle());
        SetForegroundWindow(window.GetHWND());
        curve = static_cast<CJoystickCurveStrongerUI*>(window.Find(L"stickCurve"));
        ASSERT_NE(curve, nullptr);
        window.onNotify = [this](TNotifyUI& msg) {
            if (msg.pSender == curve && msg.sType != L"movevaluechanged") notes.push_back(msg.sType.str());
        };
    }
    void Release(int button) {
        BOOL handled = FALSE;
        nav.OnGamepadButtonReleased(button, 0, handled);
        gamepadtest::DrainMessages();
    }

    skintest::Log log = skintest::NewLog();
    NavWindow window{kCurveLayout, log, L"ProgramCurveTestWnd"};
    CModernNavigation nav{window.Pm(), nullptr, CModernNavigation::ProgramCurves()};
    CJoystickCurveStrongerUI* curve = nullptr;
    std::vector<std::wstring> notes;
};

TEST_F(ProgramCurveTest, TheStrongerCurvesPointsStopAtItsBandsAndComeBackWithB) {
    curve->SetThumbValue(0, 30, 21, false);
    curve->SetThumbValue(1, 70, 89, false);
    window.Find(L"btnCurvePoint_A")->SetFocus();
    Release(eiGamepadButton_A);
    Release(eiGamepadButton_DPAD_DOWN); // 21 -> 20, the bottom band's edge
    Release(eiGamepadButton_DPAD_DOWN);
    EXPECT_EQ(curve->GetThumbValue(0), std::make_pair(30, 20));
    Release(eiGamepadButton_B);
    EXPECT_EQ(curve->GetThumbValue(0), std::make_pair(30, 21));
    EXPECT_EQ(notes, (std::vector<std::wstring>{L"ValueChangedByGamepad", L"valuechanged",
                                                L"ValueRestoredByGamepad"}));

    notes.clear();
    window.Find(L"btnCurvePoint_B")->SetFocus();
    Release(eiGamepadButton_A);
    Release(eiGamepadButton_DPAD_UP); // 89 -> 90, below the top band
    Release(eiGamepadButton_DPAD_UP);
    Release(eiGamepadButton_DPAD_RIGHT);
    Release(eiGamepadButton_A);
    EXPECT_EQ(curve->GetThumbValue(1), std::make_pair(71, 90));
    EXPECT_EQ(notes, (std::vector<std::wstring>{L"ValueChangedByGamepad", L"ValueChangedByGamepad",
                                                L"valuechanged", L"ValueConfirmedByGamepad"}));
}

} // namespace
