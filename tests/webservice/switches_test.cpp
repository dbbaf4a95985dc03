#include <functional>

#include "service_fixture.h"

namespace webservice_test {
namespace {

using webservice::Fault;

constexpr const char* kPhone = "001A2B3C4D5E";
constexpr const char* kDev = "0123456789ABCDEF";

Fault Make(std::function<void(Fault&)> change) {
    Fault fault;
    change(fault);
    return fault;
}

TEST(WebServiceFaultListTest, FaultListsOfTheCommandLineAreReadOrRefused) {
    struct Good {
        const char* list;
        Fault fault;
    };
    std::vector<Good> good = {
        {"code=7", Make([](Fault& f) { f.code = 7; })},
        {"code=-3,msg=down for maintenance", Make([](Fault& f) {
             f.code = -3;
             f.msg = "down for maintenance";
         })},
        {"null-data,wrong-types", Make([](Fault& f) { f.null_data = f.wrong_types = true; })},
        {"non-json", Make([](Fault& f) { f.non_json = true; })},
        {"http500,empty-body", Make([](Fault& f) { f.http_500 = f.empty_body = true; })},
        {"no-content-md5,times=2", Make([](Fault& f) {
             f.no_content_md5 = true;
             f.times = 2;
         })},
        {"delay=25000", Make([](Fault& f) { f.delay = std::chrono::milliseconds(25000); })},
        {"overlong=4096", Make([](Fault& f) { f.overlong = 4096; })},
    };
    for (const Good& g : good) {
        std::string error;
        std::optional<Fault> fault = webservice::ParseFaultList(g.list, &error);
        ASSERT_TRUE(fault.has_value()) << g.list << ": " << error;
        EXPECT_EQ(*fault, g.fault) << g.list;
    }
    for (const char* bad : {"", ",", "code=0", "code=x", "code", "delay=-1", "delay=1s", "times=0",
                            "null-data=1", "overlong=", "teapot"}) {
        std::string error;
        EXPECT_FALSE(webservice::ParseFaultList(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

class WebServiceSwitchesTest : public ServiceTest {
protected:
    HttpReply ListFirmware() {
        return PostJson(ServiceUrl("queryFirewareList"), R"({"deviceName":"TORVY2","versions":"1.0.4"})");
    }
    void Set(const std::string& path, Fault fault) { m_server->switches().Set(path, std::move(fault)); }
};

TEST_F(WebServiceSwitchesTest, EachFaultShapesTheReplyOfItsPathOnly) {
    struct Case {
        const char* what;
        Fault fault;
        std::function<void(const HttpReply&)> check;
    };
    auto envelope = [](const HttpReply& reply) { return nlohmann::json::parse(reply.body, nullptr, false); };
    std::vector<Case> cases = {
        {"non-zero code", Make([](Fault& f) {
             f.code = 7;
             f.msg = "later";
         }),
         [&](const HttpReply& r) {
             EXPECT_EQ(envelope(r), (nlohmann::json{{"code", 7}, {"msg", "later"}, {"data", nullptr}}));
         }},
        {"null data", Make([](Fault& f) { f.null_data = true; }),
         [&](const HttpReply& r) {
             EXPECT_EQ(envelope(r)["code"], 0);
             EXPECT_TRUE(envelope(r)["data"].is_null());
         }},
        {"wrong types", Make([](Fault& f) { f.wrong_types = true; }),
         [&](const HttpReply& r) {
             nlohmann::json entry = envelope(r)["data"][0];
             EXPECT_TRUE(entry["id"].is_string());
             EXPECT_TRUE(entry["isPriv"].is_number());
             EXPECT_TRUE(entry["versions"].is_number());
             EXPECT_TRUE(entry["binUrl"].is_number());
         }},
        {"non-JSON body", Make([](Fault& f) { f.non_json = true; }),
         [&](const HttpReply& r) {
             EXPECT_EQ(r.status, 200);
             EXPECT_TRUE(envelope(r).is_discarded());
         }},
        {"HTTP 500 with the reply", Make([](Fault& f) { f.http_500 = true; }),
         [&](const HttpReply& r) {
             EXPECT_EQ(r.status, 500);
             EXPECT_EQ(envelope(r)["code"], 0);
             EXPECT_EQ(envelope(r)["data"].size(), 1u);
         }},
        {"empty body", Make([](Fault& f) { f.empty_body = true; }),
         [&](const HttpReply& r) {
             EXPECT_EQ(r.status, 200);
             EXPECT_TRUE(r.body.empty());
         }},
        {"over-long texts", Make([](Fault& f) { f.overlong = 3000; }),
         [&](const HttpReply& r) {
             nlohmann::json entry = envelope(r)["data"][0];
             for (const char* key : {"contentCn", "deviceName", "versions", "fotUrl", "releaseDate"})
                 EXPECT_GE(entry[key].get<std::string>().size(), 3000u) << key;
         }},
        {"canned body", Make([](Fault& f) { f.body = R"({"code":0,"msg":"","data":{}})"; }),
         [&](const HttpReply& r) { EXPECT_EQ(r.body, R"({"code":0,"msg":"","data":{}})"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set("/dev/queryFirewareList", c.fault);
        HttpReply reply = ListFirmware();
        ASSERT_EQ(reply.result, CURLE_OK);
        c.check(reply);
        EXPECT_EQ(Call("queryMacroList", MacroListRequest(kPhone, kDev)).value("code", -1), 0)
            << "other paths";
        m_server->switches().Clear("/dev/queryFirewareList");
        EXPECT_EQ(nlohmann::json::parse(ListFirmware().body).value("code", -1), 0) << "after clearing";
    }
}

TEST_F(WebServiceSwitchesTest, ReplacingFaultsCarryOutNothingWhileDataFaultsDo) {
    Set("/dev/addConfig", Make([](Fault& f) { f.code = 3; }));
    EXPECT_EQ(Call("addConfig", NewConfig(kPhone, kDev, "refused")).value("code", 0), 3);
    EXPECT_EQ(Data("queryConfigList", ConfigListRequest(kPhone, kDev))["totalRows"], 0);

    Set("/dev/addConfig", Make([](Fault& f) { f.null_data = true; }));
    EXPECT_TRUE(Data("addConfig", NewConfig(kPhone, kDev, "kept")).is_null());
    EXPECT_EQ(Data("queryConfigList", ConfigListRequest(kPhone, kDev))["totalRows"], 1);
}

TEST_F(WebServiceSwitchesTest, CountedFaultsEndAndExactPathsWinOverPrefixes) {
    Set("/dev/*", Make([](Fault& f) { f.code = 9; }));
    Set("/dev/queryMacroList", Make([](Fault& f) {
            f.code = 4;
            f.times = 1;
        }));
    EXPECT_EQ(Call("queryMacroList", MacroListRequest(kPhone, kDev)).value("code", 0), 4);
    EXPECT_EQ(Call("queryMacroList", MacroListRequest(kPhone, kDev)).value("code", 0), 9)
        << "counted fault used up";
    EXPECT_EQ(Call("addMacro", NewMacro(kPhone, kDev, "m")).value("code", 0), 9);
    m_server->switches().ClearAll();
    EXPECT_EQ(Call("queryMacroList", MacroListRequest(kPhone, kDev)).value("code", -1), 0);
}

TEST_F(WebServiceSwitchesTest, DelayedReplyOutlastsAClientTimeout) {
    Set("/dev/queryFirewareList", Make([](Fault& f) { f.delay = std::chrono::milliseconds(20000); }));
    HttpRequest request;
    request.url = ServiceUrl("queryFirewareList");
    request.method = "POST";
    request.body = R"({"deviceName":"TORVY2","versions":""})";
    request.timeout_ms = 300;
    EXPECT_EQ(Perform(request).result, CURLE_OPERATION_TIMEDOUT);
    // Stopping the service ends the waiting reply instead of sitting out its delay.
}

TEST_F(WebServiceSwitchesTest, HostsOfFilesAndPagesHonourTheirFaults) {
    const std::string firmware = "/Firmware/NV4D/NV4D_V1.0.0.bin";
    Set(firmware, Make([](Fault& f) { f.no_content_md5 = true; }));
    HttpReply without_md5 = Get(FileUrl(firmware));
    EXPECT_EQ(without_md5.status, 200);
    EXPECT_FALSE(without_md5.Has("content-md5"));
    EXPECT_FALSE(without_md5.body.empty());

    Set(firmware, Make([](Fault& f) { f.http_500 = true; }));
    EXPECT_EQ(Get(FileUrl(firmware)).status, 500);

    Set("/ipinfo", Make([](Fault& f) { f.body = "no marker here"; }));
    EXPECT_EQ(Get(WebUrl("/ipinfo")).body, "no marker here");
    Set("/ipinfo", Make([](Fault& f) { f.empty_body = true; }));
    HttpReply empty = Get(WebUrl("/ipinfo"));
    EXPECT_EQ(empty.status, 200);
    EXPECT_TRUE(empty.body.empty());
}

TEST_F(WebServiceSwitchesTest, LargeIdsSwitchIssuesIdsAbove32BitsAndBack) {
    m_server->switches().SetLargeIds(true);
    nlohmann::json large = Data("addConfig", NewConfig(kPhone, kDev, "large"));
    EXPECT_GT(large["id"].get<int64_t>(), int64_t{1} << 32);
    nlohmann::json macro = Data("addMacro", NewMacro(kPhone, kDev, "large"));
    EXPECT_GT(macro["id"].get<int64_t>(), int64_t{1} << 32);
    EXPECT_NE(macro["id"], large["id"]);
    EXPECT_EQ(Data("queryConfigList", ConfigListRequest(kPhone, kDev))["configList"][0]["id"], large["id"]);

    m_server->switches().SetLargeIds(false);
    EXPECT_LT(Data("addConfig", NewConfig(kPhone, kDev, "small"))["id"].get<int64_t>(), int64_t{1} << 31);
}

TEST_F(WebServiceSwitchesTest, AdminEndpointsSetListAndClearSwitches) {
    const std::string token = "Authorization: Bearer " + m_server->admin_token();
    auto admin = [&](const std::string& path, const std::string& body) {
        HttpRequest request;
        request.url = m_server->service_url() + "../admin/" + path;
        request.method = "POST";
        request.body = body;
        request.headers = {"Content-Type:application/json", token};
        return nlohmann::json::parse(Perform(request).body, nullptr, false);
    };
    EXPECT_EQ(admin("switch", R"({"path":"/dev/addConfig","code":4,"times":1})")["data"], true);
    EXPECT_EQ(admin("largeIds", R"({"on":true})")["data"], true);
    HttpRequest list;
    list.url = m_server->service_url() + "../admin/switches";
    list.headers = {token};
    nlohmann::json listed = nlohmann::json::parse(Perform(list).body, nullptr, false)["data"];
    EXPECT_EQ(listed["largeIds"], true);
    EXPECT_EQ(listed["switches"]["/dev/addConfig"]["code"], 4);

    EXPECT_EQ(Call("addConfig", NewConfig(kPhone, kDev, "refused")).value("code", 0), 4);
    EXPECT_GT(Data("addConfig", NewConfig(kPhone, kDev, "large"))["id"].get<int64_t>(), int64_t{1} << 32);

    EXPECT_EQ(admin("switch", R"({"path":"/dev/addMacro","emptyBody":true})")["data"], true);
    EXPECT_EQ(admin("clear", "{}")["data"], true);
    EXPECT_EQ(Call("addMacro", NewMacro(kPhone, kDev, "m")).value("code", -1), 0);

    for (const char* bad : {R"({"code":4})", R"({"path":"/dev/x","delayMs":"5"})",
                            R"({"path":"/dev/x","times":0})", "[]", "not json"})
        EXPECT_NE(admin("switch", bad).value("code", 0), 0) << bad;
}

TEST(WebServiceAdminAbsenceTest, AdminEndpointsExistOnlyWhenAskedFor) {
    testing_support::TempDir dir;
    webservice::Options options = webservice::DefaultOptions();
    options.service_port = options.file_port = options.web_port = 0;
    options.database = dir / "db.sqlite3";
    webservice::Server server(options);
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(
        PostJson(server.service_url() + "../admin/switch", R"({"path":"/dev/addConfig","code":4})").status,
        404);
    EXPECT_TRUE(server.switches().List().empty());
}

} // namespace
} // namespace webservice_test
