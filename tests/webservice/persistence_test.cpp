#include <sqlite3.h>

#include <functional>

#include "service_fixture.h"

namespace webservice_test {
namespace {

constexpr const char* kPhone = "001A2B3C4D5E";
constexpr const char* kDev = "0123456789ABCDEF";

using WebServicePersistenceTest = ServiceTest;

TEST_F(WebServicePersistenceTest, RecordsAccountsAndTheIdSequenceSurviveARestart) {
    ASSERT_EQ(Data("register", {{"checkCode", ""},
                                {"devModel", "Torvy2"},
                                {"devUuid", kDev},
                                {"email", "fay@example.org"},
                                {"userPass", "kept over restarts"}}),
              true);
    nlohmann::json config = Data("addConfig", NewConfig(kPhone, kDev, "kept"));
    nlohmann::json macro = Data("addMacro", NewMacro(kPhone, kDev, "kept"));
    nlohmann::json gone = Data("addMacro", NewMacro(kPhone, kDev, "deleted"));
    ASSERT_EQ(
        DeleteById("delMacro", std::to_string(gone["id"].get<int64_t>())).value("data", nlohmann::json()),
        true);
    nlohmann::json share = NewConfig(kPhone, kDev, "shared");
    share["deviceModel"] = "Torvy2";
    std::string code = Data("shareConfig", share);

    StopService();
    StartService();

    EXPECT_EQ(Data("queryConfigList", ConfigListRequest(kPhone, kDev))["configList"],
              nlohmann::json::array({config}));
    EXPECT_EQ(Data("queryMacroList", MacroListRequest(kPhone, kDev))["macroList"],
              nlohmann::json::array({macro}));
    EXPECT_EQ(Data("importShareConfig",
                   {{"devUuid", kDev}, {"phoneUuid", kPhone}, {"shareCode", code}})["configName"],
              "shared");
    nlohmann::json login = Data("userLogin", {{"appVersion", "1.0.4.2"},
                                              {"email", "fay@example.org"},
                                              {"phoneLocation", " "},
                                              {"phoneModel", "PC"},
                                              {"phoneUuid", kPhone},
                                              {"phoneVersion", ""},
                                              {"userPass", "kept over restarts"}});
    EXPECT_EQ(login["result"], true);
    // Ids are never issued twice, not even those of deleted records.
    EXPECT_NE(Data("addConfig", NewConfig(kPhone, kDev, "new"))["id"], gone["id"]);
}

class WebServiceStorageQuotaTest : public ServiceTest {
protected:
    static constexpr size_t kQuota = 2 << 20;
    void SetUp() override {
        m_configure = [](webservice::Options& options) { options.max_database_bytes = kQuota; };
        StartService();
    }
};

// Configurations under ever-new computer and controller pairs fill the database up to its quota, no
// further; what is stored stays, and a deletion makes room again.
TEST_F(WebServiceStorageQuotaTest, RecordsBeyondTheDatabaseQuotaAreRefusedWithItsCode) {
    nlohmann::json config = NewConfig(kPhone, kDev, "big");
    config["configJson"] = "\"" + std::string(200 * 1024, 'c') + "\"";
    nlohmann::json refused;
    std::vector<int64_t> stored;
    for (int i = 0; i < 40 && refused.is_null(); ++i) {
        config["phoneUuid"] = "P" + std::to_string(i);
        config["devUuid"] = "D" + std::to_string(i);
        nlohmann::json reply = Call("addConfig", config);
        if (reply.value("code", -1) == 0)
            stored.push_back(reply["data"]["id"].get<int64_t>());
        else
            refused = reply;
    }
    ASSERT_FALSE(refused.is_null()) << "40 configurations of 200 KiB fit into a quota of 2 MiB";
    EXPECT_EQ(refused["code"], 13) << refused.dump();
    EXPECT_GT(stored.size(), 3u);
    EXPECT_LE(std::filesystem::file_size(DatabasePath()), kQuota);
    // Other calls that store something are refused alike; reading goes on.
    nlohmann::json macro = NewMacro("P0", "D0", "big");
    macro["macroJson"] = config["configJson"];
    EXPECT_EQ(Call("addMacro", macro).value("code", -1), 13);
    EXPECT_EQ(Data("queryConfigList", ConfigListRequest("P0", "D0"))["totalRows"], 1);

    ASSERT_EQ(DeleteById("delConfig", std::to_string(stored.front())).value("code", -1), 0);
    config["phoneUuid"] = "P-after";
    EXPECT_EQ(Call("addConfig", config).value("code", -1), 0) << "the deletion made room";
}

TEST(WebServiceStoreFileTest, StartRefusesAFileThatIsNoDatabase) {
    testing_support::TempDir dir;
    dir.Write("not.sqlite3", std::string(4096, 'x'));
    webservice::Options options = webservice::DefaultOptions();
    options.service_port = options.file_port = options.web_port = 0;
    options.database = dir / "not.sqlite3";
    webservice::Server server(options);
    std::string error;
    EXPECT_FALSE(server.Start(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.Read("not.sqlite3"), std::string(4096, 'x'));
}

TEST(WebServiceStartOptionsTest, SecondServiceCannotTakeThePortsOfARunningOne) {
    testing_support::TempDir dir;
    webservice::Options options = webservice::DefaultOptions();
    options.service_port = options.file_port = options.web_port = 0;
    options.database = dir / "first.sqlite3";
    webservice::Server first(options);
    ASSERT_TRUE(first.Start());
    int webservice::Options::*ports[] = {&webservice::Options::service_port, &webservice::Options::file_port,
                                         &webservice::Options::web_port};
    int taken[] = {first.service_port(), first.file_port(), first.web_port()};
    auto open_files = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    auto before = open_files();
    for (int which = 0; which < 3; ++which) {
        webservice::Options again = options;
        again.database = dir / "second.sqlite3";
        again.*ports[which] = taken[which];
        webservice::Server second(again);
        std::string error;
        EXPECT_FALSE(second.Start(&error)) << which;
        EXPECT_NE(error.find("cannot listen"), std::string::npos) << error;
    }
    EXPECT_EQ(open_files(), before) << "a failed start leaves no socket or file open";
    EXPECT_EQ(PostJson(first.service_url() + "queryMacroList", MacroListRequest("P", "D").dump()).status,
              200);
}

TEST(WebServiceStartOptionsTest, StartRefusesWhatItMustNotServe) {
    testing_support::TempDir dir;
    struct Case {
        const char* what;
        std::function<void(webservice::Options&)> change;
    };
    std::vector<Case> cases = {
        {"an address that is not loopback", [](webservice::Options& o) { o.host = "0.0.0.0"; }},
        {"no database", [](webservice::Options& o) { o.database.clear(); }},
        {"fewer argon2 passes", [](webservice::Options& o) { o.argon2.passes = 2; }},
        {"less argon2 memory", [](webservice::Options& o) { o.argon2.memory_kib = 1024; }},
        {"a missing data folder", [&](webservice::Options& o) { o.data_dir = dir / "none"; }},
        {"a missing certificate", [&](webservice::Options& o) { o.cert_file = dir / "none.pem"; }},
    };
    for (const Case& c : cases) {
        webservice::Options options = webservice::DefaultOptions();
        options.service_port = options.file_port = options.web_port = 0;
        options.database = dir / "db.sqlite3";
        c.change(options);
        webservice::Server server(options);
        std::string error;
        EXPECT_FALSE(server.Start(&error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

} // namespace
} // namespace webservice_test

namespace webservice_test {
namespace {

// The store as the service's first schema wrote it, with two configurations and a deleted one.
void WriteFirstSchemaStore(const std::filesystem::path& file) {
    const char* statements[] = {
        "CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
        "CREATE TABLE accounts(id INTEGER PRIMARY KEY, email TEXT NOT NULL UNIQUE, pass_hash TEXT NOT NULL,"
        " dev_uuid TEXT NOT NULL, created INTEGER NOT NULL)",
        "CREATE TABLE devices(dev_uuid TEXT PRIMARY KEY, dev_model TEXT NOT NULL, current_version TEXT NOT "
        "NULL,"
        " upgrade_last_time TEXT NOT NULL, last_seen INTEGER NOT NULL)",
        "CREATE TABLE phones(phone_uuid TEXT PRIMARY KEY, user_id INTEGER NOT NULL, phone_model TEXT NOT "
        "NULL,"
        " phone_version TEXT NOT NULL, app_version TEXT NOT NULL, phone_location TEXT NOT NULL,"
        " last_seen INTEGER NOT NULL)",
        "CREATE TABLE configs(id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, phone_uuid TEXT NOT NULL,"
        " dev_uuid TEXT NOT NULL, config_name TEXT NOT NULL, config_json TEXT NOT NULL,"
        " config_type INTEGER NOT NULL, firmware_version TEXT NOT NULL, kvzr_version TEXT NOT NULL,"
        " created INTEGER NOT NULL)",
        "CREATE TABLE macros(id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, phone_uuid TEXT NOT NULL,"
        " dev_uuid TEXT NOT NULL, macro_name TEXT NOT NULL, macro_json TEXT NOT NULL, in_use INTEGER NOT "
        "NULL,"
        " run_key INTEGER NOT NULL, run_key_name TEXT NOT NULL, is_repeat INTEGER NOT NULL,"
        " repeat_time INTEGER NOT NULL, created INTEGER NOT NULL)",
        "CREATE TABLE shares(id INTEGER PRIMARY KEY, share_code TEXT NOT NULL UNIQUE, user_id INTEGER NOT "
        "NULL,"
        " phone_uuid TEXT NOT NULL, dev_uuid TEXT NOT NULL, config_name TEXT NOT NULL, config_json TEXT NOT "
        "NULL,"
        " config_type INTEGER NOT NULL, firmware_version TEXT NOT NULL, kvzr_version TEXT NOT NULL,"
        " device_model TEXT NOT NULL, due_time INTEGER NOT NULL, down_num INTEGER NOT NULL,"
        " last_down_time INTEGER NOT NULL, status INTEGER NOT NULL, created INTEGER NOT NULL)",
        "CREATE TABLE crash_reports(id INTEGER PRIMARY KEY, received INTEGER NOT NULL, remote_addr TEXT NOT "
        "NULL,"
        " field_name TEXT NOT NULL, file_name TEXT NOT NULL, content_type TEXT NOT NULL, size INTEGER NOT "
        "NULL,"
        " md5 TEXT NOT NULL, body BLOB NOT NULL)",
        "INSERT INTO meta VALUES ('next_id', 4), ('next_large_id', 4294967297)",
        "INSERT INTO configs VALUES (3, 0, 'P', 'D', 'third', '[3]', 1, '', '', 0),"
        " (2, 0, 'P', 'D', 'second', '[2]', 1, '', '', 0)",
        "PRAGMA user_version = 1",
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    for (const char* sql : statements)
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

class WebServiceUpgradeTest : public ServiceTest {
protected:
    void SetUp() override {}
};

TEST_F(WebServiceUpgradeTest, StoreOfTheFirstSchemaKeepsItsRecordsInTheirOrder) {
    WriteFirstSchemaStore(DatabasePath());
    StartService();
    Data("addConfig", NewConfig("P", "D", "new"));
    nlohmann::json list = Data("queryConfigList", ConfigListRequest("P", "D"))["configList"];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["id"], 2);
    EXPECT_EQ(list[0]["configJson"], "[2]");
    EXPECT_EQ(list[1]["id"], 3);
    EXPECT_EQ(list[2]["configName"], "new");
    // Ids the first schema issued, the deleted one among them, are not issued again.
    EXPECT_GE(list[2]["id"].get<int64_t>(), 4);
}

} // namespace
} // namespace webservice_test
