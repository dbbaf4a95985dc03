// Certificate and host-name checks of https transfers against loopback servers with certificates of
// the test's own making.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EasyCurl.h"
#include "HttpSettings.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "TempDir.h"

namespace {

using common_test::Certificate;
using common_test::LoopbackServer;
using common_test::MakeSelfSignedCertificate;

struct Operation {
    const char* name;
    std::function<bool(const std::string& url, const std::filesystem::path& folder)> run;
};

const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = {
        {"post",
         [](const std::string& url, const std::filesystem::path&) {
             EasyCurlPost post;
             return post.Post(url.c_str(), "{}", 2, "Content-Type:application/json") &&
                    std::string(post.GetResponse()) == "served";
         }},
        {"get",
         [](const std::string& url, const std::filesystem::path&) {
             EasyCurlGet get;
             return get.Get(url.c_str()) && std::string(get.GetResponse()) == "served";
         }},
        {"download",
         [](const std::string& url, const std::filesystem::path& folder) {
             EasyCurlDownload download;
             return download.DownLoad2File(url.c_str(), (folder / "file.bin").wstring().c_str());
         }},
    };
    return operations;
}

class HttpsTest : public testing::Test {
protected:
    void SetUp() override {
        saved = common_http::GetExtraCaFile();
        savedHosts = common_http::GetExtraCaHosts();
    }
    void TearDown() override {
        common_http::SetExtraCaFile(saved);
        common_http::SetExtraCaHosts(savedHosts);
    }

    // A server with a self-signed certificate for these names, its certificate saved as cert.pem.
    std::unique_ptr<LoopbackServer> Serve(const std::vector<std::string>& dns,
                                          const std::vector<std::string>& ips) {
        Certificate c = MakeSelfSignedCertificate(dns, ips);
        folder.Write("cert.pem", c.certificatePem);
        auto server = std::make_unique<LoopbackServer>(c.certificatePem, c.keyPem);
        auto serve = [](const httplib::Request&, httplib::Response& res) {
            res.set_content("served", "text/plain");
        };
        server->server().Get("/f", serve);
        server->server().Post("/f", serve);
        server->Start();
        return server;
    }

    std::string CertPath() const { return (folder / "cert.pem").string(); }

    testing_support::TempDir folder;
    std::string saved;
    std::vector<std::string> savedHosts;
};

// The extra CA vouches only for the hosts it is trusted for, compared by the name the URL gives.
TEST_F(HttpsTest, ExtraCaIsTrustedOnlyForItsHosts) {
    auto server = Serve({"localhost"}, {"127.0.0.1"});
    const std::string byAddress = server->Url("/f");
    const std::string byName = "https://localhost:" + std::to_string(server->port()) + "/f";
    struct Case {
        const char* name;
        std::vector<std::string> hosts;
        std::string url;
        bool served;
    };
    const std::vector<Case> cases = {
        {"the address is one of the hosts", {"localhost", "127.0.0.1"}, byAddress, true},
        {"a host named in other letters", {"LocalHost"}, byName, true},
        {"a name of the same machine that is not listed", {"127.0.0.1"}, byName, false},
        {"an address of the same machine that is not listed", {"localhost"}, byAddress, false},
        {"no hosts", {}, byAddress, false},
    };
    common_http::SetExtraCaFile(CertPath());
    for (const auto& c : cases) {
        common_http::SetExtraCaHosts(c.hosts);
        for (const auto& op : Operations())
            EXPECT_EQ(op.run(c.url, folder.path()), c.served) << c.name << ", " << op.name;
    }
}

// The trust of the extra CA is decided again for every redirect hop, by the host the hop names: a
// redirect from a trusted host to one the CA is not meant for is refused.
TEST_F(HttpsTest, ARedirectReachesOnlyHostsTheExtraCaIsTrustedFor) {
    Certificate c = MakeSelfSignedCertificate({"localhost"}, {"127.0.0.1"});
    folder.Write("cert.pem", c.certificatePem);
    LoopbackServer server(c.certificatePem, c.keyPem);
    std::string byAddress, byName;
    server.server().Get("/f", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("served", "text/plain");
    });
    server.server().Get("/to-name", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(byName + "/f");
    });
    server.server().Get("/to-address", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(byAddress + "/f");
    });
    server.Start();
    byAddress = "https://127.0.0.1:" + std::to_string(server.port());
    byName = "https://localhost:" + std::to_string(server.port());
    common_http::SetExtraCaFile(CertPath());
    common_http::SetExtraCaHosts({"127.0.0.1"});
    struct Case {
        const char* name;
        std::string url;
        bool served;
    };
    const std::vector<Case> cases = {
        {"trusted host to a host outside the list", byAddress + "/to-name", false},
        {"trusted host to itself", byAddress + "/to-address", true},
        {"untrusted host to a trusted one", byName + "/to-address", false},
    };
    for (const auto& c : cases) {
        EasyCurlGet get;
        EXPECT_EQ(get.Get(c.url.c_str()) && std::string(get.GetResponse()) == "served", c.served) << c.name;
        EasyCurlDownload download;
        EXPECT_EQ(download.DownLoad2File(c.url.c_str(), (folder / "file.bin").wstring().c_str()), c.served)
            << c.name;
    }
}

// A CA file given to the handle is the caller's own choice and holds for any host.
TEST_F(HttpsTest, CaFileGivenToTheHandleHoldsWhateverTheExtraCaHosts) {
    auto server = Serve({"localhost"}, {"127.0.0.1"});
    common_http::SetExtraCaFile("");
    common_http::SetExtraCaHosts({});
    EasyCurl curl;
    ASSERT_TRUE(curl.Init());
    EasyCurlMemBuffer reply;
    EasyCurlRecver recver;
    recver.pUser = &reply;
    ASSERT_EQ(curl.SetWriteCallback(&recver), CURLE_OK);
    // The verification is set before the URL, as the download does.
    ASSERT_EQ(curl.SetSslVerify(CertPath().c_str()), CURLE_OK);
    ASSERT_EQ(curl.SetUrl(server->Url("/f").c_str()), CURLE_OK);
    EXPECT_EQ(curl.Perform(), CURLE_OK);
    EXPECT_STREQ(reply.GetData(), "served");
}

TEST_F(HttpsTest, SelfSignedServerIsRefusedUntilItsCertificateIsTrusted) {
    auto server = Serve({"localhost"}, {"127.0.0.1"});
    for (const auto& op : Operations()) {
        common_http::SetExtraCaFile("");
        EXPECT_FALSE(op.run(server->Url("/f"), folder.path())) << op.name << " without the certificate";
        common_http::SetExtraCaFile(CertPath());
        EXPECT_TRUE(op.run(server->Url("/f"), folder.path())) << op.name << " with the certificate";
    }
}

TEST_F(HttpsTest, SchemeInCapitalsKeepsTheChecks) {
    auto server = Serve({"localhost"}, {"127.0.0.1"});
    common_http::SetExtraCaFile("");
    const std::string url = "HTTPS" + server->Url("/f").substr(5);
    for (const auto& op : Operations())
        EXPECT_FALSE(op.run(url, folder.path())) << op.name;
}

TEST_F(HttpsTest, TrustedCertificateForAnotherHostIsRefused) {
    auto server = Serve({"files.example"}, {"10.9.8.7"});
    common_http::SetExtraCaFile(CertPath());
    for (const auto& op : Operations())
        EXPECT_FALSE(op.run(server->Url("/f"), folder.path())) << op.name;
}

TEST_F(HttpsTest, UnreadableExtraCaLeavesTheSystemStoreAlone) {
    auto server = Serve({"localhost"}, {"127.0.0.1"});
    common_http::SetExtraCaFile((folder / "no-such-ca.pem").string());
    EasyCurlGet get;
    EXPECT_FALSE(get.Get(server->Url("/f").c_str()));
    const std::string log = common_test::ReadThreadLog(GetCurrentThreadId());
    EXPECT_NE(log.rfind("Exit, code(60)"), std::string::npos)
        << "refused as untrusted, not for the missing file";
}

TEST_F(HttpsTest, CaFileGivenToTheHandleIsTrustedAndAMissingOneIsAnError) {
    auto server = Serve({"localhost"}, {"127.0.0.1"});
    common_http::SetExtraCaFile("");
    EasyCurl curl;
    ASSERT_TRUE(curl.Init());
    ASSERT_EQ(curl.SetUrl(server->Url("/f").c_str()), CURLE_OK);
    EasyCurlMemBuffer reply;
    EasyCurlRecver recver;
    recver.pUser = &reply;
    ASSERT_EQ(curl.SetWriteCallback(&recver), CURLE_OK);

    EXPECT_EQ(curl.SetSslVerify((folder / "missing.pem").string().c_str()), CURLE_SSL_CACERT_BADFILE);
    ASSERT_EQ(curl.SetSslVerify(CertPath().c_str()), CURLE_OK);
    EXPECT_EQ(curl.Perform(), CURLE_OK);
    EXPECT_STREQ(reply.GetData(), "served");
    EXPECT_EQ(curl.GetResponseCode(), 200);

    // Back to the process setting on the same handle: the certificate is no longer trusted.
    ASSERT_EQ(curl.SetSslVerify(nullptr), CURLE_OK);
    EXPECT_EQ(curl.Perform(), CURLE_PEER_FAILED_VERIFICATION);
}

// The stand-in file host's certificate is issued by the test CA of the build, which transfers trust
// without any setting.
TEST_F(HttpsTest, BuildTestCaIsTrustedByDefault) {
    common_http::SetExtraCaFile(saved);
    const std::filesystem::path tls = WEBSERVICE_TLS_DIR;
    std::ifstream certIn(tls / "server.pem"), keyIn(tls / "server.key");
    const std::string cert((std::istreambuf_iterator<char>(certIn)), std::istreambuf_iterator<char>());
    const std::string key((std::istreambuf_iterator<char>(keyIn)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(cert.empty() || key.empty()) << "no file host certificate in " << tls;
    LoopbackServer server(cert, key);
    server.server().Get("/f", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("served", "text/plain");
    });
    server.Start();
    EasyCurlGet get;
    EXPECT_TRUE(get.Get(server.Url("/f").c_str()));
    EXPECT_STREQ(get.GetResponse(), "served");
}

} // namespace
