// The online update dialog in every standard archive: the waiting, latest, optional and mandatory
// states, the notes in the user-interface language, the installer's failure, and a mandatory update
// ending the application whichever way the dialog is closed. With KORVANE_RENDER_DIR set, each state
// is rendered there.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

#include <skinkit/offscreen_host.h>
#include <skinkit/paint_manager.h>

#include "Ini.h"
#include "StaticPubFunc.h"
#include "Version.h"
#include "WindowMessages.h"
#include "app/LanguageSetup.h"
#include "app/UpdateDlg.h"
#include "archive_window.h"
#include "core/ControlLookup.h"
#include "keymap/ControlRegistry.h"
#include "web/WebServiceAccessCenter.h"
#include "win32/text.h"

namespace {

const char* const kArchives[] = {"skin.dll", "skin_Modern.dll", "skin_Modern_Dark_Morvessa.dll"};

// The worker's own update-check completions, so a test waits until the dialog's real check is over.
struct Checks {
    std::mutex lock;
    std::condition_variable changed;
    int count = 0;
    static void On(std::string, int, stUpdateInfo, void* user) {
        auto* self = static_cast<Checks*>(user);
        std::lock_guard<std::mutex> guard(self->lock);
        ++self->count;
        self->changed.notify_all();
    }
    static void OnInstall(std::string, int, void* user) { On("", 0, stUpdateInfo{}, user); }
    bool WaitFor(int n) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(120), [&] { return count >= n; });
    }
};

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QuitApp) SetWindowLongPtrW(hwnd, GWLP_USERDATA, GetWindowLongPtrW(hwnd, GWLP_USERDATA) + 1);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class UpdateDialog : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(skin_test::OpenArchive(GetParam()));
        Language(2);
        // Nothing answers there: the dialog's own check fails (result 1), which changes nothing.
        web_service::SetHosts({"http://127.0.0.1:1/dev/", "http://127.0.0.1:1", "http://127.0.0.1:1/ip"});
        CWebServiceAccessCenter::GetInstance()->RegisterCallbackNoticeCompleteGetUpdateInfo("zz-test", {&Checks::On, &m_checks});
        CWebServiceAccessCenter::GetInstance()->RegisterCallbackNoticeCompleteDownloadInstall("zz-test",
                                                                                             {&Checks::OnInstall, &m_installs});
        WNDCLASSW wc{};
        wc.lpfnWndProc = &MainProc;
        wc.lpszClassName = L"UPDATE_TEST_MAIN";
        RegisterClassW(&wc);
        m_main = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        TakeSkinLookupMisses();
    }
    void TearDown() override {
        Discard();
        CWebServiceAccessCenter::GetInstance()->RemoveCallbackNoticeCompleteGetUpdateInfo("zz-test");
        CWebServiceAccessCenter::GetInstance()->RemoveCallbackNoticeCompleteDownloadInstall("zz-test");
        DestroyWindow(m_main);
        m_host.PumpUntilIdle();
        EXPECT_TRUE(TakeSkinLookupMisses().empty());
        web_service::ResetHosts();
    }
    void Language(int value) {
        ASSERT_TRUE(ApplyLanguage(value));
        CIni(GetProgramIniPath().c_str()).WriteInt(L"General", L"Language", value, 10);
    }
    // The dialog gone (its window destroyed when still there) and the completions counted anew.
    void Discard() {
        if (!m_dialog) return;
        if (IsWindow(m_dialog->GetHWND())) DestroyWindow(m_dialog->GetHWND());
        m_host.PumpUntilIdle();
        delete m_dialog;
        m_dialog = nullptr;
        std::lock_guard<std::mutex> guard(m_checks.lock);
        m_checks.count = 0;
    }
    // Opens the dialog and waits until its own check has come back.
    void Open() {
        Discard();
        m_dialog = new CUpdateDlg();
        m_dialog->m_hMainWnd = m_main;
        ASSERT_NE(m_dialog->Create(m_main, L"", 0x96C80000, 0), nullptr);
        m_dialog->ShowWindow(true, true);
        m_host.PumpUntilIdle();
        ASSERT_TRUE(m_checks.WaitFor(1));
        m_host.PumpUntilIdle();
    }
    void Complete(int result, const stUpdateInfo& info) {
        CUpdateDlg::OnNoticeCompleteGetUpdateInfo(m_dialog->GetUpdateInfoMission(), result, info, m_dialog);
        m_host.PumpUntilIdle();
    }
    DuiLib::CControlUI* Find(const wchar_t* name) { return m_dialog->m_PaintManager.FindControl(name); }
    std::wstring TextOf(const wchar_t* name) { return Find(name)->GetText().GetData(); }
    int Quits() { return static_cast<int>(GetWindowLongPtrW(m_main, GWLP_USERDATA)); }
    void Render(const std::string& what) { skin_test::Render(m_host, m_dialog->GetHWND(), GetParam(), "update_" + what); }
    static stUpdateInfo Info() {
        stUpdateInfo info;
        info.LastVersion = "1.0.5.0";
        info.UpdateInfo_zh_cn = "1. 新增功能";
        info.UpdateInfo_en_us = "1. New features\n2. Fixes";
        info.UpdateInfo_ja_JP = "1. 新機能";
        info.UpdateInfo_ko_KR = "1. 새 기능";
        info.UpdateInfo_zh_tw = "1. 新增功能（繁）";
        return info;
    }

    DuiLib::COffscreenHost m_host;
    Checks m_checks;
    Checks m_installs;
    CUpdateDlg* m_dialog = nullptr;
    HWND m_main = nullptr;
};

TEST_P(UpdateDialog, WaitsForTheCheckAndAFailedCheckChangesNothing) {
    Open();
    EXPECT_FALSE(Find(L"btnUpdate")->IsVisible());
    EXPECT_TRUE(Find(L"btnOK")->IsVisible());
    EXPECT_FALSE(Find(L"btnOK")->IsEnabled());
    EXPECT_FALSE(Find(L"richeditVersionInfo")->IsVisible());
    EXPECT_EQ(TextOf(L"labelTips"), L"Getting version information, please wait…");
    Render("waiting");
}

TEST_P(UpdateDialog, TheLatestVersionEnablesOk) {
    Open();
    Complete(2, Info());
    EXPECT_TRUE(Find(L"btnOK")->IsEnabled());
    EXPECT_FALSE(Find(L"btnUpdate")->IsVisible());
    EXPECT_NE(TextOf(L"labelTips").find(GetExeFileVersion()), std::wstring::npos) << "the version in the line";
    EXPECT_EQ(TextOf(L"labelTips").find(L"%s"), std::wstring::npos);
    Render("latest");
}

TEST_P(UpdateDialog, ANewerVersionShowsItsNotesInTheLanguageAndOffersTheUpdate) {
    struct Case {
        int language;
        const wchar_t* notes;
    } cases[] = {{1, L"1. 新增功能"}, {2, L"1. New features\n2. Fixes"}, {3, L"1. 新機能"},
                 {4, L"1. 새 기능"},   {5, L"1. 新增功能（繁）"},           {7, L"1. New features\n2. Fixes"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CUpdateDlg::ReleaseNotesFor(Info(), c.language), c.notes) << c.language;
    }
    stUpdateInfo noChinese = Info();
    noChinese.UpdateInfo_zh_cn.clear();
    EXPECT_EQ(CUpdateDlg::ReleaseNotesFor(noChinese, 2), L"A new version of the software has been released.");

    Open();
    Complete(4, Info());
    EXPECT_TRUE(Find(L"btnUpdate")->IsVisible());
    EXPECT_FALSE(Find(L"btnOK")->IsVisible());
    EXPECT_TRUE(Find(L"richeditVersionInfo")->IsVisible());
    EXPECT_EQ(TextOf(L"richeditVersionInfo"), L"1. New features\n2. Fixes");
    EXPECT_NE(TextOf(L"labelTips").find(L"1.0.5.0"), std::wstring::npos);
    EXPECT_TRUE(TextOf(L"labelPrompt").empty());
    Render("optional");
    // Closing an optional update leaves the application running.
    SendMessageW(m_dialog->GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0);
    m_host.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(m_dialog->GetHWND()));
    EXPECT_EQ(Quits(), 0);
}

TEST_P(UpdateDialog, AMandatoryUpdateEndsTheApplicationWhicheverWayItIsClosed) {
    for (bool windowManager : {false, true}) {
        SetWindowLongPtrW(m_main, GWLP_USERDATA, 0);
        Open();
        Complete(3, Info());
        EXPECT_EQ(TextOf(L"labelPrompt"), L"This version is too old and can no longer be used. Please update.");
        if (!windowManager) Render("mandatory");
        if (windowManager) {
            SendMessageW(m_dialog->GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
            // The update button is pressed and the installer cannot be fetched (nothing answers).
            m_dialog->m_PaintManager.SendNotify(Find(L"btnUpdate"), L"click");
            EXPECT_FALSE(Find(L"btnUpdate")->IsEnabled());
            EXPECT_EQ(TextOf(L"labelPrompt"), L"Downloading the update, please wait…");
            ASSERT_TRUE(m_installs.WaitFor(1));
        }
        m_host.PumpUntilIdle();
        EXPECT_FALSE(IsWindow(m_dialog->GetHWND())) << windowManager;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        EXPECT_EQ(Quits(), 1) << windowManager;
    }
}

TEST_P(UpdateDialog, ACompletionOfAnotherMissionIsIgnored) {
    Open();
    CUpdateDlg::OnNoticeCompleteGetUpdateInfo("{00000000-0000-0000-0000-000000000000}", 3, Info(), m_dialog);
    m_host.PumpUntilIdle();
    EXPECT_FALSE(Find(L"btnUpdate")->IsVisible());
    EXPECT_TRUE(TextOf(L"labelPrompt").empty());
}

TEST_P(UpdateDialog, BuildsInEveryLanguage) {
    for (int language = 1; language <= 5; ++language) {
        Language(language);
        Open();
        Complete(3, Info());
        EXPECT_EQ(TextOf(L"labelTips").find(L"%s"), std::wstring::npos) << language;
        Render("mandatory_" + std::to_string(language));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryArchive, UpdateDialog, ::testing::ValuesIn(kArchives), skin_test::ArchiveName());

} // namespace
