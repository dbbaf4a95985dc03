#include <cctype>
#include <set>
#include <thread>

#include "service_fixture.h"

namespace webservice_test {
namespace {

constexpr const char* kPhone = "001A2B3C4D5E";
constexpr const char* kDev = "0123456789ABCDEF";

using WebServiceConfigsTest = ServiceTest;

void ExpectConfigRecord(const nlohmann::json& record) {
    for (const char* key : {"id", "userId", "configType"})
        EXPECT_TRUE(record[key].is_number_integer()) << key;
    for (const char* key :
         {"phoneUuid", "devUuid", "configName", "configJson", "firmwareVersion", "kvzrVersion"})
        EXPECT_TRUE(record[key].is_string()) << key;
}

TEST_F(WebServiceConfigsTest, AddedConfigurationIsListedRenamedChangedAndDeleted) {
    nlohmann::json request = NewConfig(kPhone, kDev, "配置一");
    request["configJson"] = "{\"crc\":4660,\"len\":240,\"a\":\"x\\ny\"}";
    nlohmann::json added = Data("addConfig", request);
    ExpectConfigRecord(added);
    int64_t id = added["id"];
    EXPECT_GT(id, 0);
    EXPECT_LT(id, int64_t{1} << 31);
    EXPECT_EQ(added["configName"], "配置一");
    EXPECT_EQ(added["configJson"], request["configJson"]);
    EXPECT_EQ(added["kvzrVersion"], "55");
    EXPECT_EQ(added["userId"], 0) << "no login from this computer yet";

    nlohmann::json list = Data("queryConfigList", ConfigListRequest(kPhone, kDev));
    EXPECT_EQ(list["pageNum"], 1);
    EXPECT_TRUE(list["pageSize"].is_number_integer());
    EXPECT_EQ(list["totalRows"], 1);
    ASSERT_EQ(list["configList"].size(), 1u);
    ExpectConfigRecord(list["configList"][0]);
    EXPECT_EQ(list["configList"][0], added);

    EXPECT_EQ(Data("renameConfig", {{"configName", "Renamed"}, {"id", id}}), true);
    EXPECT_EQ(Data("changeConfig", {{"configJson", "[9,8,7]"}, {"id", id}}), true);
    nlohmann::json changed = Data("queryConfigList", ConfigListRequest(kPhone, kDev))["configList"][0];
    EXPECT_EQ(changed["configName"], "Renamed");
    EXPECT_EQ(changed["configJson"], "[9,8,7]");
    EXPECT_EQ(changed["firmwareVersion"], "1.0.4");

    EXPECT_EQ(DeleteById("delConfig", std::to_string(id)).value("data", nlohmann::json()), true);
    nlohmann::json empty = Data("queryConfigList", ConfigListRequest(kPhone, kDev));
    EXPECT_EQ(empty["totalRows"], 0);
    EXPECT_TRUE(empty["configList"].is_array());
    EXPECT_TRUE(empty["configList"].empty());
}

TEST_F(WebServiceConfigsTest, SharedConfigurationIsImportedByItsCodeAndCountsDownloads) {
    nlohmann::json share = NewConfig(kPhone, kDev, "Shared one");
    share["deviceModel"] = "Torvy2";
    share["configJson"] = "{\"crc\":65537,\"len\":280}";
    nlohmann::json code = Data("shareConfig", share);
    ASSERT_TRUE(code.is_string());
    ASSERT_FALSE(code.get<std::string>().empty());

    // Another computer and controller import it; people type codes in lower case with blanks around.
    std::string typed = "  " + code.get<std::string>() + " ";
    for (char& c : typed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    nlohmann::json import = {
        {"devUuid", "FEDCBA9876543210"}, {"phoneUuid", "AABBCCDDEEFF"}, {"shareCode", typed}};
    nlohmann::json first = Data("importShareConfig", import);
    for (const char* key : {"id", "userId", "configType", "downNum", "status", "dueTime", "lastDownTime"})
        EXPECT_TRUE(first[key].is_number_integer()) << key;
    for (const char* key : {"phoneUuid", "devUuid", "configName", "configJson", "firmwareVersion",
                            "shareCode", "deviceModel", "kvzrVersion"})
        EXPECT_TRUE(first[key].is_string()) << key;
    // The reply names the importer, never the sharer, whose pair would list all the sharer's records.
    EXPECT_EQ(first["phoneUuid"], "AABBCCDDEEFF");
    EXPECT_EQ(first["devUuid"], "FEDCBA9876543210");
    EXPECT_EQ(first["userId"], 0);
    EXPECT_EQ(first["configName"], "Shared one");
    EXPECT_EQ(first["configJson"], share["configJson"]);
    EXPECT_EQ(first["configType"], 1);
    EXPECT_EQ(first["deviceModel"], "Torvy2");
    EXPECT_EQ(first["kvzrVersion"], "55");
    EXPECT_EQ(first["shareCode"], code);
    EXPECT_EQ(first["downNum"], 1);
    EXPECT_GT(first["dueTime"].get<int64_t>(), first["lastDownTime"].get<int64_t>());

    EXPECT_EQ(Data("importShareConfig", import)["downNum"], 2);
    // The import stores nothing for the importer: the client adds what it imports.
    EXPECT_EQ(Data("queryConfigList", ConfigListRequest("AABBCCDDEEFF", "FEDCBA9876543210"))["totalRows"], 0);

    import["shareCode"] = "NOSUCHCODE";
    EXPECT_NE(Call("importShareConfig", import).value("code", 0), 0);
}

TEST_F(WebServiceConfigsTest, SharesAreConfigurationsOrMacrosOnly) {
    nlohmann::json share = NewConfig(kPhone, kDev, "Macro");
    share["deviceModel"] = "Torvy2";
    share["configType"] = 3;
    EXPECT_TRUE(Data("shareConfig", share).is_string());
    share["configType"] = 2;
    EXPECT_NE(Call("shareConfig", share).value("code", 0), 0);
}

TEST_F(WebServiceConfigsTest, ListFiltersByTypeAndByVersionWhenOneIsGiven) {
    nlohmann::json old_one = NewConfig(kPhone, kDev, "old");
    old_one["firmwareVersion"] = "1.0.3";
    Data("addConfig", old_one);
    Data("addConfig", NewConfig(kPhone, kDev, "new"));
    nlohmann::json other_type = NewConfig(kPhone, kDev, "type 2");
    other_type["configType"] = 2;
    Data("addConfig", other_type);

    EXPECT_EQ(Data("queryConfigList", ConfigListRequest(kPhone, kDev))["totalRows"], 2);
    nlohmann::json by_version = ConfigListRequest(kPhone, kDev);
    by_version["firmwareVersion"] = "1.0.3";
    nlohmann::json list = Data("queryConfigList", by_version);
    ASSERT_EQ(list["configList"].size(), 1u);
    EXPECT_EQ(list["configList"][0]["configName"], "old");
}

TEST_F(WebServiceConfigsTest, NetworkLibraryFormsAreServed) {
    // Its add has no kvzrVersion and its list sends userId as null.
    nlohmann::json add = NewConfig(kPhone, kDev, "from the network library");
    add.erase("kvzrVersion");
    nlohmann::json added = Data("addConfig", add);
    EXPECT_EQ(added["kvzrVersion"], "");
    nlohmann::json list_request = ConfigListRequest(kPhone, kDev);
    list_request["userId"] = nullptr;
    EXPECT_EQ(Data("queryConfigList", list_request)["configList"][0]["id"], added["id"]);
}

TEST_F(WebServiceConfigsTest, ConcurrentAddsAllLandWithDistinctIds) {
    constexpr int kThreads = 6;
    constexpr int kEach = 5;
    std::vector<std::thread> threads;
    std::vector<std::vector<int64_t>> ids(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                HttpReply reply = PostJson(ServiceUrl("addConfig"),
                                           NewConfig(kPhone, kDev, "t" + std::to_string(t)).dump());
                nlohmann::json envelope = nlohmann::json::parse(reply.body, nullptr, false);
                if (envelope.is_object() && envelope["code"] == 0) ids[t].push_back(envelope["data"]["id"]);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<int64_t> distinct;
    for (const auto& list : ids)
        distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), size_t{kThreads * kEach});
    EXPECT_EQ(Data("queryConfigList", ConfigListRequest(kPhone, kDev))["totalRows"], kThreads * kEach);
}

} // namespace
} // namespace webservice_test
