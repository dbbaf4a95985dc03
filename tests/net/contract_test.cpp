// What the network object sends for each operation and how it reads the replies, against a loopback
// server that records every request and answers with the reply the test sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>

#include "LoopbackServer.h"
#include "Md5.h"
#include "NetSettings.h"
#include "ProgramFolder.h"
#include "Wevrin.h"

namespace {

struct Request {
    std::string path;
    std::string body;
    std::string contentType;
    std::string formId; // the multipart field "id", when there is one
};

class ContractTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server.server().Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(m_lock);
            Request seen{request.path, request.body, request.get_header_value("Content-Type"), ""};
            if (request.has_file("id")) seen.formId = request.get_file_value("id").content;
            m_requests.push_back(seen);
            response.set_content(m_reply, "application/json");
        });
        m_server.Start();
        wevrin::SetServiceUrl(m_server.Url("/dev/"));
    }
    void TearDown() override { wevrin::ResetSettings(); }

    void Reply(const std::string& reply) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_reply = reply;
    }
    void ReplyData(const nlohmann::json& data) {
        Reply(nlohmann::json{{"code", 0}, {"msg", ""}, {"data", data}}.dump());
    }
    Request Last() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests.empty() ? Request() : m_requests.back();
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests.size();
    }

    common_test::LoopbackServer m_server;
    CWevrin m_net{nullptr};
    std::mutex m_lock;
    std::vector<Request> m_requests;
    std::string m_reply = R"({"code":0,"msg":"","data":true})";
};

stNetSharedConfig SharedConfig() {
    stNetSharedConfig config;
    config.configType = 1;
    std::strcpy(config.phoneUuid, "001a2b3c4d5e");
    std::strcpy(config.devUuid, "DEV-1");
    std::strcpy(config.configName, "Race");
    std::strcpy(config.firmwareVersion, "1.0.4");
    std::strcpy(config.deviceModel, "TORVY2");
    std::strcpy(config.kvzrVersion, "55");
    config.configJson = "[1,2]";
    return config;
}

} // namespace

// ---- request bodies: path, members in ascending key order, compact, UTF-8 unescaped

TEST_F(ContractTest, EveryJsonOperationPostsItsBodyToItsPath) {
    struct Case {
        const char* what;
        std::function<bool(CWevrin&)> call;
        const char* path;
        const char* body;
    };
    stNetRegisterParam regist{"DEV-1", "TORVY2", "a@b.c", "pw", "1234"};
    stNetLoginParam login{"001a2b3c4d5e", "PC", "Linux 6", "1.0.4.2", L"上海", "a@b.c", "pw"};
    stNetConfigListParam listNone{"P", "D", "1.0.4", 1, 1, -1};
    stNetConfigListParam listUser{"P", "D", "1.0.4", 2, 1, 4294967297};
    stNetAddConfigParam add{1, "P", "D", "名字", "[1]", "1.0.4"};
    stNetMacroListParam macros{"P", "D", 1, -1};
    stNetAddMacroParam addMacro{0, 23, 1, 100, "M1", "P", "D", "宏", "{}"};
    stNetChangeMacroParam changeMacro{4294967296, 1, 2, 0, 300, "M2", "m", "{}"};
    stNetImportParam import{"P", "D", "CODE1"};
    stNetSharedConfig shared = SharedConfig();
    stNetSharedConfig out;
    const char* code = nullptr;
    stNetConfigList* list = nullptr;
    stNetMacroList* macroList = nullptr;
    int64_t id = 0;
    const Case cases[] = {
        {"register", [&](CWevrin& n) { return n.RegisterDeivice(&regist); }, "/dev/register",
         R"({"checkCode":"1234","devModel":"TORVY2","devUuid":"DEV-1","email":"a@b.c","userPass":"pw"})"},
        {"login", [&](CWevrin& n) { return n.UserLogin(&login); }, "/dev/userLogin",
         R"({"appVersion":"1.0.4.2","email":"a@b.c","phoneLocation":"上海","phoneModel":"PC","phoneUuid":"001a2b3c4d5e","phoneVersion":"Linux 6","userPass":"pw"})"},
        {"config list without user", [&](CWevrin& n) { return n.QueryConfigList(&listNone, &list); },
         "/dev/queryConfigList",
         R"({"configType":1,"devUuid":"D","firmwareVersion":"1.0.4","pageNum":1,"phoneUuid":"P","userId":null})"},
        {"config list of a user", [&](CWevrin& n) { return n.QueryConfigList(&listUser, &list); },
         "/dev/queryConfigList",
         R"({"configType":1,"devUuid":"D","firmwareVersion":"1.0.4","pageNum":2,"phoneUuid":"P","userId":4294967297})"},
        {"add config", [&](CWevrin& n) { return n.AddBaseProfile(&add, &id); }, "/dev/addConfig",
         R"({"configJson":"[1]","configName":"名字","configType":1,"devUuid":"D","firmwareVersion":"1.0.4","phoneUuid":"P"})"},
        {"change config", [&](CWevrin& n) { return n.ChangeBaseProfile(7, "{}"); }, "/dev/changeConfig",
         R"({"configJson":"{}","id":7})"},
        {"rename config", [&](CWevrin& n) { return n.RenameBaseProfile(4294967296, "a\"b"); },
         "/dev/renameConfig", R"({"configName":"a\"b","id":4294967296})"},
        {"share", [&](CWevrin& n) { return n.ShareBaseProfile(&shared, &code); }, "/dev/shareConfig",
         R"({"configJson":"[1,2]","configName":"Race","configType":1,"devUuid":"DEV-1","deviceModel":"TORVY2","firmwareVersion":"1.0.4","kvzrVersion":"55","phoneUuid":"001a2b3c4d5e"})"},
        {"import", [&](CWevrin& n) { return n.ImportBaseProfile(&import, &out); }, "/dev/importShareConfig",
         R"({"devUuid":"D","phoneUuid":"P","shareCode":"CODE1"})"},
        {"import info", [&](CWevrin& n) { return n.ImportBaseProfileInfo(&import, &out); },
         "/dev/importShareConfig", R"({"devUuid":"D","phoneUuid":"P","shareCode":"CODE1"})"},
        {"macro list", [&](CWevrin& n) { return n.QueryMacroList(&macros, &macroList); },
         "/dev/queryMacroList", R"({"devUuid":"D","pageNum":1,"phoneUuid":"P","userId":null})"},
        {"add macro", [&](CWevrin& n) { return n.AddMacro(&addMacro, &id); }, "/dev/addMacro",
         R"({"devUuid":"D","inUse":0,"isRepeat":1,"macroJson":"{}","macroName":"宏","phoneUuid":"P","repeatTime":100,"runKey":23,"runKeyName":"M1"})"},
        {"change macro", [&](CWevrin& n) { return n.ChangeMacro(&changeMacro); }, "/dev/changeMacro",
         R"({"id":4294967296,"inUse":1,"isRepeat":0,"macroJson":"{}","macroName":"m","repeatTime":300,"runKey":2,"runKeyName":"M2"})"},
        {"firmware list",
         [&](CWevrin& n) {
             stNetFirmwareInfo* infos = nullptr;
             unsigned count = 0;
             return n.GetFirmwareList(L"TORVY2", L"1.0.4", &infos, &count);
         },
         "/dev/queryFirewareList", R"({"deviceName":"TORVY2","versions":"1.0.4"})"},
        {"firmware names are escaped, not pasted",
         [&](CWevrin& n) {
             stNetUpgradeFile* files = nullptr;
             int count = 0;
             return n.GetUpgradeFiles(L"X\", \"versions\": \"9", L"1", &files, &count);
         },
         "/dev/queryFirewareList", R"({"deviceName":"X\", \"versions\": \"9","versions":"1"})"},
    };
    for (const Case& c : cases) {
        size_t before = Count();
        c.call(m_net);
        ASSERT_EQ(Count(), before + 1) << c.what;
        Request request = Last();
        EXPECT_EQ(request.path, c.path) << c.what;
        EXPECT_EQ(request.body, c.body) << c.what;
        EXPECT_EQ(request.contentType, "application/json;charset=UTF-8") << c.what;
    }
}

TEST_F(ContractTest, DeletionsPostTheIdAsAFormFieldInDecimal) {
    struct Case {
        bool macro;
        int64_t id;
        const char* path;
        const char* field;
    };
    const Case cases[] = {
        {false, 4294967296, "/dev/delConfig", "4294967296"},
        {false, -5, "/dev/delConfig", "-5"},
        {true, INT64_MAX, "/dev/delMacro", "9223372036854775807"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.macro ? m_net.DeleteMacro(c.id) : m_net.DeleteBaseProfile(c.id)) << c.field;
        Request request = Last();
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.formId, c.field);
        EXPECT_EQ(request.contentType.rfind("multipart/form-data", 0), 0u) << request.contentType;
    }
}

TEST_F(ContractTest, InvalidUtf8InARequestIsRefusedBeforeSending) {
    EXPECT_FALSE(m_net.RenameBaseProfile(1, "\xFF\xFE"));
    EXPECT_EQ(Count(), 0u);
}

// ---- replies

TEST_F(ContractTest, BooleanRepliesNeedCodeZeroAndABooleanData) {
    struct Case {
        const char* reply;
        bool result;
    };
    const Case cases[] = {
        {R"({"code":0,"msg":"","data":true})", true},
        {R"({"code":0,"msg":"","data":false})", false},
        {R"({"code":1,"msg":"no","data":true})", false},
        {R"({"code":"0","msg":"","data":true})", false},
        {R"({"code":0,"msg":"","data":1})", false},
        {R"({"code":0,"msg":"","data":null})", false},
        {R"({"code":0,"msg":""})", false},
        {" \r\n\r\n ", false},
        {"<html>busy</html>", false},
        {R"([0, true])", false},
        {R"({"code":0,"data":true} // comment)", false},
    };
    stNetRegisterParam regist{"D", "M", "", "", ""};
    for (const Case& c : cases) {
        Reply(c.reply);
        EXPECT_EQ(m_net.RegisterDeivice(&regist), c.result) << c.reply;
        EXPECT_EQ(m_net.ChangeBaseProfile(1, "{}"), c.result) << c.reply;
        EXPECT_EQ(m_net.DeleteMacro(1), c.result) << c.reply;
    }
}

TEST_F(ContractTest, LoginReadsUserIdAndResult) {
    struct Case {
        nlohmann::json data;
        bool result;
        int64_t userId;
    };
    const Case cases[] = {
        {{{"result", true}, {"userId", 4294967297}}, true, 4294967297},
        {{{"result", false}, {"userId", 12}}, false, 12},
        {{{"result", true}}, true, -1},
        {{{"result", true}, {"userId", nullptr}}, true, -1},
        {{{"result", "yes"}, {"userId", 3}}, false, 3},
        {{{"userId", "3"}, {"result", true}}, false, 99},
    };
    for (const Case& c : cases) {
        ReplyData(c.data);
        stNetLoginParam login;
        login.userId = 99;
        EXPECT_EQ(m_net.UserLogin(&login), c.result) << c.data.dump();
        EXPECT_EQ(login.userId, c.userId) << c.data.dump();
    }
}

TEST_F(ContractTest, AddsGiveTheNewSixtyFourBitIdOnlyOnSuccess) {
    stNetAddConfigParam add;
    stNetAddMacroParam macro;
    int64_t id = 5;
    ReplyData({{"id", 8589934593LL}});
    EXPECT_TRUE(m_net.AddBaseProfile(&add, &id));
    EXPECT_EQ(id, 8589934593LL);
    ReplyData({{"id", 42}});
    EXPECT_TRUE(m_net.AddMacro(&macro, &id));
    EXPECT_EQ(id, 42);
    ReplyData({{"id", "43"}});
    EXPECT_FALSE(m_net.AddMacro(&macro, &id));
    Reply(R"({"code":3,"msg":"full","data":{"id":44}})");
    EXPECT_FALSE(m_net.AddBaseProfile(&add, &id));
    EXPECT_EQ(id, 42);
}

TEST_F(ContractTest, ShareGivesTheCodeAndTheExtendedFormTheSamePointer) {
    stNetSharedConfig shared = SharedConfig();
    ReplyData("SHARE-77");
    const char* first = nullptr;
    const char* second = nullptr;
    ASSERT_TRUE(m_net.ShareBaseProfile(&shared, &first));
    EXPECT_STREQ(first, "SHARE-77");
    ASSERT_TRUE(m_net.ShareBaseProfileEx(&shared, &second));
    EXPECT_EQ(first, second);
    ReplyData(77);
    const char* untouched = nullptr;
    EXPECT_FALSE(m_net.ShareBaseProfile(&shared, &untouched));
    EXPECT_EQ(untouched, nullptr);
}

namespace {

nlohmann::json ImportData(const std::string& configJson, int configType = 1) {
    return {{"configType", configType}, {"phoneUuid", "P-9"},         {"devUuid", "D-9"},
            {"configName", "竞速"},     {"firmwareVersion", "1.0.4"}, {"deviceModel", "TORVY2"},
            {"kvzrVersion", "55"},      {"configJson", configJson}};
}

} // namespace

TEST_F(ContractTest, ImportFillsTheRecordAndReadsTheChecksOfTheConfiguration) {
    struct Case {
        std::string configJson;
        bool result;
        uint16_t crc;
        int len;
    };
    const Case cases[] = {
        {R"({"crc":4660,"len":240})", true, 4660, 240},
        {R"({"crc":65537,"len":280})", true, 1, 280},
        {R"({"crc":3.9,"len":484})", true, 3, 484},
        {R"({"crc":true,"len":240})", true, 1, 240},
        {"   ", false, 0, 0},
        {R"({"crc":"1","len":240})", false, 0, 0},
        {"not json", false, 0, 0},
        {R"({"crc":1e300,"len":240})", false, 0, 0},
        {R"({"crc":-1e19,"len":240})", false, 0, 0},
        {R"({"crc":1,"len":2147483648})", false, 0, 0},
        {std::string(90000, '[') + std::string(90000, ']'), false, 0, 0},
    };
    stNetImportParam import{"P", "D", "CODE"};
    for (const Case& c : cases) {
        ReplyData(ImportData(c.configJson));
        stNetSharedConfig config;
        EXPECT_EQ(m_net.ImportBaseProfile(&import, &config), c.result) << c.configJson;
        EXPECT_STREQ(config.devUuid, "D-9") << c.configJson;
        EXPECT_STREQ(config.configName, "竞速");
        ASSERT_NE(config.configJson, nullptr);
        EXPECT_EQ(config.configJson, c.configJson);
        if (c.result) {
            EXPECT_EQ(config.crc, c.crc) << c.configJson;
            EXPECT_EQ(config.len, c.len) << c.configJson;
        }
    }
    // The information form takes the text as it is, without its checks.
    ReplyData(ImportData("   "));
    stNetSharedConfig info;
    EXPECT_TRUE(m_net.ImportBaseProfileInfo(&import, &info));
    EXPECT_STREQ(info.configJson, "   ");
    EXPECT_EQ(info.crc, 0);
}

TEST_F(ContractTest, ImportOfAnotherKindOrOverlongTextsChangesOnlyTheKind) {
    stNetImportParam import{"P", "D", "CODE"};
    stNetSharedConfig config = SharedConfig();
    ReplyData(ImportData(R"({"crc":1,"len":240})", 2));
    EXPECT_FALSE(m_net.ImportBaseProfile(&import, &config));
    EXPECT_EQ(config.configType, 2);
    EXPECT_STREQ(config.devUuid, "DEV-1");
    EXPECT_STREQ(config.configJson, "[1,2]");

    nlohmann::json overlong = ImportData(R"({"crc":1,"len":240})");
    overlong["phoneUuid"] = std::string(64, 'p');
    ReplyData(overlong);
    config = SharedConfig();
    EXPECT_FALSE(m_net.ImportBaseProfile(&import, &config));
    EXPECT_STREQ(config.phoneUuid, "001a2b3c4d5e");
    EXPECT_STREQ(config.configJson, "[1,2]");
}

TEST_F(ContractTest, ListsAreReadWholeAndReplacedOnlyBySuccess) {
    nlohmann::json data = {{"pageNum", 1},
                           {"pageSize", 20},
                           {"totalRows", 2},
                           {"configList",
                            {{{"id", 4294967297LL},
                              {"userId", 8},
                              {"phoneUuid", "P"},
                              {"devUuid", "D"},
                              {"configName", "一"},
                              {"configJson", "[1]"},
                              {"configType", 1}},
                             {{"id", 2},
                              {"userId", 8},
                              {"phoneUuid", "P"},
                              {"devUuid", "D"},
                              {"configName", "two"},
                              {"configJson", "[2]"},
                              {"configType", 1}}}}};
    ReplyData(data);
    stNetConfigListParam param;
    stNetConfigList* list = nullptr;
    ASSERT_TRUE(m_net.QueryConfigList(&param, &list));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->pageSize, 20);
    EXPECT_EQ(list->totalRows, 2);
    ASSERT_EQ(list->items.size(), 2u);
    EXPECT_EQ(list->items[0].id, 4294967297LL);
    EXPECT_EQ(list->items[0].configName, "一");
    EXPECT_EQ(list->items[1].configJson, "[2]");
    EXPECT_EQ(list->items[1].kvzrVersion, "0") << "never filled by the list";

    // A broken element and a failed post leave the list as it was.
    nlohmann::json broken = data;
    broken["configList"][1]["id"] = "2";
    ReplyData(broken);
    stNetConfigList* again = nullptr;
    EXPECT_FALSE(m_net.QueryConfigList(&param, &again));
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(list->items.size(), 2u);
    wevrin::SetServiceUrl("http://127.0.0.1:1/dev/");
    EXPECT_FALSE(m_net.QueryConfigList(&param, &again));
    EXPECT_EQ(list->items.size(), 2u);
    wevrin::SetServiceUrl(m_server.Url("/dev/"));

    data["configList"] = nlohmann::json::array({data["configList"][1]});
    ReplyData(data);
    ASSERT_TRUE(m_net.QueryConfigList(&param, &again));
    ASSERT_EQ(again->items.size(), 1u);
    EXPECT_EQ(again->items[0].id, 2);
}

TEST_F(ContractTest, MacroListReadsEveryMember) {
    ReplyData({{"pageNum", 2},
               {"pageSize", 10},
               {"totalRows", 11},
               {"macroList",
                {{{"id", 4294967299LL},
                  {"userId", 5},
                  {"inUse", 1},
                  {"runKey", 23},
                  {"isRepeat", 1},
                  {"repeatTime", 250},
                  {"runKeyName", "M1"},
                  {"phoneUuid", "P"},
                  {"devUuid", "D"},
                  {"macroName", "连招"},
                  {"macroJson", "{\"steps\":[]}"}}}}});
    stNetMacroListParam param;
    stNetMacroList* list = nullptr;
    ASSERT_TRUE(m_net.QueryMacroList(&param, &list));
    EXPECT_EQ(list->pageNum, 2);
    ASSERT_EQ(list->items.size(), 1u);
    const stNetMacroInfo& item = list->items[0];
    EXPECT_EQ(item.id, 4294967299LL);
    EXPECT_EQ(item.userId, 5);
    EXPECT_EQ(item.inUse, 1);
    EXPECT_EQ(item.runKey, 23);
    EXPECT_EQ(item.isRepeat, 1);
    EXPECT_EQ(item.repeatTime, 250);
    EXPECT_EQ(item.runKeyName, "M1");
    EXPECT_EQ(item.macroName, "连招");
    EXPECT_EQ(item.macroJson, "{\"steps\":[]}");
}

// ---- firmware list

namespace {

nlohmann::json Entry(nlohmann::json extra) {
    nlohmann::json entry = {{"versions", "1.0.4"},    {"releaseDate", "2024-10-21"},
                            {"contentCn", "修复"},    {"contentEn", "Fixed"},
                            {"contentJp", "修正"},    {"contentKr", "수정"},
                            {"deviceName", "TORVY2"}, {"isPriv", false}};
    entry.update(extra);
    return entry;
}

} // namespace

TEST_F(ContractTest, FirmwareListFillsOneRecordPerEntry) {
    ReplyData(nlohmann::json::array(
        {Entry({{"binUrl", "https://h/a.bin"},
                {"fotUrl", "https://h/a.fot"},
                {"isPriv", true},
                {"testSerialNo", "T-1"}}),
         Entry({{"versions", 12}, {"binUrl", "https://h/b.bin"}, {"fotUrl", nullptr}}),
         Entry({{"versions", nullptr}, {"ufw1Url", "https://h/1.ufw"}, {"ufw2Url", "https://h/2.ufw"}})}));
    stNetFirmwareInfo* infos = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(m_net.GetFirmwareList(L"TORVY2", L"", &infos, &count));
    ASSERT_EQ(count, 3u);
    EXPECT_STREQ(infos[0].strBinUrl, L"https://h/a.fot") << "a fotUrl replaces the binUrl";
    EXPECT_EQ(infos[0].nIsPriv, 1);
    EXPECT_STREQ(infos[0].strTestSerialNo, L"T-1");
    EXPECT_STREQ(infos[0].strContentCn, L"修复");
    EXPECT_STREQ(infos[0].strVersions, L"1.0.4");
    EXPECT_STREQ(infos[1].strVersions, L"12");
    EXPECT_STREQ(infos[1].strBinUrl, L"https://h/b.bin");
    EXPECT_STREQ(infos[2].strVersions, L"");
    EXPECT_STREQ(infos[2].strUfw2Url, L"https://h/2.ufw");
    EXPECT_STREQ(infos[2].strBinUrl, L"");
}

TEST_F(ContractTest, UpgradeFilesComeFromTheFirstEntryInFixedOrder) {
    struct Case {
        const char* what;
        nlohmann::json data;
        std::vector<std::pair<std::wstring, int>> files; // type and chip
    };
    const Case cases[] = {
        {"all four",
         nlohmann::json::array(
             {Entry({{"ufw2Url", "u2"}, {"ufw1Url", "u1"}, {"fotUrl", "f"}, {"binUrl", "b"}})}),
         {{L"bin", -1}, {L"fot", -1}, {L"ufw", 1}, {L"ufw", 2}}},
        {"two UFW images",
         nlohmann::json::array({Entry({{"ufw1Url", "u1"}, {"ufw2Url", "u2"}, {"binUrl", nullptr}})}),
         {{L"ufw", 1}, {L"ufw", 2}}},
        {"the second entry is never used",
         {Entry({{"fotUrl", "f"}}), Entry({{"binUrl", "b2"}})},
         {{L"fot", -1}}},
    };
    for (const Case& c : cases) {
        ReplyData(c.data);
        stNetUpgradeFile* files = nullptr;
        int count = 0;
        ASSERT_TRUE(m_net.GetUpgradeFiles(L"TORVY2", L"1.0.4", &files, &count)) << c.what;
        ASSERT_EQ(count, static_cast<int>(c.files.size())) << c.what;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(files[i].strFileType, c.files[i].first) << c.what;
            EXPECT_EQ(files[i].nChipType, c.files[i].second) << c.what;
        }
    }
}

TEST_F(ContractTest, FirmwareFailuresKeepTheArraysHandedOut) {
    ReplyData(nlohmann::json::array({Entry({{"binUrl", "https://h/keep.bin"}})}));
    stNetUpgradeFile* files = nullptr;
    int fileCount = 0;
    stNetFirmwareInfo* infos = nullptr;
    unsigned infoCount = 0;
    ASSERT_TRUE(m_net.GetUpgradeFiles(L"X", L"1", &files, &fileCount));
    ASSERT_TRUE(m_net.GetFirmwareList(L"X", L"1", &infos, &infoCount));

    // Error code: outputs as they were.
    Reply(R"({"code":5,"msg":"x","data":[]})");
    stNetUpgradeFile* newFiles = files;
    int newCount = 7;
    EXPECT_FALSE(m_net.GetUpgradeFiles(L"X", L"1", &newFiles, &newCount));
    EXPECT_EQ(newFiles, files);
    EXPECT_EQ(newCount, 7);
    // Empty list: the upgrade files fail with nothing, the firmware list succeeds with none.
    ReplyData(nlohmann::json::array());
    EXPECT_FALSE(m_net.GetUpgradeFiles(L"X", L"1", &newFiles, &newCount));
    EXPECT_EQ(newFiles, nullptr);
    EXPECT_EQ(newCount, 0);
    stNetFirmwareInfo* newInfos = infos;
    unsigned newInfoCount = 9;
    EXPECT_TRUE(m_net.GetFirmwareList(L"X", L"1", &newInfos, &newInfoCount));
    EXPECT_EQ(newInfoCount, 0u);
    EXPECT_EQ(newInfos, infos);
    // An entry without any file, and a URL too long for its field.
    ReplyData(nlohmann::json::array({Entry(nlohmann::json::object())}));
    EXPECT_FALSE(m_net.GetUpgradeFiles(L"X", L"1", &newFiles, &newCount));
    ReplyData(nlohmann::json::array({Entry({{"binUrl", std::string(300, 'u')}})}));
    EXPECT_FALSE(m_net.GetUpgradeFiles(L"X", L"1", &newFiles, &newCount));
    ReplyData(nlohmann::json::array({Entry({{"binUrl", std::string(600, 'u')}})}));
    EXPECT_FALSE(m_net.GetFirmwareList(L"X", L"1", &newInfos, &newInfoCount));
    // Missing required members.
    ReplyData(nlohmann::json::array({{{"binUrl", "b"}}}));
    EXPECT_FALSE(m_net.GetFirmwareList(L"X", L"1", &newInfos, &newInfoCount));
    // A post that fails clears the outputs.
    wevrin::SetServiceUrl("http://127.0.0.1:1/dev/");
    EXPECT_FALSE(m_net.GetUpgradeFiles(L"X", L"1", &newFiles, &newCount));
    EXPECT_EQ(newFiles, nullptr);

    // Every failure above kept the arrays first handed out.
    EXPECT_STREQ(files[0].strFileURL, L"https://h/keep.bin");
    EXPECT_STREQ(infos[0].strBinUrl, L"https://h/keep.bin");
}

TEST_F(ContractTest, ReleaseNotesLongerThanTheirFieldAreCut) {
    ReplyData(nlohmann::json::array({Entry({{"contentEn", std::string(5000, 'e')}, {"binUrl", "b"}})}));
    stNetFirmwareInfo* infos = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(m_net.GetFirmwareList(L"X", L"1", &infos, &count));
    EXPECT_EQ(std::wstring(infos[0].strContentEn).size(), 2047u);
}

// ---- secrets stay out of the log

TEST_F(ContractTest, PasswordsAndCheckCodesNeverReachTheLog) {
    DWORD tid = common_test::RunOnFreshThread([&] {
        stNetRegisterParam regist{"D", "M", "a@b.c", "S3cretPass!", "CHK-913"};
        m_net.RegisterDeivice(&regist);
        stNetLoginParam login;
        login.userPass = "S3cretPass!";
        m_net.UserLogin(&login);
    });
    std::string log = common_test::ReadThreadLog(tid);
    ASSERT_NE(log.find("WebService Communication Send Json"), std::string::npos);
    EXPECT_EQ(log.find("S3cretPass!"), std::string::npos);
    EXPECT_EQ(log.find("CHK-913"), std::string::npos);
}

// ---- downloads whose bytes or names cannot be trusted

namespace {

std::string Base64Md5(const std::string& bytes) {
    CMD5 md5;
    md5.Update(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const BYTE* digest = md5.Digest();
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (int i = 0; i < 16; i += 3) {
        uint32_t block =
            digest[i] << 16 | (i + 1 < 16 ? digest[i + 1] << 8 : 0) | (i + 2 < 16 ? digest[i + 2] : 0);
        text += alphabet[(block >> 18) & 63];
        text += alphabet[(block >> 12) & 63];
        text += i + 1 < 16 ? alphabet[(block >> 6) & 63] : '=';
        text += i + 2 < 16 ? alphabet[block & 63] : '=';
    }
    return text;
}

} // namespace

TEST_F(ContractTest, DownloadsThatDoNotMatchTheirHeadersAreRefusedAndRemoved) {
    const std::string good(4096, 'g');
    m_server.server().Get("/files/(.*)", [&](const httplib::Request& request, httplib::Response& response) {
        std::string name = request.matches[1];
        response.set_header("Content-MD5", Base64Md5(good));
        if (name == "evil.bin")
            response.set_header("Content-Disposition", "attachment; filename=\"../evil.bin\"");
        std::string body = good;
        if (name == "corrupt.bin" && request.method == "GET") body[100] = 'X';
        if (name == "short.bin" && request.method == "GET") body.resize(1000);
        response.set_content(body, "application/octet-stream");
    });
    struct Case {
        const char* name;
        bool result;
    };
    const Case cases[] = {
        {"good.bin", true}, {"corrupt.bin", false}, {"short.bin", false}, {"evil.bin", false}};
    for (const Case& c : cases) {
        wchar_t local[MAX_PATH + 1] = {};
        EXPECT_EQ(m_net.HttpDownload(nullptr, m_server.Url(std::string("/files/") + c.name), "Quelvar\\Check",
                                     1, local, MAX_PATH),
                  c.result)
            << c.name;
        std::filesystem::path expected = common_test::TempFolder() / "Quelvar/Check" / c.name;
        EXPECT_EQ(std::filesystem::exists(expected), c.result) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(common_test::TempFolder() / "Quelvar/evil.bin"));
}

// ---- bounds: a reply beyond one fails like any broken reply, before anything is built from it

namespace {

std::string Repeated(const std::string& element, size_t count) {
    std::string list = "[";
    for (size_t i = 0; i < count; ++i) list += (i ? "," : "") + element;
    return list + "]";
}

std::string EnvelopeOf(const std::string& data, const std::string& msg = "") {
    return R"({"code":0,"msg":")" + msg + R"(","data":)" + data + "}";
}

nlohmann::json MacroWith(const char* key, nlohmann::json value) {
    nlohmann::json macro = {{"id", 1},          {"userId", 5},       {"inUse", 1},      {"runKey", 23},
                            {"isRepeat", 1},    {"repeatTime", 250}, {"runKeyName", "M1"}, {"phoneUuid", "P"},
                            {"devUuid", "D"},   {"macroName", "m"},  {"macroJson", "{}"}};
    macro[key] = value;
    return macro;
}

std::string MacroPage(const nlohmann::json& macros) {
    return EnvelopeOf(nlohmann::json{{"pageNum", 1}, {"pageSize", 20}, {"totalRows", 1}, {"macroList", macros}}.dump());
}

} // namespace

TEST_F(ContractTest, RepliesBeyondTheirBoundsFailWithoutBuildingAnything) {
    const std::string entry = Entry({{"binUrl", "https://h/a.bin"}}).dump();
    struct Case {
        const char* what;
        std::string reply;
    };
    const Case lists[] = {
        {"ninety thousand levels", EnvelopeOf(std::string(90000, '[') + std::string(90000, ']'))},
        {"three hundred kilobytes of empty entries", EnvelopeOf(Repeated("{}", 100000))},
        {"more entries than any page holds", EnvelopeOf(Repeated(entry, 257))},
        {"a reply larger than a list can need", EnvelopeOf("[]", std::string(9 * 1024 * 1024, 'm'))},
    };
    for (const Case& c : lists) {
        Reply(c.reply);
        stNetFirmwareInfo* infos = nullptr;
        unsigned count = 0;
        EXPECT_FALSE(m_net.GetFirmwareList(L"X", L"1", &infos, &count)) << c.what;
        stNetMacroList* macros = nullptr;
        stNetMacroListParam param;
        EXPECT_FALSE(m_net.QueryMacroList(&param, &macros)) << c.what;
        stNetLoginParam login{};
        EXPECT_FALSE(m_net.UserLogin(&login)) << c.what;
    }
    Reply(EnvelopeOf(Repeated(entry, 256)));
    stNetFirmwareInfo* infos = nullptr;
    unsigned count = 0;
    EXPECT_TRUE(m_net.GetFirmwareList(L"X", L"1", &infos, &count));
    EXPECT_EQ(count, 256u);

    const Case numbers[] = {
        {"runKey beyond 32 bits", MacroPage(nlohmann::json::array({MacroWith("runKey", 4294967319LL)}))},
        {"runKey of 1e300", MacroPage(nlohmann::json::array({MacroWith("runKey", 1e300)}))},
        {"repeatTime of -1e300", MacroPage(nlohmann::json::array({MacroWith("repeatTime", -1e300)}))},
        {"id beyond 64 bits", MacroPage(nlohmann::json::array({MacroWith("id", 1e19)}))},
        {"id as an unsigned beyond int64", MacroPage(nlohmann::json::array({MacroWith("id", 18446744073709551615ULL)}))},
    };
    for (const Case& c : numbers) {
        Reply(c.reply);
        stNetMacroList* macros = nullptr;
        stNetMacroListParam param;
        EXPECT_FALSE(m_net.QueryMacroList(&param, &macros)) << c.what;
    }
    Reply(MacroPage(nlohmann::json::array({MacroWith("runKey", 2147483647.5)})));
    stNetMacroList* macros = nullptr;
    stNetMacroListParam param;
    ASSERT_TRUE(m_net.QueryMacroList(&param, &macros));
    EXPECT_EQ(macros->items[0].runKey, 2147483647) << "a floating value is cut toward zero";
    ReplyData(nlohmann::json::array({Entry({{"versions", 1e300}})}));
    EXPECT_FALSE(m_net.GetFirmwareList(L"X", L"1", &infos, &count));
    ReplyData(nlohmann::json::array({Entry({{"isPriv", 1e300}})}));
    EXPECT_FALSE(m_net.GetFirmwareList(L"X", L"1", &infos, &count));
}
