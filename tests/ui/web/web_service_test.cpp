// The client's version file, installer and file downloads and IP page, against the stand-in web
// service on free loopback ports, and the texts it builds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include "Md5.h"
#include "ProgramFolder.h"
#include "TempDir.h"
#include "web/WebService.h"
#include "webservice/server.h"

namespace {

void WriteSkinIni(const std::string& text) {
    std::ofstream out(common_test::ProgramFolder() / "Skin.ini", std::ios::binary | std::ios::trunc);
    out << text;
}

class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        webservice::Options options = webservice::DefaultOptions();
        options.service_port = options.file_port = options.web_port = 0;
        options.database = m_dir / "service.sqlite3";
        m_server = std::make_unique<webservice::Server>(options);
        std::string error;
        ASSERT_TRUE(m_server->Start(&error)) << error;
        web_service::SetHosts(
            {m_server->service_url(), m_server->file_host_url(), m_server->web_host_url() + "/ipinfo"});
        WriteSkinIni("[General]\r\nSkin=0\r\n");
    }
    void TearDown() override {
        m_server->Stop();
        web_service::ResetHosts();
        std::filesystem::remove(common_test::ProgramFolder() / "Skin.ini");
    }

    // Files the client left in the program folder besides the ones the test made.
    static std::vector<std::string> LeftOver() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(common_test::ProgramFolder()))
            if (entry.path().extension() == ".ini" && entry.path().filename() != "Skin.ini")
                names.push_back(entry.path().filename().string());
        return names;
    }

    testing_support::TempDir m_dir;
    std::unique_ptr<webservice::Server> m_server;
};

} // namespace

TEST(WebClientTexts, CacheBustingQueryAndMultipartBody) {
    std::regex shape(R"(https://h/f\.zip\?a=1\?[a-z]{5,20}=\d{4}-\d\d-\d\d_\d\d_\d\d_\d\d_\d{3})");
    EXPECT_TRUE(std::regex_match(web_service::WithCacheBustingQuery("https://h/f.zip?a=1"), shape));
    EXPECT_EQ(
        web_service::MultipartIdBody("kqzvtjwmruxp", 1207),
        "--kqzvtjwmruxp\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n1207\r\n--kqzvtjwmruxp--\r\n");
    EXPECT_NE(web_service::MultipartIdBody("b", 3000000000LL).find("\r\n3000000000\r\n"), std::string::npos);
    EXPECT_NE(web_service::MultipartIdBody("b", -1).find("\r\n-1\r\n"), std::string::npos);
}

TEST(WebClientTexts, IpPageNeedsAnAddressAndALocation) {
    struct Case {
        const char* page;
        bool result;
        const char* ip;
        const char* location;
    };
    const Case cases[] = {
        {"x: 203.0.113.7 Springfield Telecom<br>", true, "203.0.113.7", "Springfield"},
        {"IP: 1.2.3.4  Here<br>tail", true, "1.2.3.4", "Here"},
        {"IP: 1.2.3.4<br>", false, "", ""},
        {"no marker at all", false, "", ""},
    };
    for (const Case& c : cases) {
        stIpInfo info;
        std::string error;
        EXPECT_EQ(web_service::ParseIpPage(c.page, info, &error), c.result) << c.page;
        EXPECT_EQ(info.strIP, c.ip) << c.page;
        EXPECT_EQ(info.strLocation, c.location) << c.page;
        if (c.result) {
            EXPECT_EQ(info.wstrIP, std::wstring(c.ip, c.ip + std::strlen(c.ip)));
        }
    }
}

TEST_F(WebClientTest, VersionFileOfEachEdition) {
    struct Case {
        const char* skin;
        bool result;
        const char* lastVersion;
    };
    const Case cases[] = {{"0", true, "1.0.4.3"}, {"1", true, nullptr}, {"2", false, nullptr}};
    for (const Case& c : cases) {
        WriteSkinIni(std::string("[General]\r\nSkin=") + c.skin + "\r\n");
        stUpdateInfo info;
        std::string error;
        EXPECT_EQ(CWebService::GetUpdateInfo(&info, error), c.result) << c.skin;
        if (c.lastVersion) {
            EXPECT_EQ(info.LastVersion, c.lastVersion);
        }
        if (c.result) {
            EXPECT_FALSE(info.LastVersionURL.empty());
            EXPECT_EQ(info.LastVersionMD5.size(), 32u);
            EXPECT_FALSE(info.UpdateInfo_en_us.empty());
            EXPECT_NE(info.UpdateInfo_en_us.front(), '\n') << "the block is trimmed";
            EXPECT_FALSE(info.newVersion) << "the flags are the worker's";
        } else {
            EXPECT_EQ(error,
                      "EasyCurlDownloadVersionFile.DownLoad2File failed\r\nCWebService::GetUpdateInfo");
        }
        EXPECT_TRUE(LeftOver().empty()) << "the temporary version file is removed";
    }
}

TEST_F(WebClientTest, AVersionFileWithoutAValueKeepsTheValuesBeforeIt) {
    webservice::Fault fault;
    fault.body =
        "[VersionInfo]\r\nLastVersion=1.0.5.0\r\nLastVersionURL=https://h/a.sh\r\nLastVersionMD5=00\r\n"
        "[LastVersionUpdateInfo_en-us]\r\nnotes\r\n[LastVersionUpdateInfoEnd_en-us]\r\n";
    m_server->switches().Set("/Support/PC_app/Quelvar_LastVersionNo.zip", fault);
    stUpdateInfo info;
    std::string error;
    EXPECT_FALSE(CWebService::GetUpdateInfo(&info, error));
    EXPECT_EQ(error, "Read version ini file failed\r\nCWebService::GetUpdateInfo");
    EXPECT_EQ(info.LastVersion, "1.0.5.0");
    EXPECT_EQ(info.LastVersionMD5, "00");
    EXPECT_EQ(info.UserMinVersion, "");
    EXPECT_TRUE(LeftOver().empty());
}

TEST_F(WebClientTest, InstallerArrivesUnderAPlainNameWithItsDigest) {
    stUpdateInfo info;
    std::string error;
    ASSERT_TRUE(CWebService::GetUpdateInfo(&info, error)) << error;
    std::string path;
    ASSERT_TRUE(CWebService::DownloadSetupExe(&info, path, error)) << error;
    EXPECT_EQ(std::filesystem::path(path).parent_path(), common_test::ProgramFolder() / "Downloads");
    std::string digest = GetFileMD5(std::filesystem::path(path).wstring());
    for (char& c : digest)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(digest, info.LastVersionMD5);

    for (const char* bad : {"https://h/dir/", "https://h/..", "https://h/a\\..\\Korvane"}) {
        stUpdateInfo other = info;
        other.LastVersionURL = bad;
        std::string badPath;
        std::string badError;
        EXPECT_FALSE(CWebService::DownloadSetupExe(&other, badPath, badError)) << bad;
    }
}

TEST_F(WebClientTest, DownloadToFileMakesTheFoldersAndReplacesTheFile) {
    std::filesystem::path target = m_dir / "a" / "b" / "fw.bin";
    std::string error;
    ASSERT_TRUE(CWebService::DownloadToFile(m_server->file_host_url() + "/Firmware/PRILL/PRILL_V1.0.1.bin",
                                            target.string(), error));
    EXPECT_GT(std::filesystem::file_size(target), 0u);
    EXPECT_FALSE(CWebService::DownloadToFile(m_server->file_host_url() + "/Firmware/none.bin",
                                             target.string(), error));
    EXPECT_FALSE(std::filesystem::exists(target)) << "the old file went before the failed transfer";
    EXPECT_NE(error.find("CWebService::DownloadToFile"), std::string::npos);
}

TEST_F(WebClientTest, IpInfoFromTheLookupPage) {
    stIpInfo info;
    std::string error;
    ASSERT_TRUE(CWebService::GetIpInfo(&info, error));
    EXPECT_EQ(info.strIP, "127.0.0.1");
    EXPECT_EQ(info.strLocation, "Localhost");
    EXPECT_EQ(info.wstrLocation, L"Localhost");
    webservice::Fault fault;
    fault.http_500 = true;
    m_server->switches().Set("/ipinfo", fault);
    stIpInfo none;
    EXPECT_FALSE(CWebService::GetIpInfo(&none, error)) << "an error page has no address";
}
