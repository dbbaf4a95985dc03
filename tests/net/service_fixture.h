#pragma once
// The stand-in web service in-process on free loopback ports, with a copy of the build's data folder
// that also holds a 5 MB firmware file (model "BigPad", version 9.0.0), and the network library
// pointed at it. Each test gets a fresh database and works in a private current folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "NetSettings.h"
#include "TempDir.h"
#include "Wevrin.h"
#include "webservice/server.h"

namespace net_test {

constexpr size_t kBigFileSize = 5 * 1024 * 1024;

class NetServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The data folder the service serves from.
    static std::filesystem::path DataDir();
    // The bytes of a served file, by its path on the file host ("/Firmware/...").
    static std::string FileBytes(const std::string& path);
    std::string FileUrl(const std::string& path) const { return m_server->file_host_url() + path; }

    webservice::Switches& Switches() { return m_server->switches(); }

    testing_support::TempDir m_dir;
    std::unique_ptr<webservice::Server> m_server;
    CWevrin m_net{nullptr};
    std::filesystem::path m_previousFolder;
};

// Upper-case hexadecimal MD5 of the bytes.
std::string Md5Upper(const std::string& bytes);

} // namespace net_test
