// CrashSender posts over https only to a peer whose certificate it can verify.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "LauncherProcess.h"
#include "LoopbackServer.h"
#include "ZipRead.h"

namespace {
namespace fs = std::filesystem;
using launcher_test::Outcome;
using launcher_test::ProgramFolder;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct Received {
    std::atomic<int> posts{0};
    std::string zip; // the "crashrpt" part of the last post
};

void Mount(common_test::LoopbackServer& server, Received& received) {
    server.server().Post("/wsYantrel.asmx/CrashRpt",
                         [&](const httplib::Request& request, httplib::Response& response) {
                             if (request.has_file("crashrpt"))
                                 received.zip = request.get_file_value("crashrpt").content;
                             ++received.posts;
                             response.set_content("OK", "text/plain");
                         });
    server.Start();
}

Outcome SendTo(ProgramFolder& folder, const std::string& url) {
    const fs::path report = folder.temp() / "CrashRpt" / "Veltrano_4242";
    folder.WriteFile(report / "report.ini", "app=Veltrano\nurl=" + url + "\npid=4242\n");
    folder.WriteFile(report / "crash.txt", "LXDMP 1\npid 4242\n[end]\n");
    return folder.Start({report.string(), "4242", "--send"}, fs::path(PROGRAM_DIR) / "CrashSender").Finish();
}

TEST(CrashSenderHttpsTest, PeerWithTheBuildsCertificateReceivesTheReport) {
    const fs::path tls = WEBSERVICE_TLS_DIR;
    common_test::LoopbackServer server(ReadText(tls / "server.pem"), ReadText(tls / "server.key"));
    Received received;
    Mount(server, received);
    ProgramFolder folder("");
    Outcome outcome = SendTo(folder, server.Url("/wsYantrel.asmx/CrashRpt"));
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(received.posts, 1);
    EXPECT_TRUE(launcher_test::ReadZipBytes(received.zip).count("crash.txt"));
}

TEST(CrashSenderHttpsTest, PeerWithAnUnverifiableCertificateGetsNothing) {
    const common_test::Certificate self =
        common_test::MakeSelfSignedCertificate({"localhost"}, {"127.0.0.1"});
    common_test::LoopbackServer server(self.certificatePem, self.keyPem);
    Received received;
    Mount(server, received);
    ProgramFolder folder("");
    Outcome outcome = SendTo(folder, server.Url("/wsYantrel.asmx/CrashRpt"));
    EXPECT_EQ(outcome.status, 2) << outcome.output;
    EXPECT_NE(outcome.output.find("CrashSender: sending failed"), std::string::npos) << outcome.output;
    EXPECT_EQ(received.posts, 0);
    EXPECT_TRUE(fs::exists(folder.temp() / "CrashRpt" / "Veltrano_4242.zip"));
}

} // namespace
