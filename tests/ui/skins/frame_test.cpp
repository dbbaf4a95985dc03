// The frame of both main windows, built from the standard archives: the function options show their
// pages, and the close button and the window manager's close both take the quit path.
#include <gtest/gtest.h>

#include <skinkit/button.h>
#include <skinkit/layouts.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/option.h>
#include <skinkit/paint_manager.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ProgramFolder.h"
#include "app/LanguageSetup.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "keymap/ControlRegistry.h"
#include "win32/text.h"

namespace {

template <class Window> class Frame : public ::testing::Test {
protected:
    void Open(const char* archive) {
        const std::wstring folder = platform::win32::Utf8ToWide(PROGRAM_DIR) + L"/";
        DuiLib::CPaintManagerUI::SetResourceType(2);
        DuiLib::CPaintManagerUI::SetResourcePath(folder.c_str());
        ASSERT_TRUE(DuiLib::CPaintManagerUI::SetResourceZip(platform::win32::Utf8ToWide(archive).c_str()));
        RegisterCustomControls();
        m_window = new Window();
        m_hWnd = m_window->Create(nullptr, L"Veltrano", 0x100, 0, 0, 0, 1280, 720);
        ASSERT_NE(m_hWnd, nullptr);
        m_window->ShowWindow(true, true);
        m_host.PumpUntilIdle();
    }
    // Opens the window with neither spelling of the log folder in the program folder.
    void OpenWithoutLogFolders(const char* archive) {
        for (const char* folder : {"log", "Log"}) std::filesystem::remove_all(common_test::ProgramFolder() / folder);
        Open(archive);
    }
    void TearDown() override {
        if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
        DrainQuit();
    }
    template <class T = DuiLib::CControlUI> T* Find(const wchar_t* name) {
        return dynamic_cast<T*>(m_window->m_PaintManager.FindControl(name));
    }
    int Page(const wchar_t* tabs) { return Find<DuiLib::CTabLayoutUI>(tabs)->GetCurSel(); }
    // Whether a WM_QUIT is waiting; removes it (and what is queued before it).
    static bool DrainQuit() {
        MSG msg;
        bool quit = false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                quit = true;
            else
                DispatchMessageW(&msg);
        }
        return quit;
    }

    DuiLib::COffscreenHost m_host;
    Window* m_window = nullptr;
    HWND m_hWnd = nullptr;
};

using ClassicFrame = Frame<CMainWnd>;
using ModernFrame = Frame<CMainWndModern>;

TEST_F(ClassicFrame, EachLeftBarOptionShowsItsPage) {
    Open("skin.dll");
    const struct {
        const wchar_t* option;
        int page;
    } cases[] = {{L"opt_light", 2},     {L"opt_setting", 3},     {L"opt_macro", 4}, {L"opt_upgrade", 6},
                 {L"opt_keystrock", 7}, {L"opt_calibration", 8}, {L"opt_debug", 9}};
    // The firmware option also shows the upgrade notes, modally.
    int notes = 0;
    m_host.SetModalLoopHook([&](HWND dialog) {
        ++notes;
        DestroyWindow(dialog);
    });
    for (const auto& c : cases) {
        auto* option = Find<DuiLib::COptionUI>(c.option);
        ASSERT_NE(option, nullptr) << platform::win32::WideToUtf8(c.option);
        option->Selected(true);
        EXPECT_EQ(Page(L"tabLayoutMain"), c.page) << platform::win32::WideToUtf8(c.option);
    }
    m_host.SetModalLoopHook(nullptr);
    EXPECT_EQ(notes, 1);
}

TEST_F(ClassicFrame, TheKeyTestHidesTheBottomBarAndOtherOptionsShowIt) {
    Open("skin.dll");
    DuiLib::CControlUI* bottom = Find(L"bottom_bar");
    // The left bar opens with the connect button.
    Find(L"left_bar")->SetVisible(true);
    ASSERT_TRUE(Find(L"opt_keystrock")->Activate());
    EXPECT_FALSE(bottom->IsVisible());
    ASSERT_TRUE(Find(L"opt_light")->Activate());
    EXPECT_TRUE(bottom->IsVisible());
}

TEST_F(ClassicFrame, TheWindowMakesTheLoggersFolderAndNoSecondOne) {
    OpenWithoutLogFolders("skin.dll");
    EXPECT_TRUE(std::filesystem::is_directory(common_test::ProgramFolder() / "Log"));
    EXPECT_FALSE(std::filesystem::exists(common_test::ProgramFolder() / "log"));
}

TEST_F(ClassicFrame, TheCalibrationOptionIsHiddenAtStart) {
    Open("skin.dll");
    EXPECT_FALSE(Find(L"opt_calibration")->IsVisible());
}

TEST_F(ClassicFrame, TheCloseButtonClosesTheWindowAndQuits) {
    Open("skin_Morvessa.dll");
    ASSERT_TRUE(Find(L"closebtn")->Activate());
    m_host.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(m_hWnd));
    EXPECT_TRUE(DrainQuit());
}

TEST_F(ClassicFrame, TheWindowManagersCloseTakesTheQuitPathOfTheCloseButton) {
    Open("skin.dll");
    SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(DrainQuit());
    EXPECT_FALSE(IsWindow(m_hWnd));
}

TEST_F(ModernFrame, TheThemeButtonsTooltipShowsInTheTooltipsMessageElementOnly) {
    Open("skin_Modern.dll");
    DuiLib::CControlUI* theme = Find(L"btnChangeThemeMode");
    ASSERT_NE(theme, nullptr);
    // Light theme: the button offers the dark one, in the current language.
    EXPECT_STREQ(theme->GetToolTip().GetData(),
                 DuiLib::CResourceManager::GetInstance()->GetText(L"ChangeSkinToDark_ttp").GetData());
    EXPECT_STRNE(theme->GetToolTip().GetData(), L"ChangeSkinToDark_ttp");
    EXPECT_EQ(m_window->QueryToolTipText(theme, L"tooltip_msg"), theme->GetToolTip());
    EXPECT_TRUE(m_window->QueryToolTipText(theme, L"tooltip_title").IsEmpty());
}

TEST_F(ModernFrame, ATooltipIsAsWideAsItsTextAndStaysInsideTheWindow) {
    const struct {
        const char* archive;
        int language;
    } cases[] = {{"skin_Modern.dll", 2}, {"skin_Modern_Dark.dll", 4}};
    for (const auto& c : cases) {
        Open(c.archive);
        ASSERT_TRUE(ApplyLanguage(c.language));
        m_window->UpdateLanguage();
        m_host.PumpUntilIdle();
        // Less than the widest tip from the window's right edge.
        DuiLib::CControlUI* control = Find(L"btnChangeThemeMode");
        ASSERT_NE(control, nullptr);
        const RECT at = control->GetPos();
        m_host.MoveMouse(m_hWnd, POINT{at.left - 40, at.bottom + 40});
        m_host.MoveMouse(m_hWnd, POINT{at.right - 2, (at.top + at.bottom) / 2});
        m_host.PumpUntilIdle();
        m_host.AdvanceClock(500);
        m_host.PumpUntilIdle();
        const HWND tip = FindWindowW(L"DuiToolTipWnd", nullptr);
        ASSERT_NE(tip, nullptr) << c.archive;
        RECT window{}, shown{};
        GetWindowRect(m_hWnd, &window);
        GetWindowRect(tip, &shown);
        EXPECT_GE(shown.left, window.left) << c.archive;
        EXPECT_LE(shown.right, window.right) << c.archive;
        EXPECT_LE(shown.bottom, window.bottom) << c.archive;
        EXPECT_LT(shown.right - shown.left, 320) << c.archive << ": a short tip in the widest box";
        EXPECT_GT(shown.right - shown.left, 40) << c.archive;
        if (const char* dir = std::getenv("KORVANE_RENDER_DIR")) {
            m_host.PumpUntilIdle();
            m_host.WritePng(tip, std::string(dir) + "/tooltip_" + c.archive + ".png");
        }
        TearDown();
    }
    ApplyLanguage(2);
}

TEST_F(ModernFrame, AShowHideHotKeyHeldElsewhereIsToldByAToast) {
    ASSERT_TRUE(RegisterHotKey(nullptr, 77, MOD_ALT | MOD_CONTROL | MOD_SHIFT, 'D'));
    std::vector<std::wstring> toasts;
    // The text is read before anything is pumped: the toast's own close timer may run in a pump on a
    // slow machine and take the window away first.
    m_host.SetModalLoopHook([&](HWND dialog) {
        auto* window = dynamic_cast<DuiLib::WindowImplBase*>(
            reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(dialog, GWLP_USERDATA)));
        if (DuiLib::CControlUI* text = window ? window->m_PaintManager.FindControl(L"labelText") : nullptr)
            toasts.push_back(text->GetText().GetData());
        DestroyWindow(dialog);
    });
    Open("skin_Modern_Dark.dll");
    m_host.SetModalLoopHook(nullptr);
    UnregisterHotKey(nullptr, 77);
    const std::wstring told =
        DuiLib::CResourceManager::GetInstance()->GetText(L"RegisterGlobalHotkeyFailed_tips_text").GetData();
    EXPECT_EQ(toasts, std::vector<std::wstring>{told});
    EXPECT_NE(told, L"RegisterGlobalHotkeyFailed_tips_text");
}

TEST_F(ModernFrame, TheWindowMakesTheLoggersFolderAndNoSecondOne) {
    OpenWithoutLogFolders("skin_Modern.dll");
    EXPECT_TRUE(std::filesystem::is_directory(common_test::ProgramFolder() / "Log"));
    EXPECT_FALSE(std::filesystem::exists(common_test::ProgramFolder() / "log"));
}

TEST_F(ModernFrame, EachFunctionOptionShowsItsPageOnlyWhenSelected) {
    Open("skin_Modern.dll");
    const wchar_t* options[] = {L"optionMainFunctionTest",     L"optionMainFunctionConfig",
                                L"optionMainFunctionLight",    L"optionMainFunctionMacro",
                                L"optionMainFunctionFirmware", L"optionMainFunctionSetting"};
    for (int page = 5; page >= 0; --page) {
        Find<DuiLib::COptionUI>(options[page])->Selected(true);
        EXPECT_EQ(Page(L"tabLayoutMainFunctions"), page);
    }
    // Unselecting an option leaves the page where it is.
    Find<DuiLib::COptionUI>(options[0])->Selected(false);
    EXPECT_EQ(Page(L"tabLayoutMainFunctions"), 0);
}

TEST_F(ModernFrame, TheConnectButtonWaitsDisabledAtStartAndHasTheViewsFocusOnceItAnswers) {
    Open("skin_Modern_Dark.dll");
    DuiLib::CControlUI* connect = Find(L"btn_connect_device");
    ASSERT_NE(connect, nullptr);
    EXPECT_FALSE(connect->IsEnabled());
    EXPECT_NE(m_window->m_PaintManager.GetFocus(), connect);
    connect->SetEnabled(true);
    auto* tabs = Find<DuiLib::CTabLayoutUI>(L"tabLayoutMain");
    ASSERT_NE(tabs, nullptr);
    tabs->SelectItem(1);
    tabs->SelectItem(0);
    m_host.PumpUntilIdle();
    EXPECT_EQ(m_window->m_PaintManager.GetFocus(), connect) << "back on the connect view";
}

TEST_F(ModernFrame, TheCloseButtonClosesTheWindowAndQuits) {
    Open("skin_Modern_Dark_Morvessa.dll");
    ASSERT_TRUE(Find(L"closebtn")->Activate());
    m_host.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(m_hWnd));
    EXPECT_TRUE(DrainQuit());
}

TEST_F(ModernFrame, TheRepairToolButtonShowsOnlyOutsideThePartnerEdition) {
    const std::filesystem::path skinIni = common_test::ProgramFolder() / "Skin.ini";
    std::ofstream(skinIni) << "[General]\nSkin=1\n";
    Open("skin_Modern_Morvessa.dll");
    EXPECT_FALSE(Find(L"btnMendrelDownload")->IsVisible());
    TearDown();
    std::ofstream(skinIni) << "[General]\nSkin=0\n";
    Open("skin_Modern.dll");
    EXPECT_TRUE(Find(L"btnMendrelDownload")->IsVisible());
    std::filesystem::remove(skinIni);
}

} // namespace
