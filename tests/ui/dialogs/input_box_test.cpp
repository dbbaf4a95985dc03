// The input box: what it shows, the hidden entry and its reveal box, the icon column.
#include <skinkit/edit.h>
#include <skinkit/option.h>
#include <skinkit/resources.h>

#include "controls/InputBox.h"
#include "dialog_fixture.h"

using namespace dialog_test;

namespace {

class InputBoxTest : public DialogTest {
protected:
    DuiLib::CEditUI* Edit(HWND hwnd) { return dynamic_cast<DuiLib::CEditUI*>(Find(hwnd, L"editInputText")); }
};

TEST_F(InputBoxTest, WithoutThePasswordFlagTheRevealBoxNeverShows) {
    WhenOpen([&](HWND hwnd) {
        EXPECT_FALSE(Find(hwnd, L"checkBoxShowPassword")->IsVisible());
        EXPECT_FALSE(Edit(hwnd)->IsPasswordMode());
        EXPECT_FALSE(Click(hwnd, L"checkBoxShowPassword"));
        EXPECT_TRUE(Click(hwnd, L"btnCancel"));
    });
    CInputBox::ShowInputBox(ownerHwnd, L"Name", L"tip_text", L"", 0, false);
}

TEST_F(InputBoxTest, WithThePasswordFlagTheEntryStartsHiddenAndTheBoxToggleIt) {
    std::vector<bool> hidden;
    WhenOpen([&](HWND hwnd) {
        hidden.push_back(Edit(hwnd)->IsPasswordMode());
        EXPECT_TRUE(Click(hwnd, L"checkBoxShowPassword"));
        hidden.push_back(Edit(hwnd)->IsPasswordMode());
        EXPECT_TRUE(Click(hwnd, L"checkBoxShowPassword"));
        hidden.push_back(Edit(hwnd)->IsPasswordMode());
        EXPECT_TRUE(Click(hwnd, L"btnOK"));
    });
    EXPECT_EQ(CInputBox::ShowInputBox(ownerHwnd, L"Share code", L"tip_text", L"s3cret", 0, true), L"s3cret");
    EXPECT_EQ(hidden, (std::vector<bool>{true, false, true}));
}

TEST_F(InputBoxTest, ShowsTheTextsAndFocusesTheEntry) {
    WhenOpen([&](HWND hwnd) {
        EXPECT_EQ(Find(hwnd, L"richeditTipText")->GetText(), L"Name of the profile");
        EXPECT_EQ(Find(hwnd, L"labelTitle")->GetText(),
                  DuiLib::CResourceManager::GetInstance()->GetText(L"setting_text"));
        EXPECT_EQ(Edit(hwnd)->GetText(), L"Race");
        EXPECT_EQ(WindowOf(hwnd)->m_PaintManager.GetFocus(), Edit(hwnd));
        wchar_t title[32] = {};
        GetWindowTextW(hwnd, title, 32);
        EXPECT_STREQ(title, L"Prompt");
        host.Text(L" 2");
        EXPECT_TRUE(Click(hwnd, L"btnOK"));
    });
    EXPECT_EQ(CInputBox::ShowInputBox(ownerHwnd, L"Name of the profile", L"setting_text", L"Race", 0, false),
              L"Race 2");
}

TEST_F(InputBoxTest, OkWithAnEmptyEntryAnswersEmpty) {
    WhenOpen([&](HWND hwnd) { EXPECT_TRUE(Click(hwnd, L"btnOK")); });
    EXPECT_EQ(CInputBox::ShowInputBox(ownerHwnd, L"Name", L"tip_text", nullptr, 0, false), L"");
}

TEST_F(InputBoxTest, TheIconFollowsTheIconType) {
    struct stCase {
        int type;
        bool column;
        LPCTSTR image;
    };
    const stCase cases[] = {{0, true, L"UI\\info.png"},    {1, true, L"UI\\question.png"}, {2, true, L"UI\\warning.png"},
                            {3, true, L"UI\\error.png"},   {4, false, nullptr},            {7, true, L"UI\\info.png"}};
    for (const stCase& c : cases) {
        WhenOpen([&](HWND hwnd) {
            EXPECT_EQ(Find(hwnd, L"vlPromptImg")->IsVisible(), c.column) << c.type;
            if (c.image) {
                EXPECT_EQ(Find(hwnd, L"labelPromptImg")->GetBkImage(), c.image) << c.type;
            }
            EXPECT_TRUE(Click(hwnd, L"btnCancel"));
        });
        CInputBox::ShowInputBox(ownerHwnd, L"Name", L"tip_text", L"", c.type, false);
    }
}

} // namespace
