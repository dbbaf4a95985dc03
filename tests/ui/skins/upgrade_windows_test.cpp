// The upgrading and result windows built from every standard archive: the bar never shows less than
// 5, a new title restarts a full bar, the user cannot close or move the upgrading window while the
// page can, and the result window closes with its confirm button. With KORVANE_RENDER_DIR set, each
// window is also rendered there in each language for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <skinkit/button.h>
#include <skinkit/offscreen_host.h>
#include <skinkit/paint_manager.h>
#include <skinkit/progress.h>

#include "WindowMessages.h"
#include "app/LanguageSetup.h"
#include "archive_window.h"
#include "../mainwnd/control_fit.h"
#include "controls/UpgradingWnd.h"
#include "core/ControlLookup.h"
#include "keymap/ControlRegistry.h"
#include "win32/text.h"

namespace {

const char* const kArchives[] = {"skin.dll", "skin_Morvessa.dll", "skin_Modern.dll", "skin_Modern_Dark.dll",
                                 "skin_Modern_Morvessa.dll", "skin_Modern_Dark_Morvessa.dll"};

class UpgradeWindows : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(skin_test::OpenArchive(GetParam()));
        ApplyLanguage(2);
        TakeSkinLookupMisses();
    }
    void TearDown() override {
        m_host.PumpUntilIdle();
        EXPECT_TRUE(TakeSkinLookupMisses().empty());
    }
    DuiLib::CProgressUI* Progress(CUpgradingWnd* window) {
        return dynamic_cast<DuiLib::CProgressUI*>(window->m_PaintManager.FindControl(L"progress"));
    }
    void Render(HWND hwnd, const std::string& what) { skin_test::Render(m_host, hwnd, GetParam(), what); }

    DuiLib::COffscreenHost m_host;
};

TEST_P(UpgradeWindows, TheBarNeverShowsLessThanFiveAndANewTitleRestartsAFullBar) {
    CUpgradingWnd* window = CUpgradingWnd::Open(nullptr);
    ASSERT_NE(window, nullptr);
    HWND hwnd = window->GetHWND();
    DuiLib::CProgressUI* bar = Progress(window);
    ASSERT_NE(bar, nullptr);
    struct Case {
        WPARAM sent;
        int shown;
    } cases[] = {{0, 5}, {4, 5}, {5, 5}, {37, 37}, {100, 100}, {101, 100}, {WPARAM(-1), 100}};
    for (const auto& c : cases) {
        SendMessageW(hwnd, WM_UPGRADE_PROGRESS, c.sent, 0);
        EXPECT_EQ(bar->GetValue(), c.shown) << c.sent;
    }
    SendMessageW(hwnd, WM_UPDATE_TITLE, 0, reinterpret_cast<LPARAM>(L"Upgrading(2)"));
    EXPECT_EQ(bar->GetValue(), 5);
    EXPECT_EQ(std::wstring(window->m_PaintManager.FindControl(L"title")->GetText().GetData()), L"Upgrading(2)");
    SendMessageW(hwnd, WM_UPGRADE_PROGRESS, 99, 0);
    SendMessageW(hwnd, WM_UPDATE_TITLE, 0, reinterpret_cast<LPARAM>(L"Upgrading(3)"));
    EXPECT_EQ(bar->GetValue(), 99);
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    m_host.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(hwnd));
    delete window;
}

TEST_P(UpgradeWindows, BothWindowsBuildInEveryLanguageWithNothingCutOff) {
    for (int language = 1; language <= 5; ++language) {
        ASSERT_TRUE(ApplyLanguage(language));
        CUpgradingWnd* upgrading = CUpgradingWnd::Open(nullptr);
        ASSERT_NE(upgrading, nullptr);
        SendMessageW(upgrading->GetHWND(), WM_UPGRADE_PROGRESS, 60, 0);
        Render(upgrading->GetHWND(), "upgrading_" + std::to_string(language));
        m_host.PumpUntilIdle();
        EXPECT_EQ(fit_test::ControlsCutOff(upgrading->m_PaintManager.GetRoot()), std::vector<std::string>{})
            << "language " << language;
        DestroyWindow(upgrading->GetHWND());
        delete upgrading;
        CUpgradeResultWnd* result = CUpgradeResultWnd::Open(nullptr, L"upgrade_fail_text", L"80000017");
        ASSERT_NE(result, nullptr);
        EXPECT_NE(std::wstring(result->m_PaintManager.FindControl(L"title")->GetText().GetData()), L"upgrade_fail_text");
        Render(result->GetHWND(), "upgrade_result_" + std::to_string(language));
        m_host.PumpUntilIdle();
        EXPECT_EQ(fit_test::ControlsCutOff(result->m_PaintManager.GetRoot()), std::vector<std::string>{})
            << "language " << language;
        DestroyWindow(result->GetHWND());
    }
}

TEST_P(UpgradeWindows, TheUserCannotCloseOrMoveTheUpgradingWindowButThePageCan) {
    CUpgradingWnd* window = CUpgradingWnd::Open(nullptr);
    ASSERT_NE(window, nullptr);
    HWND hwnd = window->GetHWND();
    RECT before{};
    GetWindowRect(hwnd, &before);
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessageW(hwnd, WM_SYSKEYDOWN, VK_F4, 0x20000000);
    SendMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE, 0);
    m_host.PumpUntilIdle();
    ASSERT_TRUE(IsWindow(hwnd)) << "closed by the user";
    RECT after{};
    GetWindowRect(hwnd, &after);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    m_host.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(hwnd));
    delete window;
}

TEST_P(UpgradeWindows, TheResultWindowShowsTheFailureAndClosesWithItsConfirmButton) {
    for (const wchar_t* name : {L"btnConfirm"}) {
        CUpgradeResultWnd* window = CUpgradeResultWnd::Open(nullptr, L"upgrade_fail_text", L"80000017");
        ASSERT_NE(window, nullptr);
        HWND hwnd = window->GetHWND();
        DuiLib::CControlUI* title = window->m_PaintManager.FindControl(L"title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(std::wstring(title->GetText().GetData()), L"Firmware upgrade failed");
        EXPECT_EQ(std::wstring(window->m_PaintManager.FindControl(L"content")->GetText().GetData()), L"80000017");
        auto* confirm = dynamic_cast<DuiLib::CButtonUI*>(window->m_PaintManager.FindControl(name));
        ASSERT_NE(confirm, nullptr);
        ASSERT_TRUE(confirm->Activate());
        m_host.PumpUntilIdle();
        EXPECT_FALSE(IsWindow(hwnd)); // and the window deleted itself
    }
}

TEST_P(UpgradeWindows, AnEmptyContentMakesTheResultWindowLower) {
    CUpgradeResultWnd* with = CUpgradeResultWnd::Open(nullptr, L"upgrade_fail_text", L"Launch upgrade failed!");
    CUpgradeResultWnd* without = CUpgradeResultWnd::Open(nullptr, L"upgrade_fail_text", L"");
    ASSERT_NE(with, nullptr);
    ASSERT_NE(without, nullptr);
    RECT a{}, b{};
    GetClientRect(with->GetHWND(), &a);
    GetClientRect(without->GetHWND(), &b);
    EXPECT_EQ(a.right - a.left, b.right - b.left);
    EXPECT_EQ((a.bottom - a.top) - (b.bottom - b.top), 18);
    DestroyWindow(with->GetHWND());
    DestroyWindow(without->GetHWND());
}

INSTANTIATE_TEST_SUITE_P(EveryArchive, UpgradeWindows, ::testing::ValuesIn(kArchives), skin_test::ArchiveName());

} // namespace
