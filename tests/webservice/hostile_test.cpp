#include <mutex>
#include <set>

#include "md5.h"
#include "service_fixture.h"

namespace webservice_test {
namespace {

constexpr const char* kPhone = "001A2B3C4D5E";
constexpr const char* kDev = "0123456789ABCDEF";
constexpr const char* kFirmware = "/Firmware/NV4D/NV4D_V1.0.0.bin";

using WebServiceHostileTest = ServiceTest;

struct Hostile {
    const char* what;
    HttpRequest request;
    long status;
    int code; // of the envelope; -1: no envelope expected
};

HttpRequest Post(const std::string& url, std::string body, std::vector<std::string> headers) {
    HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.body = std::move(body);
    request.headers = std::move(headers);
    return request;
}

HttpRequest GetWith(const std::string& url, std::vector<std::string> headers) {
    HttpRequest request;
    request.url = url;
    request.headers = std::move(headers);
    return request;
}

std::string MacroWith(const char* key, const nlohmann::json& value) {
    nlohmann::json macro = NewMacro(kPhone, kDev, "m");
    macro[key] = value;
    return macro.dump();
}

TEST_F(WebServiceHostileTest, HostileRequestsAreRefusedAndChangeNothing) {
    const std::string json = "Content-Type:application/json";
    const std::string config = NewConfig(kPhone, kDev, "c").dump();
    const std::string add = ServiceUrl("addConfig");
    const std::string admin = m_server->service_url() + "../admin/switch";
    const std::string token = "Authorization: Bearer " + m_server->admin_token();
    const std::string fault = R"({"path":"/dev/addConfig","code":4})";
    const std::string crash = "/wsYantrel.asmx/CrashRpt";
    std::vector<Hostile> cases = {
        {"a call posted as text", Post(add, config, {"Content-Type: text/plain"}), 200, 1},
        {"a call posted as a web form",
         Post(add, config, {"Content-Type: application/x-www-form-urlencoded"}), 200, 1},
        {"a call without a content type", Post(add, config, {"Content-Type:"}), 200, 1},
        {"a call from a foreign page", Post(add, config, {json, "Origin: http://evil.example"}), 403, 8},
        {"a call from an opaque origin", Post(add, config, {json, "Origin: null"}), 403, 8},
        {"a call from this host's other port", Post(add, config, {json, "Origin: http://127.0.0.1:1"}), 403,
         8},
        {"a call under a foreign host name", Post(add, config, {json, "Host: rebound.example:8080"}), 403, 8},
        {"a page under a foreign host name", GetWith(WebUrl("/ipinfo"), {"Host: rebound.example"}), 403, -1},
        {"a file under a foreign host name", GetWith(FileUrl(kFirmware), {"Host: rebound.example"}), 403, -1},
        {"a file for a foreign page", GetWith(FileUrl(kFirmware), {"Origin: https://evil.example"}), 403, -1},
        {"a switch without the admin token", Post(admin, fault, {json}), 403, 8},
        {"a switch with a wrong admin token", Post(admin, fault, {json, "Authorization: Bearer 00"}), 403, 8},
        {"a switch from a foreign page", Post(admin, fault, {json, token, "Origin: http://evil.example"}),
         403, -1},
        {"a switch posted as text", Post(admin, fault, {"Content-Type: text/plain", token}), 415, 1},
        {"a crash report posted as text", Post(WebUrl(crash), "crash", {"Content-Type: text/plain"}), 415,
         -1},
        {"a negative repeat time", Post(ServiceUrl("addMacro"), MacroWith("repeatTime", -1), {json}), 200, 4},
        {"a repeat time of 2^63 - 1",
         Post(ServiceUrl("addMacro"), MacroWith("repeatTime", INT64_MAX), {json}), 200, 4},
        {"a negative trigger mode", Post(ServiceUrl("addMacro"), MacroWith("isRepeat", -1), {json}), 200, 4},
        {"a trigger mode beyond 3", Post(ServiceUrl("addMacro"), MacroWith("isRepeat", 4), {json}), 200, 4},
        {"an in-use flag of 2", Post(ServiceUrl("addMacro"), MacroWith("inUse", 2), {json}), 200, 4},
        {"a trigger key beyond the key mask", Post(ServiceUrl("addMacro"), MacroWith("runKey", 32), {json}),
         200, 4},
        {"a trigger key below -1", Post(ServiceUrl("addMacro"), MacroWith("runKey", -2), {json}), 200, 4},
    };
    for (const Hostile& hostile : cases) {
        HttpReply reply = Perform(hostile.request);
        ASSERT_EQ(reply.result, CURLE_OK) << hostile.what;
        EXPECT_EQ(reply.status, hostile.status) << hostile.what << ": " << reply.body;
        if (hostile.code < 0) continue;
        nlohmann::json envelope = nlohmann::json::parse(reply.body, nullptr, false);
        ASSERT_TRUE(envelope.is_object()) << hostile.what << ": " << reply.body;
        EXPECT_EQ(envelope["code"], hostile.code) << hostile.what << ": " << reply.body;
        EXPECT_TRUE(envelope["data"].is_null()) << hostile.what;
    }
    EXPECT_EQ(Data("queryConfigList", ConfigListRequest(kPhone, kDev))["totalRows"], 0);
    EXPECT_EQ(Data("queryMacroList", MacroListRequest(kPhone, kDev))["totalRows"], 0);
    EXPECT_TRUE(m_server->switches().List().empty());
}

TEST_F(WebServiceHostileTest, RequestsUnderTheServicesOwnNamesAndOriginsAreServed) {
    const std::string port = std::to_string(m_server->service_port());
    for (const std::string& header :
         {"Origin: http://127.0.0.1:" + port, "Origin: http://localhost:" + port, "Host: localhost:" + port,
          std::string("Host: LOCALHOST"), "Origin: " + m_server->web_host_url()}) {
        HttpReply reply = Perform(Post(ServiceUrl("addConfig"), NewConfig(kPhone, kDev, "c").dump(),
                                       {"Content-Type:application/json", header}));
        EXPECT_EQ(reply.status, 200) << header;
        EXPECT_EQ(nlohmann::json::parse(reply.body, nullptr, false).value("code", -1), 0) << header;
    }
    // The network library's content type, with its character set.
    HttpReply reply = Perform(Post(ServiceUrl("addMacro"), NewMacro(kPhone, kDev, "m").dump(),
                                   {"Content-Type:application/json;charset=UTF-8"}));
    EXPECT_EQ(nlohmann::json::parse(reply.body, nullptr, false).value("code", -1), 0);
}

class WebServiceHostNameTest : public ServiceTest {
protected:
    void SetUp() override {
        m_configure = [](webservice::Options& options) { options.host_names = {"Services.Korvane.Test"}; };
        StartService();
    }
};

TEST_F(WebServiceHostNameTest, ConfiguredHostNamesAreServedAndNoOthers) {
    const std::string port = std::to_string(m_server->service_port());
    struct Case {
        std::string header;
        long status;
    };
    std::vector<Case> cases = {
        {"Host: services.korvane.test:" + port, 200},
        {"Origin: http://services.korvane.test:" + port, 200},
        {"Host: other.korvane.test:" + port, 403},
        {"Origin: http://other.korvane.test:" + port, 403},
    };
    for (const Case& c : cases) {
        HttpReply reply = Perform(Post(ServiceUrl("queryConfigList"), ConfigListRequest(kPhone, kDev).dump(),
                                       {"Content-Type:application/json", c.header}));
        EXPECT_EQ(reply.status, c.status) << c.header;
    }
}

TEST_F(WebServiceHostileTest, RangeRequestsGetTheWholeFileWithItsOwnDigest) {
    const std::string whole = Get(FileUrl(kFirmware)).body;
    ASSERT_GT(whole.size(), 64u);
    std::string many = "Range: bytes=0-0";
    while (many.size() < 7000)
        many += ",0-" + std::to_string(many.size() % 50);
    for (const std::string& range :
         {std::string("Range: bytes=0-9"), std::string("Range: bytes=-5"), std::string("Range: bytes=10-"),
          std::string("Range: bytes=0-9,20-29"), many,
         // Malformed or unsatisfiable ones are ignored alike.
         std::string("Range: bytes=abc"), std::string("Range: bytes=9-2"), std::string("Range: items=0-1"),
         std::string("Range: bytes=999999999-")}) {
        HttpReply reply = Perform(GetWith(FileUrl(kFirmware), {range}));
        ASSERT_EQ(reply.result, CURLE_OK) << range.substr(0, 40);
        EXPECT_EQ(reply.status, 200) << range.substr(0, 40);
        EXPECT_EQ(reply.body, whole) << range.substr(0, 40);
        EXPECT_EQ(reply.Header("content-md5"), Md5Base64(reply.body)) << range.substr(0, 40);
        EXPECT_EQ(reply.Header("content-length"), std::to_string(whole.size())) << range.substr(0, 40);
        EXPECT_FALSE(reply.Has("content-range")) << range.substr(0, 40);
    }
}

TEST_F(WebServiceHostileTest, NewIdsCannotBeCountedFromOneAnother) {
    std::set<int64_t> ids;
    for (int i = 0; i < 20; ++i) {
        int64_t config = Data("addConfig", NewConfig(kPhone, kDev, "c" + std::to_string(i)))["id"];
        int64_t macro = Data("addMacro", NewMacro(kPhone, kDev, "m" + std::to_string(i)))["id"];
        ids.insert({config, macro});
    }
    ASSERT_EQ(ids.size(), 40u);
    // Inside the range the clients keep in 32 bits, and no id the neighbour of another.
    EXPECT_GE(*ids.begin(), 1);
    EXPECT_LE(*ids.rbegin(), int64_t{2147483647});
    for (auto it = ids.begin(); std::next(it) != ids.end(); ++it)
        EXPECT_GT(*std::next(it) - *it, 1) << *it;
    // Lists keep the order the records were stored in.
    nlohmann::json list = Data("queryConfigList", ConfigListRequest(kPhone, kDev))["configList"];
    ASSERT_EQ(list.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(list[i]["configName"], "c" + std::to_string(i));
}

class WebServiceLogTest : public ServiceTest {
protected:
    void SetUp() override {
        m_configure = [this](webservice::Options& options) {
            options.log = [this](const std::string& line) {
                std::lock_guard lock(m_mutex);
                m_lines.push_back(line);
            };
        };
        StartService();
    }
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

TEST_F(WebServiceLogTest, RequestPathsAreLoggedEscaped) {
    HttpRequest request;
    request.url = WebUrl("/x%0Aweb%20127.0.0.1%20GET%20/forged%20200%1B%5B2J%E2%82%AC%25");
    ASSERT_EQ(Perform(request).status, 404);
    StopService();
    std::lock_guard lock(m_mutex);
    ASSERT_EQ(m_lines.size(), 1u);
    const std::string& line = m_lines[0];
    for (char c : line) {
        EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line;
        EXPECT_LT(static_cast<unsigned char>(c), 0x7F) << line;
    }
    EXPECT_NE(line.find("/x%0Aweb%20127.0.0.1%20GET%20/forged%20200%1B[2J%E2%82%AC%25 404"),
              std::string::npos)
        << line;
}

} // namespace
} // namespace webservice_test
