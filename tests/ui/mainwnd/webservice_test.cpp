// The main windows' web-service steps against the stand-in service on free loopback ports: the
// start-up update check opens the update dialog only for a version the program may no longer be used
// with, the IP look-up stores the address in the program's ini, and a destroyed window's callbacks are
// gone before later missions complete.
#include <gtest/gtest.h>

#include <skinkit/offscreen_host.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Ini.h"
#include "ProgramFolder.h"
#include "StaticPubFunc.h"
#include "TempDir.h"
#include "app/MainWnd.h"
#include "app/MainWndModern.h"
#include "app/WebServiceSteps.h"
#include "core/DoEverythingCenter.h"
#include "main_window.h"
#include "stand_in.h"
#include "web/WebService.h"
#include "web/WebServiceAccessCenter.h"

namespace fs = std::filesystem;

namespace {

std::atomic<int> g_dialogsOpened{0};
std::atomic<HWND> g_dialogOwner{nullptr};

bool RecordDialog(HWND hMainWnd) {
    g_dialogOwner = hMainWnd;
    ++g_dialogsOpened;
    return true;
}

// The published version file with the given newest and oldest usable versions.
std::string VersionFile(const char* last, const char* userMin) {
    return std::string("[VersionInfo]\nLastVersion=") + last + "\nLastVersionURL=https://h/a.sh\nLastVersionMD5=00\nUserMinVersion=" +
           userMin + "\n[LastVersionUpdateInfo_en-us]\nnotes\n[LastVersionUpdateInfoEnd_en-us]\n";
}

struct Case {
    const char* name;
    const char* archive;
    const char* last;
    const char* userMin;
    int code;    // the worker's completion code
    int dialogs; // update dialogs opened at start-up
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class WebServiceSteps : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        fs::remove(GetProgramIniPath());
        m_server = web_test::StartStandIn(m_dir.path());
        g_dialogsOpened = 0;
        g_dialogOwner = nullptr;
        main_wnd::SetUpdateDialogOpener(&RecordDialog);
        center()->RegisterCallbackNoticeCompleteGetUpdateInfo("zz-test", {&OnUpdateInfo, this});
        center()->RegisterCallbackNoticeCompleteGetIpInfo("zz-test", {&OnIpInfo, this});
        center()->RegisterCallbackNoticeCompleteDownloadToFile("zz-test", {&OnFile, this});
    }
    void TearDown() override {
        mainwnd_test::DestroyAndDrain(m_hWnd);
        center()->RemoveCallbackNoticeCompleteGetUpdateInfo("zz-test");
        center()->RemoveCallbackNoticeCompleteGetIpInfo("zz-test");
        center()->RemoveCallbackNoticeCompleteDownloadToFile("zz-test");
        main_wnd::SetUpdateDialogOpener(nullptr);
        m_server->Stop();
        web_service::ResetHosts();
    }
    static CWebServiceAccessCenter* center() { return CWebServiceAccessCenter::GetInstance(); }

    void Publish(const char* last, const char* userMin) {
        webservice::Fault fault;
        fault.body = VersionFile(last, userMin);
        m_server->switches().Set("/Support/PC_app/Quelvar_LastVersionNo.zip", fault);
    }
    void Open(const char* archive) {
        mainwnd_test::UseArchive(archive);
        if (std::string(archive).find("Modern") != std::string::npos)
            m_hWnd = mainwnd_test::CreateShown(*new CMainWndModern(), m_host);
        else
            m_hWnd = mainwnd_test::CreateShown(*new CMainWnd(), m_host);
        ASSERT_NE(m_hWnd, nullptr);
    }
    // Runs the window's messages until the condition holds; false after a generous wait.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        for (m_host.PumpUntilIdle(); !done(); m_host.PumpUntilIdle()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_host.Pump(20); // waits for the host to be woken, at most this long
        }
        m_host.PumpUntilIdle();
        return true;
    }
    int UpdateChecks() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_updateChecks;
    }
    int LastUpdateCode() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lastUpdateCode;
    }
    int FileDownloads() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_fileDownloads;
    }
    int IpLookUps() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_ipLookUps;
    }

    static void OnUpdateInfo(std::string, int nCode, stUpdateInfo, void* user) {
        auto* self = static_cast<WebServiceSteps*>(user);
        std::lock_guard<std::mutex> lock(self->m_lock);
        ++self->m_updateChecks;
        self->m_lastUpdateCode = nCode;
    }
    static void OnFile(std::string, int nCode, void* user) {
        auto* self = static_cast<WebServiceSteps*>(user);
        std::lock_guard<std::mutex> lock(self->m_lock);
        ++self->m_fileDownloads;
        self->m_fileCodes += std::to_string(nCode) + " ";
    }
    static void OnIpInfo(std::string, int, stIpInfo, void* user) {
        auto* self = static_cast<WebServiceSteps*>(user);
        std::lock_guard<std::mutex> lock(self->m_lock);
        ++self->m_ipLookUps;
    }

    testing_support::TempDir m_dir;
    std::unique_ptr<webservice::Server> m_server;
    DuiLib::COffscreenHost m_host;
    HWND m_hWnd = nullptr;
    std::mutex m_lock;
    int m_updateChecks = 0;
    int m_lastUpdateCode = 0;
    int m_ipLookUps = 0;
    int m_fileDownloads = 0;
    std::string m_fileCodes; // the download codes in order
};

TEST_P(WebServiceSteps, StartUpCheckOpensTheUpdateDialogOnlyForAMandatoryVersion) {
    const Case& c = GetParam();
    Publish(c.last, c.userMin);
    Open(c.archive);
    // The test's callback is named after the window's, so the window's answer is posted by then.
    ASSERT_TRUE(PumpUntil([&] { return UpdateChecks() >= 1; }));
    EXPECT_EQ(LastUpdateCode(), c.code);
    EXPECT_EQ(g_dialogsOpened.load(), c.dialogs);
    if (c.dialogs) {
        EXPECT_EQ(g_dialogOwner.load(), m_hWnd);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Versions, WebServiceSteps,
    ::testing::Values(Case{"MandatoryOpensTheDialogClassic", "skin.dll", "1.0.4.3", "1.0.4.3", 3, 1},
                      Case{"MandatoryOpensTheDialogModern", "skin_Modern.dll", "1.0.4.3", "1.0.4.3", 3, 1},
                      Case{"OptionalOpensNothing", "skin_Modern.dll", "1.0.4.3", "1.0.0.0", 4, 0},
                      Case{"SameVersionOpensNothing", "skin.dll", "1.0.4.2", "1.0.4.3", 2, 0},
                      Case{"ThreePartMinimumCountsAsNotNewer", "skin_Modern.dll", "1.0.5.0", "1.0.5", 4, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class WebServiceWindow : public WebServiceSteps {};

TEST_F(WebServiceWindow, UnreachableVersionFileOpensNothing) {
    webservice::Fault fault;
    fault.http_500 = true;
    m_server->switches().Set("/Support/PC_app/Quelvar_LastVersionNo.zip", fault);
    Open("skin_Modern.dll");
    ASSERT_TRUE(PumpUntil([&] { return UpdateChecks() >= 1; }));
    EXPECT_EQ(LastUpdateCode(), 1);
    EXPECT_EQ(g_dialogsOpened.load(), 0);
}

TEST_F(WebServiceWindow, TheIpLookUpStoresTheAddressInTheProgramIni) {
    Open("skin.dll");
    ASSERT_TRUE(PumpUntil([&] { return IpLookUps() >= 1; }));
    wchar_t ip[260] = {};
    CIni(GetProgramIniPath().c_str()).GetString(L"General", L"IP", ip, 260, L"");
    EXPECT_NE(std::wstring(ip), L"");
}

TEST_F(WebServiceWindow, ADestroyedWindowsCallbacksAreGone) {
    Open("skin_Modern.dll");
    mainwnd_test::DestroyAndDrain(m_hWnd);
    m_hWnd = nullptr;
    Publish("1.0.4.3", "1.0.4.3");
    // Completions of missions queued after the window went: a callback left behind would reach the freed
    // window state (caught by the address sanitizer) or open the dialog.
    std::string update, ip;
    ASSERT_TRUE(CWebServiceAccessCenter::GetUpdateInfo(update));
    ASSERT_TRUE(CWebServiceAccessCenter::GetIpInfo(ip));
    ASSERT_TRUE(PumpUntil([&] { return UpdateChecks() >= 2 && IpLookUps() >= 2; }));
    EXPECT_EQ(g_dialogsOpened.load(), 0);
}

// Counts the task worker's unpackings; named after the package's own notice, so it runs after it.
class SupportPackageAtStart : public WebServiceSteps {
protected:
    void SetUp() override {
        WebServiceSteps::SetUp();
        const fs::path link = common_test::ProgramFolder() / "7za";
        std::error_code ec;
        fs::remove(link, ec);
        fs::create_symlink(KORVANE_7ZA_PROGRAM, link);
        fs::remove_all(common_test::ProgramFolder() / "Informaiton_Client_Required", ec);
        CDoEverythingCenter::GetInstance()->RegisterCallbackNoticeCompleteUncompress("zz-test", &OnUnzip, this);
    }
    void TearDown() override {
        CDoEverythingCenter::GetInstance()->RemoveCallbackNoticeCompleteUncompress("zz-test");
        WebServiceSteps::TearDown();
        CDoEverythingCenter::Shutdown();
    }
    int Unzips() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_unzips;
    }
    static void OnUnzip(std::string, int code, void* user) {
        auto* self = static_cast<SupportPackageAtStart*>(user);
        std::lock_guard<std::mutex> lock(self->m_lock);
        ++self->m_unzips;
        self->m_lastUnzipCode = code;
    }
    int m_unzips = 0;
    int m_lastUnzipCode = -1;
};

TEST_F(SupportPackageAtStart, IsFetchedAndUnpackedOnceAcrossStarts) {
    Open("skin_Modern.dll");
    ASSERT_TRUE(PumpUntil([&] { return Unzips() >= 1; })) << "download codes: " << m_fileCodes;
    EXPECT_EQ(m_lastUnzipCode, 0);
    EXPECT_TRUE(fs::exists(common_test::ProgramFolder() / "Informaiton_Client_Required" / "URLs.ini"));
    EXPECT_EQ(FileDownloads(), 2) << "the version file and the archive";
    mainwnd_test::DestroyAndDrain(m_hWnd);

    Open("skin.dll");
    ASSERT_TRUE(PumpUntil([&] { return FileDownloads() >= 3; }));
    // Missions run in queue order: an archive queued on the version file's answer would complete before
    // this look-up does.
    std::string marker;
    const int lookUps = IpLookUps();
    ASSERT_TRUE(CWebServiceAccessCenter::GetIpInfo(marker));
    ASSERT_TRUE(PumpUntil([&] { return IpLookUps() > lookUps; }));
    EXPECT_EQ(FileDownloads(), 3) << "the current archive is not fetched again";
    EXPECT_EQ(Unzips(), 1);
}

// A package whose archive cannot be had: the version file names an archive that is missing on the file
// host, or one whose bytes do not have the named MD5.
struct stFailureCase {
    const char* name;
    const char* archive;
    const char* archivePath;
    int toasts;
};

class PackageDownloadFailure : public WebServiceSteps {
protected:
    void SetUp() override {
        WebServiceSteps::SetUp();
        m_host.SetModalLoopHook([this](HWND hwnd) {
            auto* window = dynamic_cast<DuiLib::WindowImplBase*>(
                reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
            m_modalClasses.push_back(window ? window->GetWindowClassName() : L"");
            DuiLib::CControlUI* text = window ? window->m_PaintManager.FindControl(L"labelText") : nullptr;
            m_toastTexts.push_back(text ? text->GetText().str() : L"");
            m_toastOwners.push_back(GetParent(hwnd));
            DestroyWindow(hwnd);
        });
    }
    void TearDown() override {
        m_host.SetModalLoopHook(nullptr);
        WebServiceSteps::TearDown();
    }
    void PublishPackage(const char* archivePath) {
        webservice::Fault fault;
        fault.body = std::string("[VersionInfo]\nLastVersion=9.9.9.9\nLastVersionURL=") +
                     web_service::GetHosts().fileHost + archivePath +
                     "\nLastVersionMD5=0123456789abcdef0123456789abcdef\n";
        m_server->switches().Set("/Support/PC_app/Informaiton_Client_Required_LastVersionNo.zip", fault);
    }
    std::vector<std::wstring> m_modalClasses;
    std::vector<std::wstring> m_toastTexts;
    std::vector<HWND> m_toastOwners;
};

TEST_F(PackageDownloadFailure, OnlyTheModernWindowTellsTheUser) {
    const stFailureCase cases[] = {
        {"MissingArchiveModern", "skin_Modern.dll", "/Support/PC_app/NoSuchPackage.zip", 1},
        {"WrongDigestModern", "skin_Modern_Dark.dll", "/Support/PC_app/Quelvar_LastVersionNo.zip", 1},
        {"MissingArchiveClassic", "skin.dll", "/Support/PC_app/NoSuchPackage.zip", 0},
        {"WrongDigestClassic", "skin.dll", "/Support/PC_app/Quelvar_LastVersionNo.zip", 0},
    };
    for (const stFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_modalClasses.clear();
        m_toastTexts.clear();
        m_toastOwners.clear();
        PublishPackage(c.archivePath);
        const int before = FileDownloads();
        Open(c.archive);
        // The test's callback is named after the window's, so the window's answer is posted by then.
        ASSERT_TRUE(PumpUntil([&] { return FileDownloads() >= before + 2; }))
            << "download codes: " << m_fileCodes;
        m_host.PumpUntilIdle();
        ASSERT_EQ(static_cast<int>(m_modalClasses.size()), c.toasts) << "download codes: " << m_fileCodes;
        if (c.toasts) {
            EXPECT_EQ(m_modalClasses[0], L"Toast_Wnd");
            EXPECT_EQ(m_toastTexts[0],
                      DuiLib::CResourceManager::GetInstance()->GetText(L"download_failed_text").str());
            EXPECT_NE(m_toastTexts[0], L"download_failed_text");
            EXPECT_EQ(m_toastOwners[0], m_hWnd);
        }
        mainwnd_test::DestroyAndDrain(m_hWnd);
        m_hWnd = nullptr;
    }
}

} // namespace
