#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

#include "TempDir.h"
#include "http_client.h"
#include "webservice/server.h"

namespace webservice_test {

// Requests as the user-interface library fills them.
nlohmann::json NewConfig(const std::string& phone, const std::string& dev, const std::string& name);
nlohmann::json NewMacro(const std::string& phone, const std::string& dev, const std::string& name);
nlohmann::json ConfigListRequest(const std::string& phone, const std::string& dev);
nlohmann::json MacroListRequest(const std::string& phone, const std::string& dev);

// A service of its own for each test: free loopback ports, a fresh database in a private folder,
// the build's data folder and certificate, the admin endpoints on.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override { StartService(); }
    void TearDown() override { StopService(); }

    void StartService();
    void StopService();

    std::string ServiceUrl(const std::string& call) const { return m_server->service_url() + call; }
    std::string FileUrl(const std::string& path) const { return m_server->file_host_url() + path; }
    std::string WebUrl(const std::string& path) const { return m_server->web_host_url() + path; }
    std::filesystem::path DatabasePath() const { return m_dir / "service.sqlite3"; }

    // POSTs the JSON text to the call; the reply must be HTTP 200 with a JSON object.
    nlohmann::json CallText(const std::string& call, const std::string& body);
    nlohmann::json Call(const std::string& call, const nlohmann::json& body) {
        return CallText(call, body.dump());
    }
    // Call() that must succeed; gives its "data".
    nlohmann::json Data(const std::string& call, const nlohmann::json& body);
    // A multipart POST of the one field "id", as libcurl builds it.
    nlohmann::json DeleteById(const std::string& call, const std::string& id);

    testing_support::TempDir m_dir;
    std::unique_ptr<webservice::Server> m_server;
    std::function<void(webservice::Options&)> m_configure; // changes StartService() makes to the options
};

} // namespace webservice_test
