// What each dialog answers for each way of closing it, that it is modal on its owner, and centred.
#include <skinkit/resources.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "controls/DigitalBox.h"
#include "controls/InputBox.h"
#include "controls/MenuProfileWnd.h"
#include "controls/MsgBox.h"
#include "controls/MsgWnd.h"
#include "controls/NormalEditWnd.h"
#include "controls/NotifyWnd.h"
#include "dialog_fixture.h"
#include "win32/text.h"

using namespace dialog_test;

namespace {

// How the user ends the dialog: a control's name, or one of these.
constexpr LPCTSTR kEscape = L"<Escape>";
constexpr LPCTSTR kWindowManagerClose = L"<window manager close>";

struct stResultCase {
    const char* name;
    std::function<int(HWND)> open;
    LPCTSTR action;
    int expected;
};

int OkCancelBox(HWND owner) {
    return CMsgBox::ShowMsgBox(owner, L"tip_text", L"tip_text", 0x31, 0, nullptr, kMsgBoxNoPreset);
}
int YesNoBox(HWND owner) {
    return CMsgBox::ShowMsgBox(owner, L"are_you_sure_reset_device_text", L"tip_text", 0x24, 0, nullptr,
                               kMsgBoxNoPreset);
}
int RetryBox(HWND owner) {
    return CMsgBox::ShowMsgBox(owner, L"download_failed_text", L"", 0x15, 0, nullptr, kMsgBoxNoPreset);
}
int Confirmation(HWND owner) {
    return CMsgWnd::ShowMsgWnd(owner, L"tip_text", L"are_you_sure_reset_device_text", L"yes_text", L"no_text");
}
int Notice(HWND owner) {
    return CNotifyWnd::ShowNotifyWnd(owner, L"tip_text", L"download_failed_text", L"confirm_text");
}
int EditWnd(HWND owner) {
    std::wstring text = L"Mine";
    return CNormalEditWnd::ShowEditWnd(owner, text, L"save_text", L"confirm_text", L"cancel_text", true);
}
int TextWnd(HWND owner) {
    return CNormalEditWnd::ShowTextWnd(owner, L"AB12CD", L"tip_text", L"confirm_text", L"cancel_text", true);
}
int Settings(HWND owner) {
    return CMenuProfileWnd::ShowMenuProfileWnd(owner);
}
// The input box answers a text: 1 when it is the initial one, 0 when empty.
int InputBox(HWND owner) {
    const std::wstring text = CInputBox::ShowInputBox(owner, L"Name of the profile", L"tip_text", L" Race 2 ", 0, false);
    if (text.empty()) return 0;
    return text == L" Race 2 " ? 1 : -1;
}

void PrintTo(const stResultCase& c, std::ostream* os) {
    *os << c.name;
}

int DigitalBox(HWND owner) {
    return CDigitalBox::ShowDigitalBox(owner, L"Dead zone of the left stick", L"tip_text", 35, 0, 100);
}

const stResultCase kCases[] = {
    {"OkCancelBoxOk", OkCancelBox, L"btnOK", IDOK},
    {"OkCancelBoxCancel", OkCancelBox, L"btnCancel", IDCANCEL},
    {"OkCancelBoxCloseButton", OkCancelBox, L"closebtn", IDCANCEL},
    {"OkCancelBoxEscape", OkCancelBox, kEscape, IDCANCEL},
    {"OkCancelBoxWindowManagerClose", OkCancelBox, kWindowManagerClose, IDCANCEL},
    {"YesNoBoxYes", YesNoBox, L"btnYes", IDYES},
    {"YesNoBoxNo", YesNoBox, L"btnNo", IDNO},
    {"YesNoBoxCloseButton", YesNoBox, L"closebtn", IDCANCEL},
    {"YesNoBoxEscape", YesNoBox, kEscape, IDCANCEL},
    {"RetryBoxRetry", RetryBox, L"btnRetry", IDRETRY},
    {"ConfirmationConfirm", Confirmation, L"btnConfirm", 1},
    {"ConfirmationCancel", Confirmation, L"btnCancel", 0},
    {"ConfirmationCloseButton", Confirmation, L"closebtn", 0},
    {"ConfirmationEscape", Confirmation, kEscape, 0},
    {"ConfirmationWindowManagerClose", Confirmation, kWindowManagerClose, 0},
    {"NoticeConfirm", Notice, L"btnConfirm", 1},
    {"NoticeCloseButton", Notice, L"closebtn", 0},
    {"NoticeEscape", Notice, kEscape, 0},
    {"EditConfirm", EditWnd, L"btnConfirm", 1},
    {"EditCancel", EditWnd, L"btnCancel", 0},
    {"EditCloseButton", EditWnd, L"closebtn", 0},
    {"EditEscape", EditWnd, kEscape, 0},
    {"EditWindowManagerClose", EditWnd, kWindowManagerClose, 0},
    {"TextConfirm", TextWnd, L"btnConfirm", 1},
    {"TextCancel", TextWnd, L"btnCancel", 0},
    {"SettingsSave", Settings, L"btn_save_profile", 1},
    {"SettingsCloseButton", Settings, L"closebtn", 0},
    {"SettingsEscape", Settings, kEscape, 0},
    {"InputBoxOkKeepsBlanks", InputBox, L"btnOK", 1},
    {"InputBoxCancel", InputBox, L"btnCancel", 0},
    {"InputBoxCloseButton", InputBox, L"closebtn", 0},
    {"InputBoxEscape", InputBox, kEscape, 0},
    {"InputBoxWindowManagerClose", InputBox, kWindowManagerClose, 0},
    {"DigitalBoxOk", DigitalBox, L"btnOK", 35},
    {"DigitalBoxCancel", DigitalBox, L"btnCancel", kDigitalBoxCancelled},
    {"DigitalBoxCloseButton", DigitalBox, L"closebtn", kDigitalBoxCancelled},
    {"DigitalBoxEscape", DigitalBox, kEscape, kDigitalBoxCancelled},
    {"DigitalBoxWindowManagerClose", DigitalBox, kWindowManagerClose, kDigitalBoxCancelled},
};

class DialogResult : public ::testing::TestWithParam<stResultCase>, public DialogFixture {
protected:
    void SetUp() override { SetUpDialogs(); }
    void TearDown() override { TearDownDialogs(); }
};

TEST_P(DialogResult, AnswersWhatItsCallersRelyOn) {
    const stResultCase& c = GetParam();
    WhenOpen([&](HWND hwnd) {
        if (c.action == kEscape)
            PressEscape(hwnd);
        else if (c.action == kWindowManagerClose)
            host.RequestClose(hwnd);
        else
            EXPECT_TRUE(Click(hwnd, c.action)) << "no visible " << platform::win32::WideToUtf8(c.action);
    });
    EXPECT_EQ(c.open(ownerHwnd), c.expected);
    EXPECT_EQ(ModalCount(), 1);
}

TEST_P(DialogResult, IsModalOnItsOwnerAndCentredOnIt) {
    const stResultCase& c = GetParam();
    WhenOpen([&](HWND hwnd) {
        EXPECT_EQ(GetParent(hwnd), ownerHwnd);
        EXPECT_EQ(GetForegroundWindow(), hwnd);
        host.RequestClose(hwnd);
    });
    c.open(ownerHwnd);
    EXPECT_TRUE(OwnerWasDisabled());
    EXPECT_TRUE(IsWindowEnabled(ownerHwnd));
    RECT ownerRect{};
    GetWindowRect(ownerHwnd, &ownerRect);
    const RECT dialog = LastDialogRect();
    EXPECT_NEAR((dialog.left + dialog.right) / 2, (ownerRect.left + ownerRect.right) / 2, 1);
    EXPECT_NEAR((dialog.top + dialog.bottom) / 2, (ownerRect.top + ownerRect.bottom) / 2, 1);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogResult, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<stResultCase>& info) { return info.param.name; });

class MsgBoxTest : public DialogTest {};

TEST_F(MsgBoxTest, ShowsOnlyTheButtonsOfItsSetAndTheIconOfItsType) {
    struct stCase {
        UINT type;
        std::vector<LPCTSTR> shown;
        LPCTSTR icon;
    };
    const stCase cases[] = {
        {0x30, {L"btnOK"}, L"UI\\warning.png"},
        {0x24, {L"btnYes", L"btnNo"}, L"UI\\question.png"},
        {0x13, {L"btnYes", L"btnNo", L"btnCancel"}, L"UI\\error.png"},
        {0x41, {L"btnOK", L"btnCancel"}, L"UI\\info.png"},
    };
    const LPCTSTR all[] = {L"btnOK", L"btnCancel", L"btnRetry", L"btnYes", L"btnNo"};
    for (const stCase& c : cases) {
        WhenOpen([&](HWND hwnd) {
            for (LPCTSTR name : all) {
                const bool expected = std::find(c.shown.begin(), c.shown.end(), std::wstring_view(name)) != c.shown.end();
                EXPECT_EQ(Find(hwnd, name)->IsVisible(), expected)
                    << std::hex << c.type << " " << platform::win32::WideToUtf8(name);
            }
            EXPECT_EQ(Find(hwnd, L"labelIcon")->GetBkImage(), c.icon) << std::hex << c.type;
            EXPECT_FALSE(Find(hwnd, L"checkNoPrompt")->IsVisible());
            host.RequestClose(hwnd);
        });
        CMsgBox::ShowMsgBox(ownerHwnd, L"tip_text", L"tip_text", c.type, 0, nullptr, kMsgBoxNoPreset);
    }
}

TEST_F(MsgBoxTest, ShowsLanguageIdsAsTheirTextsAndOtherTextsAsTheyAre) {
    WhenOpen([&](HWND hwnd) {
        EXPECT_EQ(Find(hwnd, L"labelMessage")->GetText(),
                  DuiLib::CResourceManager::GetInstance()->GetText(L"are_you_sure_reset_device_text"));
        EXPECT_EQ(Find(hwnd, L"labelTitle")->GetText(), L"Firmware 1.2 %s");
        host.RequestClose(hwnd);
    });
    CMsgBox::ShowMsgBox(ownerHwnd, L"are_you_sure_reset_device_text", L"Firmware 1.2 %s", 0, 0, nullptr,
                        kMsgBoxNoPreset);
}

TEST_F(MsgBoxTest, ARememberedAnswerSkipsTheBoxAndGivesThePreset) {
    std::filesystem::remove(platform::win32::WideToUtf8(CMsgBox::RememberedAnswersPath()));
    WhenOpen([&](HWND hwnd) {
        EXPECT_TRUE(Click(hwnd, L"checkNoPrompt"));
        EXPECT_TRUE(Click(hwnd, L"btnYes"));
    });
    EXPECT_EQ(CMsgBox::ShowMsgBox(ownerHwnd, L"tip_text", L"tip_text", 0x24, 0, L"ask_sync", kMsgBoxNoPreset), IDYES);
    EXPECT_EQ(CMsgBox::ShowMsgBox(ownerHwnd, L"tip_text", L"tip_text", 0x24, 0, L"ask_sync", kMsgBoxNoPreset), IDYES);
    EXPECT_EQ(CMsgBox::ShowMsgBox(ownerHwnd, L"tip_text", L"tip_text", 0x24, 0, L"ask_sync", IDNO), IDNO);
    EXPECT_EQ(ModalCount(), 1);
}

TEST_F(MsgBoxTest, WithoutTickingTheBoxTheQuestionComesAgain) {
    std::filesystem::remove(platform::win32::WideToUtf8(CMsgBox::RememberedAnswersPath()));
    WhenOpen([&](HWND hwnd) {
        EXPECT_TRUE(Find(hwnd, L"checkNoPrompt")->IsVisible());
        EXPECT_TRUE(Click(hwnd, L"btnNo"));
    });
    CMsgBox::ShowMsgBox(ownerHwnd, L"tip_text", L"tip_text", 0x24, 0, L"ask_other", kMsgBoxNoPreset);
    CMsgBox::ShowMsgBox(ownerHwnd, L"tip_text", L"tip_text", 0x24, 0, L"ask_other", kMsgBoxNoPreset);
    EXPECT_EQ(ModalCount(), 2);
}

class NoticeTest : public DialogTest {};

TEST_F(NoticeTest, TheMessageIsAlsoItsTooltipAndEmptyTextsKeepTheLayouts) {
    WhenOpen([&](HWND hwnd) {
        const DuiLib::CDuiString text = DuiLib::CResourceManager::GetInstance()->GetText(L"download_failed_text");
        EXPECT_EQ(Find(hwnd, L"msg_text")->GetText(), text);
        EXPECT_EQ(Find(hwnd, L"msg_text")->GetToolTip(), text);
        EXPECT_EQ(Find(hwnd, L"title")->GetText(), L"tip_text");
        EXPECT_EQ(Find(hwnd, L"btnConfirm")->GetText(), L"confirm_text");
        EXPECT_TRUE(Click(hwnd, L"btnConfirm"));
    });
    EXPECT_EQ(CNotifyWnd::ShowNotifyWnd(ownerHwnd, L"", L"download_failed_text", L""), 1);
}

} // namespace
