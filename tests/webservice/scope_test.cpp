#include <functional>

#include "service_fixture.h"

namespace webservice_test {
namespace {

constexpr const char* kPhoneA = "001A2B3C4D5E";
constexpr const char* kPhoneB = "665544332211";
constexpr const char* kDevA = "0123456789ABCDEF";
constexpr const char* kDevB = "FEDCBA9876543210";

class WebServiceScopeTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        m_config = Data("addConfig", NewConfig(kPhoneA, kDevA, "A's configuration"));
        m_macro = Data("addMacro", NewMacro(kPhoneA, kDevA, "A's macro"));
    }

    nlohmann::json ConfigsOfA() {
        return Data("queryConfigList", ConfigListRequest(kPhoneA, kDevA))["configList"];
    }
    nlohmann::json MacrosOfA() {
        return Data("queryMacroList", MacroListRequest(kPhoneA, kDevA))["macroList"];
    }

    // The user-interface library's hand-made multipart body.
    nlohmann::json HandMadeDelete(const std::string& call, const std::string& id) {
        const std::string boundary = "kqzvtjwmruxpabc";
        HttpRequest request;
        request.url = ServiceUrl(call);
        request.method = "POST";
        request.headers = {"Content-Type: multipart/form-data; boundary=" + boundary};
        request.body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n" + id +
                       "\r\n--" + boundary + "--\r\n";
        HttpReply reply = Perform(request);
        EXPECT_EQ(reply.status, 200);
        return nlohmann::json::parse(reply.body, nullptr, false);
    }

    nlohmann::json m_config;
    nlohmann::json m_macro;
};

TEST_F(WebServiceScopeTest, ListsShowOnlyTheRecordsOfTheirComputerAndController) {
    for (auto [phone, dev] :
         {std::pair{kPhoneB, kDevA}, std::pair{kPhoneA, kDevB}, std::pair{kPhoneB, kDevB}}) {
        EXPECT_EQ(Data("queryConfigList", ConfigListRequest(phone, dev))["totalRows"], 0)
            << phone << " " << dev;
        EXPECT_EQ(Data("queryMacroList", MacroListRequest(phone, dev))["totalRows"], 0)
            << phone << " " << dev;
    }
    EXPECT_EQ(ConfigsOfA().size(), 1u);
    EXPECT_EQ(MacrosOfA().size(), 1u);
}

TEST_F(WebServiceScopeTest, RequestsCannotDeleteOrChangeRecordsOutsideTheirScope) {
    std::string config_id = std::to_string(m_config["id"].get<int64_t>());
    std::string macro_id = std::to_string(m_macro["id"].get<int64_t>());
    nlohmann::json foreign_change = NewMacro(kPhoneB, kDevB, "B took it");
    foreign_change["id"] = m_macro["id"];
    nlohmann::json half_foreign_change = NewMacro(kPhoneA, kDevB, "B took it");
    half_foreign_change["id"] = m_macro["id"];

    struct Case {
        const char* what;
        std::function<nlohmann::json()> request;
    };
    std::vector<Case> cases = {
        {"macro deletion with a configuration's id", [&] { return DeleteById("delMacro", config_id); }},
        {"configuration deletion with a macro's id", [&] { return DeleteById("delConfig", macro_id); }},
        {"configuration deletion of an id never issued",
         [&] { return DeleteById("delConfig", "987654321"); }},
        {"rename with a macro's id",
         [&] {
             return Call("renameConfig", {{"configName", "x"}, {"id", m_macro["id"]}});
         }},
        {"change with a macro's id",
         [&] {
             return Call("changeConfig", {{"configJson", "[]"}, {"id", m_macro["id"]}});
         }},
        {"macro change from another computer and controller",
         [&] { return Call("changeMacro", foreign_change); }},
        {"macro change from another controller", [&] { return Call("changeMacro", half_foreign_change); }},
    };
    for (const Case& c : cases) {
        nlohmann::json reply = c.request();
        EXPECT_NE(reply.value("code", 0), 0) << c.what;
        EXPECT_TRUE(reply.value("msg", nlohmann::json()).is_string()) << c.what;
    }
    EXPECT_EQ(ConfigsOfA(), nlohmann::json::array({m_config}));
    EXPECT_EQ(MacrosOfA(), nlohmann::json::array({m_macro}));
}

TEST_F(WebServiceScopeTest, ShareIdsAreNoConfigurationIds) {
    nlohmann::json share = NewConfig(kPhoneA, kDevA, "shared");
    share["deviceModel"] = "Torvy2";
    std::string code = Data("shareConfig", share);
    nlohmann::json import = {{"devUuid", kDevB}, {"phoneUuid", kPhoneB}, {"shareCode", code}};
    int64_t share_id = Data("importShareConfig", import)["id"];
    EXPECT_NE(DeleteById("delConfig", std::to_string(share_id)).value("code", 0), 0);
    EXPECT_EQ(Data("importShareConfig", import)["id"], share_id);
    EXPECT_EQ(ConfigsOfA().size(), 1u);
}

TEST_F(WebServiceScopeTest, DeletionFormsOfBothClientsCarryTheWhole64BitId) {
    m_server->switches().SetLargeIds(true);
    nlohmann::json large = Data("addConfig", NewConfig(kPhoneA, kDevA, "large id"));
    ASSERT_GT(large["id"].get<int64_t>(), int64_t{1} << 32);

    EXPECT_EQ(HandMadeDelete("delConfig", std::to_string(large["id"].get<int64_t>()))
                  .value("data", nlohmann::json()),
              true);
    EXPECT_EQ(
        DeleteById("delMacro", std::to_string(m_macro["id"].get<int64_t>())).value("data", nlohmann::json()),
        true);
    nlohmann::json negative = HandMadeDelete("delConfig", "-1");
    EXPECT_EQ(negative.value("code", 0), 5) << "a negative id is read and is unknown";
    EXPECT_EQ(ConfigsOfA(), nlohmann::json::array({m_config}));
    EXPECT_TRUE(MacrosOfA().empty());
}

} // namespace
} // namespace webservice_test
