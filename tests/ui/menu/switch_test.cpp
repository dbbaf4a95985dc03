// The skin items of the main menu and the modern theme button: the confirmation box, what is written
// where start-up reads it, the restart command and the quit path that follows it.
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "menu_fixture.h"
#include "win32/text.h"

using namespace menu_test;

namespace {

const char kAllowChange[] = "[General]\nUIType=0\nShowChangeUIType=1\n";

std::string Folder() {
    return common_test::ProgramFolder().string() + "/";
}

class SkinChange : public MainWindowFixture {
protected:
    // Answers the confirmation box with the button and checks its text and caption.
    void AnswerWith(const wchar_t* button) {
        WhenModal([this, button](HWND box) {
            EXPECT_EQ(std::wstring(Find(box, L"labelMessage")->GetText().GetData()),
                      L"The new look takes effect after a restart. Restart the program now?");
            EXPECT_TRUE(Find(box, L"btnYes")->IsVisible());
            EXPECT_TRUE(Find(box, L"btnNo")->IsVisible());
            EXPECT_TRUE(Click(box, button));
        });
    }
    void ExpectRestartedOnce() {
        ASSERT_EQ(restarts.size(), 1u);
        EXPECT_EQ(restarts[0].strFile, Folder() + "Restart.sh");
        EXPECT_EQ(restarts[0].strParameters, "\"" + Folder() + "\" Korvane");
        // The program leaves through its quit path; Restart.sh waits for that.
        host.PumpUntilIdle();
        EXPECT_FALSE(IsWindow(hwnd));
    }
};

struct SkinItemCase {
    const wchar_t* item;
    const char* uiTypeBefore;
    const char* skinAfter;
    const char* uiTypeAfter;
};

TEST_F(SkinChange, ConfirmedSkinItemsWriteEditionAndLayoutThenRestart) {
    const SkinItemCase cases[] = {
        {L"menu_Skin_Modern_Talvusk", "[General]\nUIType=0\nShowChangeUIType=1\n", "0", "1"},
        {L"menu_Skin_Talvusk", "[General]\nUIType=1\nShowChangeUIType=1\n", "0", "0"},
    };
    for (const SkinItemCase& c : cases) {
        restarts.clear();
        WriteFile("Skin.ini", "[General]\nSkin=0\nThemeMode=1\n");
        WriteFile("UIType.ini", c.uiTypeBefore);
        Open<CMainWnd>("skin.dll");
        AnswerWith(L"btnYes");
        ASSERT_TRUE(Choose(c.item)) << platform::win32::WideToUtf8(c.item);
        EXPECT_EQ(modalCount, 1);
        const std::string skin = ReadFile("Skin.ini"), uiType = ReadFile("UIType.ini");
        EXPECT_NE(skin.find(std::string("Skin=") + c.skinAfter), std::string::npos) << skin;
        EXPECT_NE(skin.find("ThemeMode=1"), std::string::npos) << skin; // other keys stay
        EXPECT_NE(uiType.find(std::string("UIType=") + c.uiTypeAfter), std::string::npos) << uiType;
        EXPECT_NE(uiType.find("ShowChangeUIType=1"), std::string::npos) << uiType;
        ExpectRestartedOnce();
        mainwnd_test::DestroyAndDrain(hwnd);
        hwnd = nullptr;
        modalCount = 0;
    }
}

TEST_F(SkinChange, EveryItemWritesItsEditionAndLayout) {
    // Straight through the window's dispatch, for the items a pruned menu does not show.
    const SkinItemCase cases[] = {
        {L"menu_Skin_Talvusk", "", "0", "0"},
        {L"menu_Skin_Morvessa", "", "1", "0"},
        {L"menu_Skin_Modern_Talvusk", "", "0", "1"},
        {L"menu_Skin_Modern_Morvessa", "", "1", "1"},
    };
    for (const SkinItemCase& c : cases) {
        restarts.clear();
        WriteFile("Skin.ini", "[General]\nSkin=7\n");
        WriteFile("UIType.ini", "[General]\nUIType=7\n");
        Open<CMainWndModern>("skin_Modern.dll");
        AnswerWith(L"btnYes");
        EXPECT_TRUE(static_cast<CMainWndModern*>(window)->OnMenuClicked(c.item));
        EXPECT_NE(ReadFile("Skin.ini").find(std::string("Skin=") + c.skinAfter), std::string::npos);
        EXPECT_NE(ReadFile("UIType.ini").find(std::string("UIType=") + c.uiTypeAfter), std::string::npos);
        ExpectRestartedOnce();
        mainwnd_test::DestroyAndDrain(hwnd);
        hwnd = nullptr;
    }
}

TEST_F(SkinChange, DecliningWritesNothingAndStartsNothing) {
    for (const wchar_t* answer : {L"btnNo", L"closebtn"}) {
        WriteFile("Skin.ini", "[General]\nSkin=0\n");
        WriteFile("UIType.ini", kAllowChange);
        Open<CMainWnd>("skin.dll");
        AnswerWith(answer);
        ASSERT_TRUE(Choose(L"menu_Skin_Modern_Talvusk"));
        EXPECT_EQ(ReadFile("Skin.ini"), "[General]\nSkin=0\n");
        EXPECT_EQ(ReadFile("UIType.ini"), kAllowChange);
        EXPECT_TRUE(restarts.empty());
        EXPECT_TRUE(IsWindow(hwnd)); // the program keeps running
        EXPECT_FALSE(static_cast<CMainWnd*>(window)->OnMenuClicked(L"menu_Skin_Modern_Talvusk"));
        mainwnd_test::DestroyAndDrain(hwnd);
        hwnd = nullptr;
    }
}

TEST_F(SkinChange, TheThemeButtonSwapsLightAndDarkAndKeepsAnyOtherValue) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"0", "1"}, {"1", "0"}, {"5", "5"}, {nullptr, "1"}};
    for (const auto& c : cases) {
        restarts.clear();
        WriteFile("Skin.ini", c.before ? std::string("[General]\nThemeMode=") + c.before + "\n" : "");
        WriteFile("UIType.ini", "[General]\nUIType=1\n");
        Open<CMainWndModern>("skin_Modern.dll");
        AnswerWith(L"btnYes");
        ASSERT_TRUE(Click(hwnd, L"btnChangeThemeMode"));
        EXPECT_NE(ReadFile("Skin.ini").find(std::string("ThemeMode=") + c.after), std::string::npos)
            << (c.before ? c.before : "none") << ": " << ReadFile("Skin.ini");
        ExpectRestartedOnce();
        mainwnd_test::DestroyAndDrain(hwnd);
        hwnd = nullptr;
    }
}

TEST_F(SkinChange, DecliningTheThemeChangeKeepsTheTheme) {
    WriteFile("Skin.ini", "[General]\nThemeMode=0\n");
    Open<CMainWndModern>("skin_Modern.dll");
    AnswerWith(L"btnNo");
    ASSERT_TRUE(Click(hwnd, L"btnChangeThemeMode"));
    EXPECT_EQ(ReadFile("Skin.ini"), "[General]\nThemeMode=0\n");
    EXPECT_TRUE(restarts.empty());
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST(RestartCommand, QuotesTheFolderWithItsSeparatorAndANameWithBlanks) {
    const struct {
        const wchar_t* folder;
        const wchar_t* program;
        const char* file;
        const char* parameters;
    } cases[] = {
        {L"/opt/korvane/", L"Korvane", "/opt/korvane/Restart.sh", "\"/opt/korvane/\" Korvane"},
        {L"/home/a b/My Apps/", L"Korvane", "/home/a b/My Apps/Restart.sh", "\"/home/a b/My Apps/\" Korvane"},
        {L"/opt/k/", L"Korvane Beta", "/opt/k/Restart.sh", "\"/opt/k/\" \"Korvane Beta\""},
    };
    for (const auto& c : cases) {
        const skin_switch::stRestartCommand command = skin_switch::BuildRestartCommand(c.folder, c.program);
        EXPECT_EQ(command.strFile, c.file);
        EXPECT_EQ(command.strParameters, c.parameters);
    }
}

TEST(RestartCommand, TheShellGetsTheParametersAsTheScriptsTwoArguments) {
    const skin_switch::stRestartCommand command =
        skin_switch::BuildRestartCommand(L"/home/a b/My Apps/", L"Korvane Beta");
    int argc = 0;
    LPWSTR* argv =
        CommandLineToArgvW(platform::win32::Utf8ToWide("Restart.sh " + command.strParameters).c_str(), &argc);
    ASSERT_EQ(argc, 3);
    EXPECT_EQ(std::wstring(argv[1]), L"/home/a b/My Apps/");
    EXPECT_EQ(std::wstring(argv[2]), L"Korvane Beta");
    LocalFree(argv);
}

} // namespace
