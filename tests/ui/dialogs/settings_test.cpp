// The settings window reads and writes [General] Language of the program's ini by one table.
#include <skinkit/option.h>

#include "Ini.h"
#include "StaticPubFunc.h"
#include "controls/MenuProfileWnd.h"
#include "dialog_fixture.h"
#include "win32/text.h"

using namespace dialog_test;

namespace {

struct stLanguageCase {
    int value;
    LPCTSTR option;
};
const stLanguageCase kLanguages[] = {
    {1, L"opt_lang_chs"}, {2, L"opt_lang_en"}, {3, L"opt_lang_jp"}, {4, L"opt_lang_kr"}, {5, L"opt_lang_cht"},
};

class SettingsTest : public DialogTest {
protected:
    static void Store(int value) { CIni(GetProgramIniPath().c_str()).WriteInt(L"General", L"Language", value, 10); }
    static int Stored() { return CIni(GetProgramIniPath().c_str()).GetInt(L"General", L"Language", -1, 10); }
    static bool IsSelected(HWND hwnd, LPCTSTR option) {
        auto* control = dynamic_cast<DuiLib::COptionUI*>(Find(hwnd, option));
        return control && control->IsSelected();
    }
};

TEST_F(SettingsTest, PreselectsTheStoredLanguage) {
    for (const stLanguageCase& stored : kLanguages) {
        Store(stored.value);
        WhenOpen([&](HWND hwnd) {
            for (const stLanguageCase& other : kLanguages)
                EXPECT_EQ(IsSelected(hwnd, other.option), other.value == stored.value) << stored.value;
            EXPECT_TRUE(Click(hwnd, L"closebtn"));
        });
        EXPECT_EQ(CMenuProfileWnd::ShowMenuProfileWnd(ownerHwnd), 0);
    }
}

TEST_F(SettingsTest, SavingStoresTheSelectedLanguageThatIsShownNextTime) {
    for (const stLanguageCase& chosen : kLanguages) {
        Store(chosen.value == 2 ? 1 : 2);
        WhenOpen([&](HWND hwnd) {
            EXPECT_TRUE(Click(hwnd, chosen.option));
            EXPECT_TRUE(Click(hwnd, L"btn_save_profile"));
        });
        EXPECT_EQ(CMenuProfileWnd::ShowMenuProfileWnd(ownerHwnd), 1);
        EXPECT_EQ(Stored(), chosen.value) << platform::win32::WideToUtf8(chosen.option);
        WhenOpen([&](HWND hwnd) {
            EXPECT_TRUE(IsSelected(hwnd, chosen.option));
            host.RequestClose(hwnd);
        });
        CMenuProfileWnd::ShowMenuProfileWnd(ownerHwnd);
    }
}

TEST_F(SettingsTest, ClosingStoresNothing) {
    Store(3);
    WhenOpen([&](HWND hwnd) {
        EXPECT_TRUE(Click(hwnd, L"opt_lang_kr"));
        EXPECT_TRUE(Click(hwnd, L"closebtn"));
    });
    EXPECT_EQ(CMenuProfileWnd::ShowMenuProfileWnd(ownerHwnd), 0);
    EXPECT_EQ(Stored(), 3);
}

TEST_F(SettingsTest, AnUnknownStoredValueSelectsNothingAndSavingWithoutAChoiceKeepsIt) {
    Store(9);
    WhenOpen([&](HWND hwnd) {
        for (const stLanguageCase& language : kLanguages) EXPECT_FALSE(IsSelected(hwnd, language.option));
        EXPECT_TRUE(Click(hwnd, L"btn_save_profile"));
    });
    EXPECT_EQ(CMenuProfileWnd::ShowMenuProfileWnd(ownerHwnd), 1);
    EXPECT_EQ(Stored(), 9);
}

} // namespace
