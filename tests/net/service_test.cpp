// The network object's account, configuration, macro and IP operations against the stand-in web
// service, with its fault switches.
#include <cstring>

#include "service_fixture.h"

using net_test::NetServiceTest;

namespace {

constexpr const char* kPhone = "001a2b3c4d5e";
constexpr const char* kDev = "DEV-0001";
constexpr const char* kConfigJson = R"({"crc":4660,"len":240,"bytes":[1,2,3]})";

stNetAddConfigParam NewConfig(const std::string& name) {
    stNetAddConfigParam add;
    add.phoneUuid = kPhone;
    add.devUuid = kDev;
    add.configName = name;
    add.configJson = kConfigJson;
    add.firmwareVersion = "1.0.4";
    return add;
}

stNetConfigListParam ConfigList() {
    stNetConfigListParam param;
    param.phoneUuid = kPhone;
    param.devUuid = kDev;
    return param;
}

stNetAddMacroParam NewMacro(const std::string& name) {
    stNetAddMacroParam add;
    add.runKey = 23;
    add.repeatTime = 100;
    add.runKeyName = "M1";
    add.phoneUuid = kPhone;
    add.devUuid = kDev;
    add.macroName = name;
    add.macroJson = R"({"steps":[]})";
    return add;
}

} // namespace

TEST_F(NetServiceTest, RegistrationAndLoginOfAnAccount) {
    stNetRegisterParam regist{kDev, "TORVY2", "player@example.com", "Pass-word-1", "0000"};
    EXPECT_TRUE(m_net.RegisterDeivice(&regist));
    EXPECT_FALSE(m_net.RegisterDeivice(&regist)) << "the address is taken now";

    stNetLoginParam login{kPhone, "PC", "Debian 12", "1.0.4.2", L"上海", "player@example.com", "Pass-word-1"};
    ASSERT_TRUE(m_net.UserLogin(&login));
    EXPECT_GT(login.userId, 0);
    login.userPass = "wrong";
    EXPECT_FALSE(m_net.UserLogin(&login));
}

TEST_F(NetServiceTest, ConfigurationsAreAddedListedChangedSharedImportedAndDeleted) {
    int64_t id = 0;
    stNetAddConfigParam add = NewConfig("竞速");
    ASSERT_TRUE(m_net.AddBaseProfile(&add, &id));
    EXPECT_GT(id, 0);
    EXPECT_TRUE(m_net.RenameBaseProfile(id, "新名字"));
    EXPECT_TRUE(m_net.ChangeBaseProfile(id, R"({"crc":1,"len":280})"));

    stNetConfigListParam param = ConfigList();
    stNetConfigList* list = nullptr;
    ASSERT_TRUE(m_net.QueryConfigList(&param, &list));
    ASSERT_EQ(list->items.size(), 1u);
    EXPECT_EQ(list->items[0].id, id);
    EXPECT_EQ(list->items[0].configName, "新名字");
    EXPECT_EQ(list->items[0].configJson, R"({"crc":1,"len":280})");
    EXPECT_EQ(list->totalRows, 1);

    stNetSharedConfig shared;
    shared.configType = 1;
    std::strcpy(shared.phoneUuid, kPhone);
    std::strcpy(shared.devUuid, kDev);
    std::strcpy(shared.configName, "共享");
    std::strcpy(shared.firmwareVersion, "1.0.4");
    std::strcpy(shared.deviceModel, "TORVY2");
    std::strcpy(shared.kvzrVersion, "55");
    shared.configJson = kConfigJson;
    const char* code = nullptr;
    ASSERT_TRUE(m_net.ShareBaseProfile(&shared, &code));
    ASSERT_NE(code, nullptr);
    std::string shareCode = code;
    EXPECT_FALSE(shareCode.empty());

    stNetImportParam import{"aabbccddeeff", "DEV-0002", shareCode};
    stNetSharedConfig imported;
    ASSERT_TRUE(m_net.ImportBaseProfile(&import, &imported));
    EXPECT_EQ(imported.configType, 1);
    EXPECT_STREQ(imported.configName, "共享");
    EXPECT_STREQ(imported.deviceModel, "TORVY2");
    EXPECT_STREQ(imported.kvzrVersion, "55");
    EXPECT_STREQ(imported.configJson, kConfigJson);
    EXPECT_EQ(imported.crc, 4660);
    EXPECT_EQ(imported.len, 240);
    stNetImportParam unknown{"aabbccddeeff", "DEV-0002", "NO-SUCH-CODE"};
    EXPECT_FALSE(m_net.ImportBaseProfileInfo(&unknown, &imported));

    EXPECT_TRUE(m_net.DeleteBaseProfile(id));
    ASSERT_TRUE(m_net.QueryConfigList(&param, &list));
    EXPECT_TRUE(list->items.empty());
    EXPECT_FALSE(m_net.DeleteBaseProfile(id)) << "gone already";
}

TEST_F(NetServiceTest, MacrosAreAddedListedChangedAndDeleted) {
    int64_t id = 0;
    stNetAddMacroParam add = NewMacro("连招");
    ASSERT_TRUE(m_net.AddMacro(&add, &id));
    stNetChangeMacroParam change{id, 1, 5, 1, 250, "M2", "改", R"({"steps":[1]})"};
    EXPECT_TRUE(m_net.ChangeMacro(&change));

    stNetMacroListParam param{kPhone, kDev, 1, -1};
    stNetMacroList* list = nullptr;
    ASSERT_TRUE(m_net.QueryMacroList(&param, &list));
    ASSERT_EQ(list->items.size(), 1u);
    const stNetMacroInfo& item = list->items[0];
    EXPECT_EQ(item.id, id);
    EXPECT_EQ(item.macroName, "改");
    EXPECT_EQ(item.runKey, 5);
    EXPECT_EQ(item.repeatTime, 250);
    EXPECT_EQ(item.runKeyName, "M2");

    EXPECT_TRUE(m_net.DeleteMacro(id));
    ASSERT_TRUE(m_net.QueryMacroList(&param, &list));
    EXPECT_TRUE(list->items.empty());
}

TEST_F(NetServiceTest, IdsBeyondThirtyTwoBitsWorkEveryWhere) {
    Switches().SetLargeIds(true);
    int64_t config = 0;
    int64_t macro = 0;
    stNetAddConfigParam add = NewConfig("big");
    ASSERT_TRUE(m_net.AddBaseProfile(&add, &config));
    stNetAddMacroParam addMacro = NewMacro("big");
    ASSERT_TRUE(m_net.AddMacro(&addMacro, &macro));
    EXPECT_GT(config, int64_t(1) << 32);
    EXPECT_GT(macro, int64_t(1) << 32);

    stNetConfigListParam param = ConfigList();
    stNetConfigList* list = nullptr;
    ASSERT_TRUE(m_net.QueryConfigList(&param, &list));
    ASSERT_EQ(list->items.size(), 1u);
    EXPECT_EQ(list->items[0].id, config);
    EXPECT_TRUE(m_net.RenameBaseProfile(config, "renamed"));
    EXPECT_TRUE(m_net.DeleteBaseProfile(config));
    EXPECT_TRUE(m_net.DeleteMacro(macro));
}

TEST_F(NetServiceTest, FaultSwitchesMakeTheOperationsFail) {
    struct Case {
        const char* what;
        webservice::Fault fault;
        bool result;
    };
    auto fault = [](auto change) {
        webservice::Fault f;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"error code", fault([](auto& f) { f.code = 7; }), false},
        {"not JSON", fault([](auto& f) { f.non_json = true; }), false},
        {"empty body", fault([](auto& f) { f.empty_body = true; }), false},
        {"members of other types", fault([](auto& f) { f.wrong_types = true; }), false},
        {"null data", fault([](auto& f) { f.null_data = true; }), false},
        // The status is not judged: the reply's own code decides.
        {"HTTP 500 with the reply", fault([](auto& f) { f.http_500 = true; }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Switches().Set("/dev/addConfig", c.fault);
        Switches().Set("/dev/renameConfig", c.fault);
        Switches().Set("/dev/queryMacroList", c.fault);
        int64_t id = -3;
        stNetAddConfigParam add = NewConfig("x");
        EXPECT_EQ(m_net.AddBaseProfile(&add, &id), c.result);
        if (!c.result) {
            EXPECT_EQ(id, -3);
        }
        EXPECT_EQ(m_net.RenameBaseProfile(c.result ? id : 1, "y"), c.result);
        stNetMacroListParam param{kPhone, kDev, 1, -1};
        stNetMacroList* list = nullptr;
        EXPECT_EQ(m_net.QueryMacroList(&param, &list), c.result);
        Switches().ClearAll();
    }
}

TEST_F(NetServiceTest, OverlongTextsOfAnImportAreRefused) {
    stNetSharedConfig shared;
    shared.configType = 1;
    std::strcpy(shared.phoneUuid, kPhone);
    std::strcpy(shared.devUuid, kDev);
    std::strcpy(shared.configName, "n");
    shared.configJson = kConfigJson;
    const char* code = nullptr;
    ASSERT_TRUE(m_net.ShareBaseProfile(&shared, &code));
    std::string shareCode = code;
    webservice::Fault overlong;
    overlong.overlong = 4096;
    Switches().Set("/dev/importShareConfig", overlong);
    stNetImportParam import{kPhone, kDev, shareCode};
    stNetSharedConfig imported;
    EXPECT_FALSE(m_net.ImportBaseProfile(&import, &imported));
    EXPECT_STREQ(imported.phoneUuid, "");
}

TEST_F(NetServiceTest, AReplyDelayedPastTheTimeOutFails) {
    wevrin::SetRequestTimeouts({2, 2});
    webservice::Fault delayed;
    delayed.delay = std::chrono::milliseconds(120000);
    Switches().Set("/dev/register", delayed);
    stNetRegisterParam regist{kDev, "TORVY2", "", "", ""};
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_net.RegisterDeivice(&regist));
    // Far below the delay: the request gave up on its own (the stop ends the server's wait).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(100));
}

TEST_F(NetServiceTest, IpInfoComesFromTheLookupPage) {
    stNetIpInfo info = {};
    ASSERT_TRUE(m_net.GetIpInfo(&info));
    EXPECT_STREQ(info.ip, "127.0.0.1");
    EXPECT_STREQ(info.location, "Localhost Loopback");
    EXPECT_FALSE(std::filesystem::exists("ipinfo.txt")) << "the page's file is removed";

    webservice::Fault page;
    page.body = "<html>no marker here</html>";
    Switches().Set("/ipinfo", page);
    stNetIpInfo other = {};
    std::strcpy(other.ip, "old");
    EXPECT_TRUE(m_net.GetIpInfo(&other)) << "a page without the marker gives empty texts";
    EXPECT_STREQ(other.ip, "");

    webservice::Fault broken;
    broken.http_500 = true;
    Switches().Set("/ipinfo", broken);
    EXPECT_FALSE(m_net.GetIpInfo(&other));

    webservice::Fault large;
    large.body = "Your IP: 203.0.113.7 Springfield<br>" + std::string(65 * 1024, ' ');
    Switches().Set("/ipinfo", large);
    EXPECT_FALSE(m_net.GetIpInfo(&other)) << "a page larger than a line of text can need";
    EXPECT_FALSE(std::filesystem::exists("ipinfo.txt"));
}
