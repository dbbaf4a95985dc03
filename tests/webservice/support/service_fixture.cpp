#include "service_fixture.h"

namespace webservice_test {

void ServiceTest::StartService() {
    webservice::Options options = webservice::DefaultOptions();
    options.service_port = 0;
    options.file_port = 0;
    options.web_port = 0;
    options.database = DatabasePath();
    options.admin = true;
    if (m_configure) m_configure(options);
    m_server = std::make_unique<webservice::Server>(options);
    std::string error;
    ASSERT_TRUE(m_server->Start(&error)) << error;
}

void ServiceTest::StopService() {
    if (m_server) m_server->Stop();
    m_server.reset();
}

nlohmann::json ServiceTest::CallText(const std::string& call, const std::string& body) {
    HttpReply reply = PostJson(ServiceUrl(call), body);
    EXPECT_EQ(reply.result, CURLE_OK) << call;
    EXPECT_EQ(reply.status, 200) << call;
    nlohmann::json envelope = nlohmann::json::parse(reply.body, nullptr, false);
    EXPECT_TRUE(envelope.is_object()) << call << ": " << reply.body;
    return envelope.is_object() ? envelope : nlohmann::json::object();
}

nlohmann::json ServiceTest::Data(const std::string& call, const nlohmann::json& body) {
    nlohmann::json envelope = Call(call, body);
    EXPECT_EQ(envelope.value("code", -1), 0) << call << ": " << envelope.dump();
    return envelope.value("data", nlohmann::json());
}

nlohmann::json ServiceTest::DeleteById(const std::string& call, const std::string& id) {
    HttpRequest request;
    request.url = ServiceUrl(call);
    request.form = {{"id", id}};
    HttpReply reply = Perform(request);
    EXPECT_EQ(reply.status, 200);
    nlohmann::json envelope = nlohmann::json::parse(reply.body, nullptr, false);
    return envelope.is_object() ? envelope : nlohmann::json::object();
}

nlohmann::json NewConfig(const std::string& phone, const std::string& dev, const std::string& name) {
    return {{"configJson", "[1,2,3]"},    {"configName", name},  {"configType", 1},   {"devUuid", dev},
            {"firmwareVersion", "1.0.4"}, {"kvzrVersion", "55"}, {"phoneUuid", phone}};
}

nlohmann::json NewMacro(const std::string& phone, const std::string& dev, const std::string& name) {
    return {{"devUuid", dev},    {"inUse", 0},         {"isRepeat", 0},     {"macroJson", "{\"steps\":[]}"},
            {"macroName", name}, {"phoneUuid", phone}, {"repeatTime", 100}, {"runKey", 23},
            {"runKeyName", "M1"}};
}

nlohmann::json ConfigListRequest(const std::string& phone, const std::string& dev) {
    return {{"configType", 1}, {"devUuid", dev},     {"firmwareVersion", ""},
            {"pageNum", 1},    {"phoneUuid", phone}, {"userId", -1}};
}

nlohmann::json MacroListRequest(const std::string& phone, const std::string& dev) {
    return {{"devUuid", dev}, {"pageNum", 1}, {"phoneUuid", phone}, {"userId", -1}};
}

} // namespace webservice_test
