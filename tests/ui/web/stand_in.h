#pragma once
// The stand-in web service in-process on free loopback ports, with a database in the given folder,
// and the client's hosts pointed at it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "web/WebService.h"
#include "webservice/server.h"

namespace web_test {

inline std::unique_ptr<webservice::Server> StartStandIn(const std::filesystem::path& folder) {
    webservice::Options options = webservice::DefaultOptions();
    options.service_port = options.file_port = options.web_port = 0;
    options.database = folder / "service.sqlite3";
    auto server = std::make_unique<webservice::Server>(options);
    std::string error;
    EXPECT_TRUE(server->Start(&error)) << error;
    web_service::SetHosts(
        {server->service_url(), server->file_host_url(), server->web_host_url() + "/ipinfo"});
    return server;
}

} // namespace web_test
