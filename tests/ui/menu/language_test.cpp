// The settings item of the main menu: after a save the chosen language applies at once, without a
// restart, to every text the window shows, its title and tooltips, the menu, and the crash
// reporter's language file; closing the settings window changes nothing. Each language is rendered
// to <build>/gallery/menu_*.png.
#include <skinkit/resources.h>

#include "Ini.h"
#include "StaticPubFunc.h"
#include "app/LanguageSwitch.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "menu_fixture.h"
#include "win32/text.h"

using namespace menu_test;

namespace {

struct LanguageCase {
    int value;
    const wchar_t* option;
    const wchar_t* code;
    const wchar_t* startText;   // "start_setting_text"
    const wchar_t* darkTip;     // "ChangeSkinToDark_ttp"
    const wchar_t* settingText; // the menu's "menu_setting_text"
    const char* crashFile;
};

const LanguageCase kLanguages[] = {
    {1, L"opt_lang_chs", L"chs", L"开始设置", L"切换到深色主题", L"设置", "crashrpt_lang_ZH-CN.ini"},
    {2, L"opt_lang_en", L"en", L"Start setup", L"Switch to the dark theme", L"Settings",
     "crashrpt_lang_EN.ini"},
    {3, L"opt_lang_jp", L"jp", L"設定を開始", L"ダークテーマに切り替え", L"設定", "crashrpt_lang_JA.ini"},
    {4, L"opt_lang_kr", L"kr", L"설정 시작", L"어두운 테마로 전환", L"설정", "crashrpt_lang_KO.ini"},
    {5, L"opt_lang_cht", L"cht", L"開始設定", L"切換至深色主題", L"設定", "crashrpt_lang_EN.ini"},
};

std::string Gallery(const std::string& name) {
    const fs::path folder = fs::path(PROGRAM_DIR).parent_path() / "gallery";
    fs::create_directories(folder);
    return (folder / name).string();
}

class LanguageChange : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        fs::create_directories(InProgramFolder("Cr_lang_files"));
        for (const char* file : {"crashrpt_lang_ZH-CN.ini", "crashrpt_lang_EN.ini", "crashrpt_lang_JA.ini",
                                 "crashrpt_lang_KO.ini"})
            WriteFile(std::string("Cr_lang_files/") + file, file);
        fs::remove(InProgramFolder("crashrpt_lang.ini"));
    }
    // Chooses the settings item and saves `option` there.
    void SaveLanguage(const wchar_t* option) {
        WhenModal([this, option](HWND settings) {
            EXPECT_TRUE(Click(settings, option));
            EXPECT_TRUE(Click(settings, L"btn_save_profile"));
        });
        ASSERT_TRUE(Choose(L"menu_setting"));
    }
    static std::wstring Shown(DuiLib::CControlUI* control) {
        return DuiLib::CResourceManager::GetInstance()->GetText(control->GetText().GetData()).GetData();
    }
    std::wstring Title() {
        wchar_t title[256] = {};
        GetWindowTextW(hwnd, title, 256);
        return title;
    }
};

TEST_F(LanguageChange, EveryLanguageAppliesAtOnceToTextsTooltipsAndTheCrashReporter) {
    WriteFile("UIType.ini", "[General]\nUIType=1\nShowChangeUIType=1\n");
    Open<CMainWndModern>("skin_Modern.dll", 2);
    for (const LanguageCase& to : kLanguages) {
        SaveLanguage(to.option);
        host.PumpUntilIdle();
        const std::string code = platform::win32::WideToUtf8(to.code);
        EXPECT_EQ(std::wstring(DuiLib::CResourceManager::GetInstance()->GetLanguage().GetData()), to.code);
        // Waiting for a controller.
        EXPECT_EQ(
            Shown(Find(hwnd, L"btn_connect_device")),
            DuiLib::CResourceManager::GetInstance()->GetText(L"Device_is_not_connected_text").GetData());
        EXPECT_EQ(std::wstring(Find(hwnd, L"btnChangeThemeMode")->GetToolTip().GetData()), to.darkTip)
            << code;
        EXPECT_EQ(Title(), DuiLib::CResourceManager::GetInstance()->GetText(L"DariVozodazad_text").GetData());
        EXPECT_EQ(ReadFile("crashrpt_lang.ini"), to.crashFile) << code;
        EXPECT_TRUE(restarts.empty());

        ASSERT_TRUE(host.WritePng(hwnd, Gallery("menu_language_" + code + "_window.png")));
        DuiLib::CMenuWnd* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Shown(FindItem(menu->GetMenuRoot(), L"menu_setting")), to.settingText) << code;
        host.PumpUntilIdle();
        ASSERT_TRUE(host.WritePng(menu->GetHWND(), Gallery("menu_language_" + code + "_menu.png")));
        PostMessageW(menu->GetHWND(), WM_CLOSE, 0, 0);
        host.PumpUntilIdle();
    }
}

TEST_F(LanguageChange, TheClassicWindowShowsTheNewTextsInEveryLanguage) {
    Open<CMainWnd>("skin.dll", 2);
    std::string previous;
    for (const LanguageCase& to : kLanguages) {
        SaveLanguage(to.option);
        host.PumpUntilIdle();
        const std::string code = platform::win32::WideToUtf8(to.code);
        EXPECT_EQ(Shown(Find(hwnd, L"btn_start_setting")), to.startText) << code;
        const std::string png = Gallery("menu_language_" + code + "_classic.png");
        ASSERT_TRUE(host.WritePng(hwnd, png));
        // What is painted changed with the language.
        std::ifstream in(png, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(bytes, previous) << code;
        previous = bytes;
    }
}

TEST_F(LanguageChange, ClosingTheSettingsWindowChangesNothing) {
    Open<CMainWnd>("skin.dll", 3);
    WhenModal([this](HWND settings) {
        EXPECT_TRUE(Click(settings, L"opt_lang_kr"));
        EXPECT_TRUE(Click(settings, L"closebtn"));
    });
    ASSERT_TRUE(Choose(L"menu_setting"));
    EXPECT_EQ(modalCount, 1);
    EXPECT_EQ(std::wstring(DuiLib::CResourceManager::GetInstance()->GetLanguage().GetData()), L"jp");
    EXPECT_EQ(CIni(GetProgramIniPath().c_str()).GetInt(L"General", L"Language", -1, 10), 3);
    EXPECT_EQ(Shown(Find(hwnd, L"btn_start_setting")), L"設定を開始");
}

TEST_F(LanguageChange, AStoredValueOutsideTheTableKeepsTheLanguageButRefreshesTheTitle) {
    Open<CMainWnd>("skin.dll", 4);
    fs::remove(InProgramFolder("crashrpt_lang.ini")); // copied at start
    SetWindowTextW(hwnd, L"stale");
    WriteFile("Korvane.ini", "[General]\nLanguage=6\n");
    language_switch::ApplyStoredLanguage(*window, *static_cast<CMainWnd*>(window));
    host.PumpUntilIdle();
    EXPECT_EQ(std::wstring(DuiLib::CResourceManager::GetInstance()->GetLanguage().GetData()), L"kr");
    EXPECT_EQ(Title(), DuiLib::CResourceManager::GetInstance()->GetText(L"DariVozodazad_text").GetData());
    EXPECT_FALSE(fs::exists(InProgramFolder("crashrpt_lang.ini")));
}

} // namespace
