// URL downloads into files against a loopback server.
#include <gtest/gtest.h>

#include <urlmon.h>

#include <fstream>
#include <iterator>

#include "LoopbackServer.h"
#include "TempDir.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class UrlDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server.server().Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string("abc\0def", 7), "text/html");
        });
        m_server.server().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/page");
        });
        m_server.server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("gone", "text/plain");
        });
        m_server.Start();
    }

    common_test::LoopbackServer m_server;
    testing_support::TempDir m_dir;
};

} // namespace

TEST_F(UrlDownloadTest, WritesTheBodyAndFollowsRedirects) {
    for (const char* path : {"/page", "/moved"}) {
        std::filesystem::path file = m_dir / "page.txt";
        EXPECT_EQ(URLDownloadToFileA(nullptr, m_server.Url(path).c_str(), file.c_str(), 0, nullptr), S_OK)
            << path;
        EXPECT_EQ(ReadAll(file), std::string("abc\0def", 7)) << path;
    }
}

TEST_F(UrlDownloadTest, ErrorStatusAndUnreachableHostFail) {
    std::filesystem::path file = m_dir / "page.txt";
    EXPECT_EQ(URLDownloadToFileA(nullptr, m_server.Url("/missing").c_str(), file.c_str(), 0, nullptr),
              INET_E_DOWNLOAD_FAILURE);
    EXPECT_EQ(ReadAll(file), "gone") << "what arrived stays in the file";
    std::string closed = "http://127.0.0.1:1/none";
    EXPECT_EQ(URLDownloadToFileA(nullptr, closed.c_str(), file.c_str(), 0, nullptr), INET_E_DOWNLOAD_FAILURE);
    EXPECT_EQ(URLDownloadToFileA(nullptr, m_server.Url("/page").c_str(), (m_dir / "no/such/file").c_str(), 0,
                                 nullptr),
              INET_E_DOWNLOAD_FAILURE);
    EXPECT_EQ(URLDownloadToFileA(nullptr, "file:///etc/passwd", file.c_str(), 0, nullptr),
              INET_E_DOWNLOAD_FAILURE)
        << "only http and https";
}
