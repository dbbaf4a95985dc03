// The controller drives an open dialog through the monitor's delivery to registered windows: the D-pad
// moves the focus between its buttons, A presses the focused one, B cancels; a closed dialog is no
// longer registered. The curve key picker, which its caller creates and runs itself, hears only the
// D-pad.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "WindowMessages.h"
#include "controls/CurveKeySelectDlg.h"
#include "controls/FirmwareUpgradeTipDlg.h"
#include "controls/MsgBox.h"
#include "controls/MsgWnd.h"
#include "controls/XinputMonitorCenter.h"
#include "dialog_fixture.h"

using namespace dialog_test;

namespace {

class GamepadDialogTest : public DialogTest {
protected:
    // A release as the monitor delivers it: posted to every window registered with it.
    void Release(int button) {
        CXinputMonitorCenter::GetInstance()->PostMessageToAll(WM_GamepadButtonReleased, button, 0);
        host.PumpUntilIdle();
    }
    static std::wstring Focused(HWND hwnd) {
        DuiLib::CControlUI* c = WindowOf(hwnd) ? WindowOf(hwnd)->m_PaintManager.GetFocus() : nullptr;
        return c ? c->GetName().str() : L"(none)";
    }
    static void FocusOn(HWND hwnd, LPCTSTR name) {
        DuiLib::CControlUI* c = Find(hwnd, name);
        ASSERT_NE(c, nullptr);
        c->SetFocus();
    }
    int YesNoCancel() {
        return CMsgBox::ShowMsgBox(ownerHwnd, L"tip_text", L"tip_text", 0x23, 0, nullptr, kMsgBoxNoPreset);
    }
};

struct stPadCase {
    const char* name;
    std::vector<int> moves;
    std::wstring focusedAfterMoves;
    int expected;
};
void PrintTo(const stPadCase& c, std::ostream* os) { *os << c.name; }

class GamepadAnswer : public GamepadDialogTest, public ::testing::WithParamInterface<stPadCase> {};

const stPadCase kPadCases[] = {
    {"A_presses_the_focused_Yes", {}, L"btnYes", IDYES},
    {"right_then_A_answers_No", {eiGamepadButton_DPAD_RIGHT}, L"btnNo", IDNO},
    {"right_twice_reaches_Cancel", {eiGamepadButton_DPAD_RIGHT, eiGamepadButton_DPAD_RIGHT}, L"btnCancel",
     IDCANCEL},
    {"right_and_back_left_answers_Yes", {eiGamepadButton_DPAD_RIGHT, eiGamepadButton_DPAD_LEFT}, L"btnYes",
     IDYES},
    {"other_buttons_leave_the_focus", {eiGamepadButton_X, eiGamepadButton_START, eiGamepadButton_LEFT_TRIGGER},
     L"btnYes", IDYES},
};

TEST_P(GamepadAnswer, TheDpadMovesTheFocusAndAPressesTheFocusedButton) {
    const stPadCase& c = GetParam();
    WhenOpen([&](HWND hwnd) {
        ASSERT_EQ(GetForegroundWindow(), hwnd);
        FocusOn(hwnd, L"btnYes");
        for (int move : c.moves) Release(move);
        EXPECT_EQ(Focused(hwnd), c.focusedAfterMoves);
        EXPECT_TRUE(IsWindow(hwnd)); // moving never answers
        Release(eiGamepadButton_A);
    });
    EXPECT_EQ(YesNoCancel(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(MsgBox, GamepadAnswer, ::testing::ValuesIn(kPadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamepadDialogTest, BCancelsWhateverHasTheFocus) {
    WhenOpen([&](HWND hwnd) {
        FocusOn(hwnd, L"btnYes");
        Release(eiGamepadButton_B);
    });
    EXPECT_EQ(YesNoCancel(), IDCANCEL);
    WhenOpen([&](HWND) { Release(eiGamepadButton_B); });
    EXPECT_EQ(CMsgWnd::ShowMsgWnd(ownerHwnd, L"tip_text", L"tip_text", L"yes_text", L"no_text"), 0);
}

TEST_F(GamepadDialogTest, ADialogHearsTheControllerOnlyWhileItIsOpen) {
    HWND seen = nullptr;
    WhenOpen([&](HWND hwnd) {
        seen = hwnd;
        EXPECT_TRUE(CXinputMonitorCenter::GetInstance()->IsRegistered(hwnd));
        Release(eiGamepadButton_B);
    });
    YesNoCancel();
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(CXinputMonitorCenter::GetInstance()->IsRegistered(seen));
}

TEST_F(GamepadDialogTest, ReleasesWhileAnotherWindowIsInFrontAreIgnored) {
    WhenOpen([&](HWND hwnd) {
        FocusOn(hwnd, L"btnYes");
        SetForegroundWindow(ownerHwnd);
        Release(eiGamepadButton_DPAD_RIGHT);
        Release(eiGamepadButton_A);
        Release(eiGamepadButton_B);
        EXPECT_TRUE(IsWindow(hwnd));
        EXPECT_EQ(Focused(hwnd), L"btnYes");
        SetForegroundWindow(hwnd);
        Release(eiGamepadButton_B);
    });
    EXPECT_EQ(YesNoCancel(), IDCANCEL);
}

TEST_F(GamepadDialogTest, TwoDialogsInARowEachAnswerTheirOwnController) {
    std::vector<HWND> dialogs;
    WhenOpen([&](HWND hwnd) {
        dialogs.push_back(hwnd);
        // The first dialog is gone and withdrawn: only this one hears the release.
        for (HWND earlier : dialogs) {
            if (earlier != hwnd) {
                EXPECT_FALSE(CXinputMonitorCenter::GetInstance()->IsRegistered(earlier));
            }
        }
        FocusOn(hwnd, L"btnYes");
        if (dialogs.size() == 1) {
            Release(eiGamepadButton_B);
        } else {
            Release(eiGamepadButton_DPAD_RIGHT);
            Release(eiGamepadButton_A);
        }
    });
    EXPECT_EQ(YesNoCancel(), IDCANCEL);
    EXPECT_EQ(YesNoCancel(), IDNO);
    ASSERT_EQ(dialogs.size(), 2u);
}

// The two dialogs whose callers create them and run their modal loop themselves.
constexpr DWORD kCallerDialogStyle =
    WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;

struct stKeyMoveCase {
    const char* name;
    const wchar_t* start;
    std::vector<int> moves;
    std::wstring focused;
};
void PrintTo(const stKeyMoveCase& c, std::ostream* os) {
    *os << c.name;
}

const stKeyMoveCase kKeyMoveCases[] = {
    {"right_goes_along_the_row", L"option_A", {eiGamepadButton_DPAD_RIGHT}, L"option_B"},
    {"down_goes_to_the_key_below", L"option_B", {eiGamepadButton_DPAD_DOWN}, L"option_Down"},
    {"up_and_left_come_back",
     L"option_Down",
     {eiGamepadButton_DPAD_UP, eiGamepadButton_DPAD_LEFT},
     L"option_A"},
    {"down_from_the_last_row_reaches_the_buttons", L"option_M4", {eiGamepadButton_DPAD_DOWN}, L"btnCancel"},
};

class CurveKeyPadTest : public GamepadDialogTest {
protected:
    // Runs the picker as its caller does, with `act` inside its modal loop.
    void Run(std::function<void(HWND)> act) {
        ASSERT_NE(dialog.Create(ownerHwnd, L"", kCallerDialogStyle, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT),
                  nullptr);
        dialog.CenterWindow();
        WhenOpen(std::move(act));
        dialog.ShowModal();
    }
    CCurveKeySelectDlg dialog;
};

class CurveKeyGamepad : public CurveKeyPadTest, public ::testing::WithParamInterface<stKeyMoveCase> {};

TEST_P(CurveKeyGamepad, TheDpadMovesTheFocusBetweenTheKeysWithoutChoosing) {
    const stKeyMoveCase& c = GetParam();
    Run([&](HWND hwnd) {
        FocusOn(hwnd, c.start);
        for (int move : c.moves)
            Release(move);
        EXPECT_EQ(Focused(hwnd), c.focused);
        EXPECT_TRUE(IsWindow(hwnd));
        EXPECT_TRUE(Click(hwnd, L"btnCancel"));
    });
    EXPECT_FALSE(dialog.m_bConfirmed);
}

INSTANTIATE_TEST_SUITE_P(Picker, CurveKeyGamepad, ::testing::ValuesIn(kKeyMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurveKeyPadTest, FaceAndOtherButtonsNeitherChooseNorClose) {
    Run([&](HWND hwnd) {
        FocusOn(hwnd, L"option_X");
        for (int button : {eiGamepadButton_A, eiGamepadButton_B, eiGamepadButton_X, eiGamepadButton_START,
                           eiGamepadButton_LEFT_SHOULDER, eiGamepadButton_RIGHT_TRIGGER}) {
            Release(button);
        }
        EXPECT_TRUE(IsWindow(hwnd));
        EXPECT_EQ(Focused(hwnd), L"option_X");
        EXPECT_FALSE(dialog.IsOptionSelected(L"option_X"));
        EXPECT_TRUE(Click(hwnd, L"btnCancel"));
    });
    EXPECT_FALSE(dialog.m_bConfirmed);
}

TEST_F(CurveKeyPadTest, ThePickerHearsTheControllerFromItsCreationUntilItCloses) {
    HWND seen = nullptr;
    Run([&](HWND hwnd) {
        seen = hwnd;
        EXPECT_TRUE(CXinputMonitorCenter::GetInstance()->IsRegistered(hwnd));
        EXPECT_TRUE(Click(hwnd, L"btnClose"));
    });
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(CXinputMonitorCenter::GetInstance()->IsRegistered(seen));
}

class FirmwareTipGamepad : public GamepadDialogTest {
protected:
    // Runs the notes as the classic main window does and returns the modal result.
    UINT Run(std::function<void(HWND)> act) {
        CFirmwareUpgradeTipDlg dialog;
        EXPECT_NE(dialog.Create(ownerHwnd, L"", WS_POPUP | WS_VISIBLE, 0), nullptr);
        dialog.CenterWindow();
        WhenOpen(std::move(act));
        return dialog.ShowModal();
    }
};

TEST_F(FirmwareTipGamepad, TheDpadReachesOkAndAClosesWithOne) {
    const UINT result = Run([&](HWND hwnd) {
        EXPECT_TRUE(CXinputMonitorCenter::GetInstance()->IsRegistered(hwnd));
        FocusOn(hwnd, L"closebtn");
        Release(eiGamepadButton_DPAD_DOWN);
        EXPECT_EQ(Focused(hwnd), L"btnOK");
        Release(eiGamepadButton_A);
    });
    EXPECT_EQ(result, 1u);
}

TEST_F(FirmwareTipGamepad, BClosesTheNotesAndWithdrawsThem) {
    HWND seen = nullptr;
    const UINT result = Run([&](HWND hwnd) {
        seen = hwnd;
        FocusOn(hwnd, L"btnOK");
        Release(eiGamepadButton_B);
    });
    EXPECT_EQ(result, 0u);
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(CXinputMonitorCenter::GetInstance()->IsRegistered(seen));
}

} // namespace
