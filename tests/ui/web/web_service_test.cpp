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
#include "stand_in.h"
#include "web/WebService.h"

namespace {

void WriteSkinIni(const std::string& text) {
    std::ofstream out(common_test::ProgramFolder() / "Skin.ini", std::ios::binary | std::ios::trunc);
    out << text;
}

class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server = web_test::StartStandIn(m_dir.path());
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
            for (const std::string* notes : {&info.UpdateInfo_en_us, &info.UpdateInfo_zh_cn, &info.UpdateInfo_ko_KR})
                EXPECT_EQ(notes->rfind("Korvane ", 0), 0u) << c.skin << ": the notes name the program: " << *notes;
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

// ---- the web service's calls through the real client

namespace {

constexpr const char* kPhone = "001A2B3C4D5E";
constexpr const char* kDev = "DEV-0001";

stAddConfigParam NewConfig(const std::string& name) {
    stAddConfigParam add;
    add.phoneUuid = kPhone;
    add.devUuid = kDev;
    add.configName = name;
    add.configJson = R"({"crc":4660,"len":240,"bytes":[1]})";
    add.firmwareVersion = "1.0.4";
    add.kvzrVersion = "55";
    return add;
}

stGetConfigListParam ConfigList() {
    stGetConfigListParam list;
    list.phoneUuid = kPhone;
    list.devUuid = kDev;
    return list;
}

} // namespace

TEST_F(WebClientTest, RegistrationAndLogin) {
    std::string error;
    stRegistParam regist{kDev, "TORVY2", "player@example.com", "Pass-word-1", "0000", "1.0.4", ""};
    stCommonResult registered;
    ASSERT_TRUE(CWebService::Regist(regist, &registered, error));
    EXPECT_TRUE(registered.data);
    EXPECT_EQ(registered.code, 0);
    stCommonResult again;
    EXPECT_FALSE(CWebService::Regist(regist, &again, error));
    EXPECT_NE(again.code, 0) << "the address is taken";

    stUserLoginParam login;
    login.phoneUuid = kPhone;
    login.email = "player@example.com";
    login.userPass = "Pass-word-1";
    stUserLoginResult result;
    ASSERT_TRUE(CWebService::UserLogin(login, &result, error));
    EXPECT_TRUE(result.result);
    EXPECT_GT(result.userid, 0);
    EXPECT_EQ(result.email, "player@example.com");
    login.userPass = "wrong";
    stUserLoginResult refused;
    CWebService::UserLogin(login, &refused, error);
    EXPECT_FALSE(refused.result);
}

TEST_F(WebClientTest, ConfigurationCallsRoundTrip) {
    std::string error;
    stAddConfigResult added;
    ASSERT_TRUE(CWebService::AddConfig(NewConfig("竞速"), &added, error));
    EXPECT_GT(added.id, 0);
    EXPECT_EQ(added.configName, "竞速");
    stCommonResult done;
    ASSERT_TRUE(CWebService::RenameConfig({added.id, "新"}, &done, error));
    EXPECT_TRUE(done.data);
    ASSERT_TRUE(CWebService::ChangeConfig({added.id, R"({"crc":1,"len":280})"}, &done, error));
    stConfigListInfo list;
    ASSERT_TRUE(CWebService::GetConfigList(ConfigList(), &list, error));
    ASSERT_EQ(list.configList.size(), 1u);
    EXPECT_EQ(list.configList[0].id, added.id);
    EXPECT_EQ(list.configList[0].configName, "新");
    EXPECT_EQ(list.configList[0].kvzrVersionNumber, 55);

    stShareConfigParam share{kPhone, kDev, 1, "共享", R"({"crc":77,"len":484})", "1.0.4", "TORVY2", "55"};
    stShareConfigResult shared;
    ASSERT_TRUE(CWebService::ShareConfig(share, &shared, error));
    ASSERT_FALSE(shared.shareCode.empty());
    stImportShareConfigResult imported;
    ASSERT_TRUE(
        CWebService::ImportShareConfig({"AABBCCDDEEFF", "DEV-0002", shared.shareCode}, &imported, error));
    EXPECT_EQ(imported.configName, "共享");
    EXPECT_EQ(imported.crc, 77);
    EXPECT_EQ(imported.len, 484);
    EXPECT_EQ(imported.deviceModel, "TORVY2");

    ASSERT_TRUE(CWebService::DeleteConfig(added.id, &done, error));
    EXPECT_TRUE(done.data);
    ASSERT_TRUE(CWebService::GetConfigList(ConfigList(), &list, error));
    EXPECT_TRUE(list.configList.empty());
}

TEST_F(WebClientTest, MacroCallsRoundTrip) {
    std::string error;
    stAddMacroParam add;
    add.phoneUuid = kPhone;
    add.devUuid = kDev;
    add.macroName = "连招";
    add.macroJson = R"({"steps":[]})";
    stAddMacroResult added;
    ASSERT_TRUE(CWebService::AddMacro(add, &added, error));
    EXPECT_EQ(added.runKey, 23);
    stChangeMacroParam change;
    change.id = added.id;
    change.phoneUuid = kPhone;
    change.devUuid = kDev;
    change.runKey = 5;
    change.macroName = "改";
    change.macroJson = "{}";
    change.runKeyName = "M2";
    stCommonResult done;
    ASSERT_TRUE(CWebService::ChangeMacro(change, &done, error));
    stMacroListInfo list;
    ASSERT_TRUE(CWebService::GetMacroList({kPhone, kDev, 1, -1}, &list, error));
    ASSERT_EQ(list.macroList.size(), 1u);
    EXPECT_EQ(list.macroList[0].macroName, "改");
    EXPECT_EQ(list.macroList[0].runKey, 5);
    ASSERT_TRUE(CWebService::DeleteMacro(added.id, &done, error));
    ASSERT_TRUE(CWebService::GetMacroList({kPhone, kDev, 1, -1}, &list, error));
    EXPECT_TRUE(list.macroList.empty());
}

TEST_F(WebClientTest, LargeIdsSurviveEveryCall) {
    m_server->switches().SetLargeIds(true);
    std::string error;
    stAddConfigResult added;
    ASSERT_TRUE(CWebService::AddConfig(NewConfig("big"), &added, error));
    EXPECT_GT(added.id, int64_t(1) << 32);
    stConfigListInfo list;
    ASSERT_TRUE(CWebService::GetConfigList(ConfigList(), &list, error));
    ASSERT_EQ(list.configList.size(), 1u);
    EXPECT_EQ(list.configList[0].id, added.id);
    stCommonResult done;
    EXPECT_TRUE(CWebService::RenameConfig({added.id, "x"}, &done, error));
    EXPECT_TRUE(CWebService::DeleteConfig(added.id, &done, error));
    EXPECT_TRUE(done.data);
}

TEST_F(WebClientTest, FaultSwitchesAreFailuresNeverCrashes) {
    auto fault = [](auto change) {
        webservice::Fault f;
        change(f);
        return f;
    };
    struct Case {
        const char* what;
        webservice::Fault fault;
    };
    const Case cases[] = {
        {"error code", fault([](auto& f) { f.code = 7; })},
        {"not JSON", fault([](auto& f) { f.non_json = true; })},
        {"empty body", fault([](auto& f) { f.empty_body = true; })},
        {"members of other types", fault([](auto& f) { f.wrong_types = true; })},
        {"null data", fault([](auto& f) { f.null_data = true; })},
    };
    std::string error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_server->switches().Set("/dev/*", c.fault);
        stAddConfigResult added;
        EXPECT_FALSE(CWebService::AddConfig(NewConfig("x"), &added, error));
        stConfigListInfo list;
        EXPECT_FALSE(CWebService::GetConfigList(ConfigList(), &list, error));
        stCommonResult done;
        EXPECT_FALSE(CWebService::DeleteMacro(1, &done, error));
        m_server->switches().ClearAll();
    }
    stCommonResult refused;
    EXPECT_FALSE(CWebService::RenameConfig({1, "bad\xFF"}, &refused, error)) << "invalid UTF-8 is not sent";
}

TEST_F(WebClientTest, AReplyDelayedPastTheTimeOutFails) {
    webservice::Fault delayed;
    delayed.delay = std::chrono::milliseconds(120000);
    m_server->switches().Set("/dev/register", delayed);
    stCommonResult result;
    std::string error;
    stRegistParam regist;
    regist.devUuid = kDev;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(CWebService::Regist(regist, &result, error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(100))
        << "the client gave up first";
}

TEST_F(WebClientTest, WithoutTheComputersIdentityNothingIsSent) {
    DWORD tid = common_test::RunOnFreshThread([] {
        std::string error;
        stAddConfigParam add = NewConfig("x");
        add.phoneUuid.clear();
        stAddConfigResult added;
        EXPECT_FALSE(CWebService::AddConfig(add, &added, error));
        stUserLoginResult login;
        EXPECT_FALSE(CWebService::UserLogin(stUserLoginParam{}, &login, error));
        stMacroListInfo macros;
        EXPECT_FALSE(CWebService::GetMacroList(stGetMacroListParam{}, &macros, error));
    });
    std::string log = common_test::ReadThreadLog(tid);
    EXPECT_NE(log.find("AddConfig not sent: no adapter address for phoneUuid"), std::string::npos);
    EXPECT_EQ(log.find("EasyCurlPost::Post"), std::string::npos);
}

namespace {

std::string Repeated(const std::string& element, size_t count) {
    std::string list = "[";
    for (size_t i = 0; i < count; ++i) list += (i ? "," : "") + element;
    return list + "]";
}

} // namespace

// What the service sends is bounded: nesting, size per call, entries and numbers; each beyond its bound
// is a failed call, never a crash.
TEST_F(WebClientTest, RepliesBeyondTheirBoundsAreFailedCalls) {
    const std::string deep = std::string(90000, '[') + std::string(90000, ']');
    struct Case {
        const char* what;
        const char* path;
        std::string body;
    };
    const Case cases[] = {
        {"a login reply ninety thousand levels deep", "/dev/userLogin", R"({"code":0,"msg":"","data":)" + deep + "}"},
        {"a login reply beyond what a login needs", "/dev/userLogin",
         R"({"code":0,"msg":")" + std::string(100 * 1024, 'm') + R"(","data":{"result":true}})"},
        {"a list reply beyond what a page needs", "/dev/queryConfigList",
         R"({"code":0,"msg":")" + std::string(9 * 1024 * 1024, 'm') + R"(","data":null})"},
        {"three hundred kilobytes of empty entries", "/dev/queryFirewareList",
         R"({"code":0,"msg":"","data":)" + Repeated("{}", 100000) + "}"},
        {"a macro key beyond 32 bits", "/dev/queryMacroList",
         R"({"code":0,"msg":"","data":{"pageNum":1,"pageSize":20,"totalRows":1,"macroList":[{"id":1,"inUse":1,)"
         R"("macroName":"m","macroJson":"{}","runKey":1e300,"runKeyName":"M1","isRepeat":0,"repeatTime":1}]}})"},
    };
    std::string error;
    auto call = [&](const std::string& path) {
        if (path == "/dev/userLogin") {
            stUserLoginParam login;
            login.phoneUuid = kPhone;
            stUserLoginResult logged;
            return CWebService::UserLogin(login, &logged, error);
        }
        if (path == "/dev/queryConfigList") {
            stConfigListInfo configs;
            return CWebService::GetConfigList(ConfigList(), &configs, error);
        }
        if (path == "/dev/queryFirewareList") {
            stFirmwareListInfo firmware;
            const bool result = CWebService::GetFirmwareList({"TORVY2", ""}, &firmware, error);
            EXPECT_TRUE(firmware.vector_structFirmwareInfo.empty());
            return result;
        }
        stGetMacroListParam macros;
        macros.phoneUuid = kPhone;
        stMacroListInfo macroList;
        return CWebService::GetMacroList(macros, &macroList, error);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        webservice::Fault fault;
        fault.body = c.body;
        m_server->switches().Set(c.path, fault);
        EXPECT_FALSE(call(c.path));
        m_server->switches().ClearAll();
    }
}
