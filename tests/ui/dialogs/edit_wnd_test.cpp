// The text window's three forms: what each copies back, and the name rules of the placeholder form.
#include <skinkit/edit.h>
#include <skinkit/resources.h>

#include <ostream>
#include <string>

#include "controls/NormalEditWnd.h"
#include "win32/text.h"
#include "dialog_fixture.h"

using namespace dialog_test;

namespace {

class EditWndTest : public DialogTest {
protected:
    DuiLib::CEditUI* Edit(HWND hwnd) { return dynamic_cast<DuiLib::CEditUI*>(Find(hwnd, L"editInput")); }
    // Types `input` over the edit's text and confirms; returns the refusal shown, if any.
    std::wstring ConfirmWith(HWND hwnd, const std::wstring& input) {
        Edit(hwnd)->SetText(input.c_str());
        EXPECT_TRUE(Click(hwnd, L"btnConfirm"));
        return IsWindow(hwnd) ? std::wstring(Find(hwnd, L"labelError")->GetText().GetData()) : std::wstring();
    }
    static std::wstring Text(LPCTSTR id) { return DuiLib::CResourceManager::GetInstance()->GetText(id).GetData(); }
};

TEST(CodePoints, ASurrogatePairIsOneCharacter) {
    EXPECT_EQ(CountCodePoints(L""), 0u);
    EXPECT_EQ(CountCodePoints(L"配置一"), 3u);
    EXPECT_EQ(CountCodePoints(std::wstring{0xD83C, 0xDFAE, L'A'}), 2u);
    EXPECT_EQ(CountCodePoints(std::wstring{0xD83C, L'A'}), 2u);
    EXPECT_EQ(CountCodePoints(L"\U0001F3AE\U0001F3AE"), 2u);
}

struct stNameCase {
    const char* name;
    std::wstring input;
    bool accepted;
};

void PrintTo(const stNameCase& c, std::ostream* os) {
    *os << c.name;
}

const stNameCase kNameCases[] = {
    {"TenLetters", L"ABCDEFGHIJ", true},
    {"ElevenLetters", L"ABCDEFGHIJK", false},
    {"TenChineseCharacters", L"一二三四五六七八九十", true},
    {"TenEmoji", std::wstring(10, L'\U0001F3AE'), true},
    {"ElevenEmoji", std::wstring(11, L'\U0001F3AE'), false},
    {"OneBlank", L" ", true},
};

class EditWndName : public ::testing::WithParamInterface<stNameCase>, public EditWndTest {};

TEST_P(EditWndName, AcceptsOneToTenCharacters) {
    std::wstring refusal;
    WhenOpen([&](HWND hwnd) {
        refusal = ConfirmWith(hwnd, GetParam().input);
        if (IsWindow(hwnd)) {
            EXPECT_TRUE(Click(hwnd, L"btnCancel"));
        }
    });
    std::wstring text;
    const int result = CNormalEditWnd::ShowEditWndWithTip(ownerHwnd, text, L"save_text", L"tip_text", L"confirm_text",
                                                          L"cancel_text", true);
    if (GetParam().accepted) {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(text, GetParam().input);
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(text.empty());
        DuiLib::CDuiString expected;
        expected.Format(DuiLib::CResourceManager::GetInstance()->GetText(L"length_text_input_can_not_more_than_X_text"), 10);
        EXPECT_EQ(refusal, expected.GetData());
        EXPECT_NE(refusal.find(L"10"), std::wstring::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, EditWndName, ::testing::ValuesIn(kNameCases),
                         [](const ::testing::TestParamInfo<stNameCase>& info) { return info.param.name; });

TEST_F(EditWndTest, AnEmptyNameIsRefusedAndTheWindowStaysForAnother) {
    std::wstring refusal;
    WhenOpen([&](HWND hwnd) {
        refusal = ConfirmWith(hwnd, L"");
        EXPECT_TRUE(IsWindow(hwnd));
        ConfirmWith(hwnd, L"Race");
    });
    std::wstring text = L"old";
    EXPECT_EQ(CNormalEditWnd::ShowEditWndWithTip(ownerHwnd, text, L"save_text", L"tip_text", L"confirm_text",
                                                 L"cancel_text", false),
              1);
    EXPECT_EQ(refusal, Text(L"text_input_can_not_be_empty_text"));
    EXPECT_EQ(text, L"Race");
}

TEST_F(EditWndTest, ThePlaceholderIsTheTipsText) {
    WhenOpen([&](HWND hwnd) {
        EXPECT_EQ(Edit(hwnd)->GetTipValue(), Text(L"setting_text").c_str());
        EXPECT_TRUE(Click(hwnd, L"btnCancel"));
    });
    std::wstring text;
    CNormalEditWnd::ShowEditWndWithTip(ownerHwnd, text, L"save_text", L"setting_text", L"confirm_text", L"cancel_text",
                                       false);
}

TEST_F(EditWndTest, EditingCopiesBackOnlyOnConfirm) {
    WhenOpen([&](HWND hwnd) {
        EXPECT_EQ(Edit(hwnd)->GetText(), L"Macro 1");
        EXPECT_EQ(WindowOf(hwnd)->m_PaintManager.GetFocus(), Edit(hwnd));
        Edit(hwnd)->SetText(L"Macro 2");
        EXPECT_TRUE(Click(hwnd, L"btnCancel"));
    });
    std::wstring text = L"Macro 1";
    EXPECT_EQ(CNormalEditWnd::ShowEditWnd(ownerHwnd, text, L"save_text", L"confirm_text", L"cancel_text", true), 0);
    EXPECT_EQ(text, L"Macro 1");

    WhenOpen([&](HWND hwnd) { ConfirmWith(hwnd, L"Macro 2"); });
    EXPECT_EQ(CNormalEditWnd::ShowEditWnd(ownerHwnd, text, L"save_text", L"confirm_text", L"cancel_text", true), 1);
    EXPECT_EQ(text, L"Macro 2");
}

TEST_F(EditWndTest, EnterInTheEditConfirms) {
    WhenOpen([&](HWND hwnd) {
        host.Text(L"X");
        host.KeyPress(SDL_SCANCODE_RETURN);
    });
    std::wstring text = L"Pad";
    EXPECT_EQ(CNormalEditWnd::ShowEditWnd(ownerHwnd, text, L"save_text", L"confirm_text", L"cancel_text", true), 1);
    EXPECT_EQ(text.back(), L'X');
}

struct stPromptCase {
    const wchar_t* title;
    const wchar_t* prompt;  // null: the window shows no prompt line
};

void PrintTo(const stPromptCase& c, std::ostream* os) {
    *os << platform::win32::WideToUtf8(c.title);
}

const stPromptCase kPromptCases[] = {
    {L"save_text", L"name_prompt_text"},
    {L"new_macro_text", L"name_prompt_text"},
    {L"rename_text", L"new_name_prompt_text"},
    {L"import_config_text", L"import_code_prompt_text"},
    {L"import_macro_text", L"import_code_prompt_text"},
    {L"share_text", L"share_code_prompt_text"},
    {L"tip_text", nullptr},
};

class EditWndPrompt : public ::testing::WithParamInterface<stPromptCase>, public EditWndTest {};

TEST_P(EditWndPrompt, SaysWhatTheWindowAsksFor) {
    std::wstring shown;
    bool visible = true;
    WhenOpen([&](HWND hwnd) {
        DuiLib::CControlUI* prompt = Find(hwnd, L"labelPrompt");
        ASSERT_NE(prompt, nullptr);
        shown = prompt->GetText().GetData();
        visible = prompt->IsVisible();
        EXPECT_TRUE(Click(hwnd, L"btnCancel"));
    });
    std::wstring text;
    CNormalEditWnd::ShowEditWndWithTip(ownerHwnd, text, GetParam().title, L"custom_text", L"confirm_text",
                                       L"cancel_text", true);
    if (!GetParam().prompt) {
        EXPECT_FALSE(visible);
        return;
    }
    EXPECT_TRUE(visible);
    DuiLib::CDuiString expected;
    expected.Format(Text(GetParam().prompt).c_str(), 10);
    EXPECT_EQ(shown, expected.GetData());
    EXPECT_EQ(shown.find(L'%'), std::wstring::npos);
}

INSTANTIATE_TEST_SUITE_P(Titles, EditWndPrompt, ::testing::ValuesIn(kPromptCases));

TEST_F(EditWndTest, TheSavePromptNamesTheLongestName) {
    EXPECT_NE(std::wstring(CNormalEditWnd::PromptFor(L"save_text").GetData()).find(L"10"), std::wstring::npos);
    EXPECT_TRUE(CNormalEditWnd::PromptFor(nullptr).IsEmpty());
}

TEST_F(EditWndTest, TheTextFormShowsItReadOnlyAndSelectedForCopying) {
    WhenOpen([&](HWND hwnd) {
        EXPECT_EQ(Edit(hwnd)->GetText(), L"K7Q2ZP");
        EXPECT_TRUE(Edit(hwnd)->IsReadOnly());
        EXPECT_EQ(Find(hwnd, L"btnConfirm")->GetText(), Text(L"save_text").c_str());
        EXPECT_TRUE(Click(hwnd, L"btnConfirm"));
    });
    EXPECT_EQ(CNormalEditWnd::ShowTextWnd(ownerHwnd, L"K7Q2ZP", L"tip_text", L"save_text", L"cancel_text", true), 1);
}

} // namespace
