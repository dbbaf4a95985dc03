// Upgrade files, file information and downloads from the stand-in's https file host.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "ProgramFolder.h"
#include "Unprivileged.h"
#include "progress_window.h"
#include "service_fixture.h"

using net_test::NetServiceTest;

namespace {

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The local path the download chose for a save folder and file name.
std::filesystem::path Expected(const std::string& saveDir, const std::string& name) {
    return common_test::TempFolder() / saveDir / name;
}

} // namespace

TEST_F(NetServiceTest, UpgradeFilesAndFileInformationOfAModel) {
    stNetUpgradeFile* files = nullptr;
    int count = 0;
    ASSERT_TRUE(m_net.GetUpgradeFiles(L"TORVY2", L"1.0.4", &files, &count));
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(files[0].strFileType, L"bin");
    EXPECT_EQ(std::wstring(files[0].strFileURL), Wide(FileUrl("/Firmware/TORVY2/TORVY2_V1.0.4.bin")));
    EXPECT_STREQ(files[1].strFileType, L"fot");

    const char* md5 = nullptr;
    unsigned long long size = 0;
    ASSERT_TRUE(m_net.GetHttpFileInfo(FileUrl("/Firmware/TORVY2/TORVY2_V1.0.4.fot"), &md5, &size));
    std::string bytes = FileBytes("/Firmware/TORVY2/TORVY2_V1.0.4.fot");
    EXPECT_EQ(std::string(md5), net_test::Md5Upper(bytes));
    EXPECT_EQ(size, bytes.size());

    stNetFirmwareInfo* infos = nullptr;
    unsigned infoCount = 0;
    ASSERT_TRUE(m_net.GetFirmwareList(L"Solvex", L"", &infos, &infoCount));
    ASSERT_EQ(infoCount, 2u);
    EXPECT_STREQ(infos[1].strTestSerialNo, L"SOLVEX-T0001");
    EXPECT_EQ(infos[1].nIsPriv, 1);
    EXPECT_STREQ(infos[0].strContentCn, L"1. 新增霍尔扳机校准\n2. 修复蓝牙重连");
}

TEST_F(NetServiceTest, DownloadsAreNamedByTheirHeaderOrTheirDecodedUrl) {
    struct Case {
        const char* path;
        const char* saveDir;
        const char* name;
    };
    const Case cases[] = {
        {"/Firmware/TORVY2/TORVY2_V1.0.4.fot", "Quelvar\\TORVY2_V1.0.4", "TORVY2_V1.0.4.fot"}, // quoted
        {"/Firmware/PRILL/PRILL_V1.0.1.bin", "Quelvar\\PRILL_V1.0.1", "PRILL_V1.0.1.bin"},     // unquoted
        {"/Firmware/Ambriel2-SE/Ambriel2-SE%5FV1.1.0.bin", "Quelvar\\Ambriel2-SE_V1.1.0",
         "Ambriel2-SE_V1.1.0.bin"},
        {"/Firmware/TOLK/TOLK_V1.2.0%5fchip1.ufw", "Quelvar\\TOLK_V1.2.0", "TOLK_V1.2.0_chip1.ufw"},
    };
    for (const Case& c : cases) {
        wchar_t local[MAX_PATH + 1] = {};
        std::string url = FileUrl(c.path) + "?cachebust=2026-12-27";
        ASSERT_TRUE(m_net.HttpDownload(nullptr, url, c.saveDir, 1, local, MAX_PATH)) << c.path;
        std::string dir = c.saveDir;
        std::replace(dir.begin(), dir.end(), '\\', '/');
        std::filesystem::path expected = Expected(dir, c.name);
        EXPECT_EQ(std::filesystem::path(local), expected) << c.path;
        std::ifstream in(expected, std::ios::binary);
        std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(net_test::Md5Upper(got), net_test::Md5Upper(FileBytes(c.path))) << c.path;
    }
}

TEST_F(NetServiceTest, FiveMegabytesArriveWithProgressRisingToOneHundred) {
    net_test::ProgressWindow window;
    ASSERT_NE(window.hwnd(), nullptr);
    wchar_t local[MAX_PATH + 1] = {};
    ASSERT_TRUE(m_net.HttpDownload(window.hwnd(), FileUrl("/Firmware/BigPad/BigPad_V9.0.0.bin"),
                                   "Quelvar\\BigPad_V9.0.0", 3, local, MAX_PATH));
    EXPECT_EQ(std::filesystem::file_size(local), net_test::kBigFileSize);
    ASSERT_GT(window.percentages.size(), 10u) << "streamed chunk by chunk";
    // Each percentage is sent once, rising.
    EXPECT_EQ(std::adjacent_find(window.percentages.begin(), window.percentages.end(), std::greater_equal<int>()),
              window.percentages.end());
    EXPECT_EQ(window.percentages.back(), 100);
    EXPECT_LT(window.percentages.front(), 100);
    EXPECT_TRUE(std::all_of(window.indices.begin(), window.indices.end(), [](int i) { return i == 3; }));
}

TEST_F(NetServiceTest, ADownloadEndsWhenItsWindowAbortsOrGoes) {
    std::string url = FileUrl("/Firmware/BigPad/BigPad_V9.0.0.bin");
    {
        net_test::ProgressWindow window;
        window.AbortAt(10);
        wchar_t local[MAX_PATH + 1] = {};
        EXPECT_FALSE(m_net.HttpDownload(window.hwnd(), url, "Quelvar\\Abort", 1, local, MAX_PATH));
        EXPECT_LT(window.percentages.back(), 100);
        EXPECT_FALSE(std::filesystem::exists(local)) << "a partial file is removed";
    }
    {
        net_test::ProgressWindow window;
        window.DestroyAt(5);
        wchar_t local[MAX_PATH + 1] = {};
        EXPECT_FALSE(m_net.HttpDownload(window.hwnd(), url, "Quelvar\\Gone", 1, local, MAX_PATH));
        EXPECT_LT(window.percentages.back(), 100);
        EXPECT_FALSE(std::filesystem::exists(local));
    }
}

TEST_F(NetServiceTest, WithoutContentMd5NothingIsDownloaded) {
    webservice::Fault fault;
    fault.no_content_md5 = true;
    Switches().Set("/Firmware/*", fault);
    const char* md5 = "before";
    unsigned long long size = 9;
    EXPECT_FALSE(m_net.GetHttpFileInfo(FileUrl("/Firmware/PRILL/PRILL_V1.0.1.bin"), &md5, &size));
    EXPECT_STREQ(md5, "before");
    wchar_t local[MAX_PATH + 1] = {};
    EXPECT_FALSE(m_net.HttpDownload(nullptr, FileUrl("/Firmware/PRILL/PRILL_V1.0.1.bin"), "Quelvar\\NoMd5", 1,
                                    local, MAX_PATH));
    EXPECT_FALSE(std::filesystem::exists(Expected("Quelvar/NoMd5", "PRILL_V1.0.1.bin")));
}

TEST_F(NetServiceTest, MissingFilesAndUnreachableHostsFail) {
    const char* md5 = nullptr;
    unsigned long long size = 0;
    EXPECT_FALSE(m_net.GetHttpFileInfo(FileUrl("/Firmware/none.bin"), &md5, &size));
    wchar_t local[MAX_PATH + 1] = {};
    EXPECT_FALSE(
        m_net.HttpDownload(nullptr, FileUrl("/Firmware/none.bin"), "Quelvar\\None", 1, local, MAX_PATH));
    EXPECT_FALSE(
        m_net.HttpDownload(nullptr, "https://127.0.0.1:1/x.bin", "Quelvar\\None", 1, local, MAX_PATH));
}

TEST_F(NetServiceTest, SaveFoldersOutsideTheTemporaryFolderAreRefused) {
    for (const char* saveDir : {"..\\..\\escape", "/etc", "Quelvar/../../x"}) {
        wchar_t local[MAX_PATH + 1] = {};
        EXPECT_FALSE(m_net.HttpDownload(nullptr, FileUrl("/Firmware/PRILL/PRILL_V1.0.1.bin"), saveDir, 1,
                                        local, MAX_PATH))
            << saveDir;
    }
}

TEST_F(NetServiceTest, AnUnwritableDownloadFolderIsReported) {
    std::filesystem::path locked = common_test::TempFolder() / "Locked";
    std::filesystem::create_directories(locked);
    chmod(locked.c_str(), 0555);
    bool result = true;
    testing_support::RunUnprivileged([&] {
        wchar_t local[MAX_PATH + 1] = {};
        result = m_net.HttpDownload(nullptr, FileUrl("/Firmware/PRILL/PRILL_V1.0.1.bin"), "Locked", 1, local,
                                    MAX_PATH);
    });
    chmod(locked.c_str(), 0755);
    EXPECT_FALSE(result);
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

TEST_F(NetServiceTest, FirmwareRepliesWithOverlongTextsOrAnErrorCodeFail) {
    webservice::Fault overlong;
    overlong.overlong = 4096;
    Switches().Set("/dev/queryFirewareList", overlong);
    stNetUpgradeFile* files = nullptr;
    int count = 0;
    EXPECT_FALSE(m_net.GetUpgradeFiles(L"TORVY2", L"1.0.4", &files, &count))
        << "an address cut to its field is wrong";
    Switches().ClearAll();
    EXPECT_TRUE(m_net.GetUpgradeFiles(L"TORVY2", L"1.0.4", &files, &count));
    webservice::Fault refused;
    refused.code = 9;
    Switches().Set("/dev/queryFirewareList", refused);
    stNetUpgradeFile* kept = files;
    EXPECT_FALSE(m_net.GetUpgradeFiles(L"TORVY2", L"1.0.4", &kept, &count));
    EXPECT_EQ(kept, files);
    EXPECT_STREQ(files[0].strFileType, L"bin");
}
