#include <functional>

#include "service_fixture.h"

namespace webservice_test {
namespace {

using WebServiceMalformedTest = ServiceTest;

// Codes of the service's error envelopes, by the fault they name.
enum Code {
    kMalformed = 1,
    kMissing = 2,
    kWrongType = 3,
    kBadValue = 4,
    kUnknownRecord = 5,
    kTooLarge = 7,
    kUnknownCall = 8,
};

struct Bad {
    int code;
    std::string what;
    HttpRequest request;
};

// A POST of the text as JSON.
Bad Json(int code, const char* what, const char* call, std::string body) {
    Bad bad{code, what, {}};
    bad.request.url = call;
    bad.request.method = "POST";
    bad.request.body = std::move(body);
    bad.request.headers = {"Content-Type:application/json"};
    return bad;
}

// A multipart POST of these fields, as libcurl builds it.
Bad Form(int code, const char* what, const char* call,
         std::vector<std::pair<std::string, std::string>> fields) {
    Bad bad{code, what, {}};
    bad.request.url = call;
    bad.request.form = std::move(fields);
    return bad;
}

// A request of its own method, headers and body.
Bad Raw(int code, const char* what, const char* call, const char* method, std::string body,
        std::vector<std::string> headers) {
    Bad bad{code, what, {}};
    bad.request.url = call;
    bad.request.method = method;
    bad.request.body = std::move(body);
    bad.request.headers = std::move(headers);
    return bad;
}

std::string WithMember(const std::string& key, const nlohmann::json& value) {
    nlohmann::json body = NewConfig("001A2B3C4D5E", "0123456789ABCDEF", "n");
    body[key] = value;
    return body.dump();
}

std::string Without(const std::string& key) {
    nlohmann::json body = NewConfig("001A2B3C4D5E", "0123456789ABCDEF", "n");
    body.erase(key);
    return body.dump();
}

std::string InvalidUtf8() {
    std::string body = WithMember("configName", "@@");
    return body.replace(body.find("@@"), 2, "\xff\xfe");
}

TEST_F(WebServiceMalformedTest, EveryMalformedRequestGetsAnErrorEnvelope) {
    const std::string multipart = "Content-Type: multipart/form-data; boundary=abcdefghij";
    std::vector<Bad> cases = {
        Json(kMalformed, "not JSON", "addConfig", "configName=x"),
        Json(kMalformed, "empty body", "addConfig", ""),
        Json(kMalformed, "JSON array", "addConfig", "[1,2,3]"),
        Json(kMalformed, "cut short", "addConfig", "{\"configName\":\"x\""),
        Json(kMalformed, "text after the object", "addConfig", Without("none") + " trailing"),
        Json(kMalformed, "comment", "addConfig", "/* c */" + Without("none")),
        Json(kMalformed, "invalid UTF-8", "addConfig", InvalidUtf8()),
        Json(kMissing, "missing member", "addConfig", Without("devUuid")),
        Json(kWrongType, "text for an integer", "addConfig", WithMember("configType", "1")),
        Json(kWrongType, "float for an integer", "addConfig", WithMember("configType", 1.5)),
        Json(kWrongType, "boolean for an integer", "addConfig", WithMember("configType", true)),
        Json(kBadValue, "integer beyond 32 bits", "addConfig", WithMember("configType", int64_t{1} << 40)),
        Json(kWrongType, "number for a text", "addConfig", WithMember("phoneUuid", 123)),
        Json(kWrongType, "object for a text", "addConfig",
             WithMember("configName", nlohmann::json::object())),
        Json(kBadValue, "empty computer id", "addConfig", WithMember("phoneUuid", "")),
        Json(kBadValue, "over-long id text", "addConfig", WithMember("devUuid", std::string(65, 'A'))),
        Json(kBadValue, "configuration text not JSON", "addConfig", WithMember("configJson", "{{")),
        Json(kBadValue, "NUL inside a text", "addConfig", WithMember("configName", std::string("a\0b", 3))),
        Json(kWrongType, "id as text", "renameConfig", R"({"configName":"x","id":"12"})"),
        Json(kWrongType, "id beyond 64 bits", "renameConfig",
             R"({"configName":"x","id":18446744073709551616})"),
        Json(kUnknownRecord, "unknown id", "changeConfig", R"({"configJson":"[]","id":424242})"),
        Json(
            kBadValue, "page 0", "queryConfigList",
            R"({"configType":1,"devUuid":"D","firmwareVersion":"","pageNum":0,"phoneUuid":"P","userId":-1})"),
        Json(kMissing, "login without password", "userLogin",
             R"({"appVersion":"1","email":"a@b.c","phoneLocation":"",)"
             R"("phoneModel":"PC","phoneUuid":"P","phoneVersion":""})"),
        Json(kBadValue, "over-long address", "register",
             nlohmann::json{{"checkCode", ""},
                            {"devModel", "m"},
                            {"devUuid", "D"},
                            {"email", std::string(300, 'a') + "@b.c"},
                            {"userPass", "p"}}
                 .dump()),
        Json(kMalformed, "deep nesting", "addConfig", std::string(100000, '[') + std::string(100000, ']')),
        Json(kTooLarge, "body over the limit", "addConfig",
             WithMember("configJson", "\"" + std::string(1500 * 1024, 'x') + "\"")),
        Json(kTooLarge, "body far over the limit", "addConfig",
             WithMember("configJson", "\"" + std::string(3 << 20, 'x') + "\"")),
        Json(kUnknownCall, "unknown call", "noSuchCall", "{}"),
        Raw(kUnknownCall, "GET of a call", "addConfig", "GET", "", {}),
        Json(kMalformed, "deletion as JSON", "delConfig", R"({"id":1})"),
        Form(kMissing, "deletion without the id field", "delConfig", {{"ident", "1"}}),
        Form(kBadValue, "deletion of a non-number", "delConfig", {{"id", "12abc"}}),
        Form(kBadValue, "deletion of an empty id", "delMacro", {{"id", ""}}),
        Form(kBadValue, "deletion of an id beyond 64 bits", "delMacro", {{"id", "99999999999999999999"}}),
        Raw(kMalformed, "broken multipart form", "delConfig", "POST", "--abcdefghij\r\nno headers here",
            {multipart}),
    };
    for (Bad& bad : cases) {
        bad.request.url = ServiceUrl(bad.request.url);
        HttpReply reply = Perform(bad.request);
        ASSERT_EQ(reply.result, CURLE_OK) << bad.what;
        EXPECT_EQ(reply.status, 200) << bad.what;
        nlohmann::json envelope = nlohmann::json::parse(reply.body, nullptr, false);
        ASSERT_TRUE(envelope.is_object()) << bad.what << ": " << reply.body;
        EXPECT_TRUE(envelope["code"].is_number_integer()) << bad.what;
        EXPECT_EQ(envelope["code"], bad.code) << bad.what << ": " << envelope.value("msg", "");
        ASSERT_TRUE(envelope["msg"].is_string()) << bad.what;
        EXPECT_FALSE(envelope["msg"].get<std::string>().empty()) << bad.what;
        EXPECT_TRUE(envelope.contains("data") && envelope["data"].is_null()) << bad.what;
    }
    // Nothing of it was stored, and the service still serves.
    EXPECT_EQ(Data("queryConfigList", ConfigListRequest("001A2B3C4D5E", "0123456789ABCDEF"))["totalRows"], 0);
}

} // namespace
} // namespace webservice_test
