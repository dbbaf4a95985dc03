// The firmware downloader against the stand-in web service through the network library: files land
// in the model's folder below the temporary folder, complete files are not fetched again, a wrong
// digest is refused and its file removed, and destroying the downloader never waits on its page.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <cwchar>

#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "service_fixture.h"
#include "web/FileDownload.h"

namespace fs = std::filesystem;
using net_test::NetServiceTest;

namespace {

// The page: the owner interface and a window of the test thread that records what was posted to it.
class Page : public IFirmwareUpgradeWnd {
public:
    Page() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Page::Proc;
        wc.lpszClassName = L"FILE_DOWNLOAD_TEST_PAGE";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Page() { DestroyWindow(hwnd); }

    void SetUpgradeFileNum(int nNum) override {
        std::lock_guard<std::mutex> lock(m_lock);
        fileNum = nNum;
    }
    void ReadyForUpgrade(std::vector<stNetUpgradeFile*>& vFiles) override {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const stNetUpgradeFile* file : vFiles) readyPaths.push_back(file->strFileURL);
        ready = true;
    }
    bool Ready() {
        std::lock_guard<std::mutex> lock(m_lock);
        return ready;
    }
    // Handles the test thread's messages until the pass ended (list handed over or failure posted).
    bool PumpUntilEnded() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            if (Ready() || !failures.empty()) return true;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        return false;
    }
    void Drain() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }

    HWND hwnd = nullptr;
    int fileNum = -1;
    std::vector<std::wstring> readyPaths;
    std::vector<std::pair<int, int>> progress; // (file number, percent)
    std::vector<std::wstring> failures;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Page*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == WM_UPGRADE_PROGRESS) self->progress.push_back({int(lParam & 0xFFFF), int(wParam)});
        if (self && message == WM_UPGRADE_FAIL) self->failures.push_back(reinterpret_cast<const wchar_t*>(lParam));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    std::mutex m_lock;
    bool ready = false;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path Folder(const std::wstring& model, const std::wstring& version) {
    return fs::path(GetTempDir()) / CFileDownload::SaveDirFor(model, version);
}

class FileDownloadTest : public NetServiceTest {
protected:
    void TearDown() override {
        // A pass left waiting on the service ends with its stop; it must be over before the network
        // object it uses goes.
        if (m_server) m_server->Stop();
        CFileDownload::JoinAll();
        std::error_code ec;
        fs::remove_all(fs::path(GetTempDir()) / "Quelvar", ec);
        NetServiceTest::TearDown();
    }
};

TEST_F(FileDownloadTest, EveryFileOfTheModelArrivesInItsFolderAndTheListIsHandedOver) {
    Page page;
    CFileDownload downloader(&page, page.hwnd, &m_net);
    downloader.Download(L"TORVY2", L"1.0.4");
    ASSERT_TRUE(page.PumpUntilEnded());
    ASSERT_TRUE(page.failures.empty()) << std::string(page.failures[0].begin(), page.failures[0].end());
    EXPECT_EQ(page.fileNum, 2);
    ASSERT_EQ(page.readyPaths.size(), 2u);
    const fs::path folder = Folder(L"TORVY2", L"1.0.4");
    EXPECT_EQ(fs::path(page.readyPaths[0]), folder / "TORVY2_V1.0.4.bin");
    EXPECT_EQ(fs::path(page.readyPaths[1]), folder / "TORVY2_V1.0.4.fot");
    EXPECT_EQ(ReadFile(page.readyPaths[0]), FileBytes("/Firmware/TORVY2/TORVY2_V1.0.4.bin"));
    EXPECT_EQ(ReadFile(page.readyPaths[1]), FileBytes("/Firmware/TORVY2/TORVY2_V1.0.4.fot"));
    page.Drain();
    for (int file : {1, 2}) {
        bool complete = false;
        for (auto [number, percent] : page.progress) complete |= number == file && percent == 100;
        EXPECT_TRUE(complete) << "file " << file;
    }
}

TEST_F(FileDownloadTest, ACompleteFileIsNotFetchedAgainButAChangedOneIs) {
    {
        Page page;
        CFileDownload downloader(&page, page.hwnd, &m_net);
        downloader.Download(L"TORVY2", L"1.0.4");
        ASSERT_TRUE(page.PumpUntilEnded());
        ASSERT_TRUE(page.Ready());
    }
    const fs::path fot = Folder(L"TORVY2", L"1.0.4") / "TORVY2_V1.0.4.fot";
    std::string same_size(ReadFile(fot).size(), 'x');
    std::ofstream(fot, std::ios::binary | std::ios::trunc) << same_size;

    Page page;
    CFileDownload downloader(&page, page.hwnd, &m_net);
    downloader.Download(L"TORVY2", L"1.0.4");
    ASSERT_TRUE(page.PumpUntilEnded());
    ASSERT_TRUE(page.Ready());
    page.Drain();
    // The bin file was in place: one progress notice of 100 for it and nothing else.
    std::vector<int> first;
    for (auto [number, percent] : page.progress)
        if (number == 1) first.push_back(percent);
    EXPECT_EQ(first, std::vector<int>{100});
    EXPECT_EQ(ReadFile(fot), FileBytes("/Firmware/TORVY2/TORVY2_V1.0.4.fot"));
}

TEST_F(FileDownloadTest, AWrongDigestIsRefusedAndTheFileRemoved) {
    webservice::Fault wrong;
    wrong.wrong_content_md5 = true;
    Switches().Set("/Firmware/*", wrong);
    Page page;
    CFileDownload downloader(&page, page.hwnd, &m_net);
    downloader.Download(L"TORVY2", L"1.0.4");
    ASSERT_TRUE(page.PumpUntilEnded());
    EXPECT_FALSE(page.Ready());
    ASSERT_EQ(page.failures, std::vector<std::wstring>{kDownloadFailText});
    std::error_code ec;
    size_t files = 0;
    for (auto it = fs::recursive_directory_iterator(Folder(L"TORVY2", L"1.0.4"), ec);
         !ec && it != fs::recursive_directory_iterator(); ++it)
        files += it->is_regular_file();
    EXPECT_EQ(files, 0u);
}

TEST_F(FileDownloadTest, AModelWithoutFilesFails) {
    Page page;
    CFileDownload downloader(&page, page.hwnd, &m_net);
    downloader.Download(L"NoSuchModel", L"1.0.0");
    ASSERT_TRUE(page.PumpUntilEnded());
    EXPECT_EQ(page.failures, std::vector<std::wstring>{kDownloadFailText});
    EXPECT_EQ(page.fileNum, -1);
}

TEST_F(FileDownloadTest, DestroyingTheDownloaderOnThePagesThreadReturnsAndNothingFollows) {
    Page page;
    for (bool waitForProgress : {false, true}) {
        page.progress.clear();
        {
            CFileDownload downloader(&page, page.hwnd, &m_net);
            downloader.Download(L"BigPad", L"9.0.0");
            if (waitForProgress) {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
                while (page.progress.empty() && !page.Ready() && std::chrono::steady_clock::now() < deadline) {
                    page.Drain();
                    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
                }
            }
            // The destructor runs on the page's thread, which handles none of its messages meanwhile.
        }
        const bool readyAtEnd = page.Ready();
        page.Drain();
        EXPECT_TRUE(page.failures.empty());
        EXPECT_EQ(page.Ready(), readyAtEnd);
    }
}

// The network library as the service would answer a list whose version text or addresses are not what
// the downloader was built for: the files of TORVY2 1.0.4 for any version, their addresses with a
// query when asked.
class ListedAs : public CWevrin {
public:
    explicit ListedAs(std::wstring query) : CWevrin(nullptr), m_query(std::move(query)) {}
    bool GetUpgradeFiles(const wchar_t* strDevName, const wchar_t*, stNetUpgradeFile** ppFiles, int* pCount) override {
        if (!CWevrin::GetUpgradeFiles(strDevName, L"1.0.4", ppFiles, pCount)) return false;
        for (int i = 0; i < *pCount; ++i) wcscat((*ppFiles)[i].strFileURL, m_query.c_str());
        return true;
    }

private:
    std::wstring m_query;
};

TEST_F(FileDownloadTest, AVersionTextWithSeparatorsMakesNoFolderAndUsesNoFileOutsideTheModelsFolder) {
    // A file planted where the version text leads, with the size and digest the server names.
    const fs::path outside = fs::path(GetTempDir()) / "planted";
    std::error_code ec;
    fs::remove_all(outside, ec);
    fs::create_directories(outside);
    std::ofstream(outside / "TORVY2_V1.0.4.bin", std::ios::binary) << FileBytes("/Firmware/TORVY2/TORVY2_V1.0.4.bin");
    for (const wchar_t* version : {L"1/../../planted", L"1\\..\\..\\planted", L"1/../../escaped/deeper"}) {
        SCOPED_TRACE(std::string(version, version + wcslen(version)));
        ListedAs net(L"");
        Page page;
        CFileDownload downloader(&page, page.hwnd, &net);
        downloader.Download(L"TORVY2", version);
        ASSERT_TRUE(page.PumpUntilEnded());
        EXPECT_FALSE(page.Ready());
        EXPECT_EQ(page.failures, std::vector<std::wstring>{kDownloadFailText});
        EXPECT_FALSE(fs::exists(fs::path(GetTempDir()) / "escaped"));
        EXPECT_FALSE(fs::exists(fs::path(GetTempDir()) / "Quelvar" / "TORVY2_V1"));
    }
    fs::remove_all(outside, ec);
}

TEST_F(FileDownloadTest, AnAddressWithAQueryFindsItsCompleteFileAndIsNotFetchedAgain) {
    ListedAs net(L"?token=abc#part");
    const fs::path bin = Folder(L"TORVY2", L"1.0.4") / "TORVY2_V1.0.4.bin";
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Page page;
        CFileDownload downloader(&page, page.hwnd, &net);
        downloader.Download(L"TORVY2", L"1.0.4");
        ASSERT_TRUE(page.PumpUntilEnded());
        ASSERT_TRUE(page.Ready());
        ASSERT_EQ(page.readyPaths.size(), 2u);
        EXPECT_EQ(fs::path(page.readyPaths[0]), bin);
        // A transfer would write the file anew: the second round must leave it as the first left it.
        if (round == 1) {
            EXPECT_EQ(fs::last_write_time(bin), longAgo);
        }
        fs::last_write_time(bin, longAgo);
    }
}

// The file host never answers: the downloader destroyed while its pass waits on it returns at once,
// the page's window goes on answering, and nothing of the pass reaches the page any more.
TEST_F(FileDownloadTest, DestroyedMidTransferTheWindowAnswersAndHearsNothingMore) {
    webservice::Fault hanging;
    hanging.delay = std::chrono::minutes(10);
    Switches().Set("/Firmware/*", hanging);
    Page page;
    {
        CFileDownload downloader(&page, page.hwnd, &m_net);
        downloader.Download(L"TORVY2", L"1.0.4");
        // The count comes once the pass has the list; its files are then being fetched.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (page.fileNum < 0 && std::chrono::steady_clock::now() < deadline) {
            page.Drain();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        ASSERT_EQ(page.fileNum, 2);
        EXPECT_TRUE(downloader.IsRunning());
    }
    std::atomic<bool> answered{false};
    std::thread asker([&] {
        SendMessageW(page.hwnd, WM_NULL, 0, 0);
        answered = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        page.Drain();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    asker.join();
    EXPECT_TRUE(answered);
    page.Drain();
    EXPECT_TRUE(page.failures.empty());
    EXPECT_FALSE(page.Ready());
}

TEST(FileDownloadText, UrlDecodingAndFileTypes) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"fw%5Fa.ufw", "fw_a.ufw"}, {"fw%5fa.ufw", "fw_a.ufw"}, {"a+b", "a b"},
                 {"100%", "100%"},           {"%4", "%4"},               {"%zz", "%zz"}};
    for (const auto& c : cases) EXPECT_EQ(CFileDownload::UrlDecode(c.in), c.out) << c.in;
    stNetUpgradeFile ufw{L"ufw", L"", 1};
    EXPECT_TRUE(CFileDownload::CheckFileType(L"/tmp/Quelvar/X_V1/a.UFW", &ufw));
    EXPECT_FALSE(CFileDownload::CheckFileType(L"/tmp/Quelvar/X_V1/a.bin", &ufw));
    EXPECT_FALSE(CFileDownload::CheckFileType(L"/tmp/Quelvar/X_V1/ufw", &ufw));
    EXPECT_EQ(CFileDownload::SaveDirFor(L"X", L"1.0"), L"Quelvar/X_V1.0");
}

} // namespace
