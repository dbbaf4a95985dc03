// HTTP posts, gets and downloads against a loopback server of the test.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EasyCurl.h"
#include "HttpSettings.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "TempDir.h"

namespace {

using namespace std::chrono_literals;
using common_test::LoopbackServer;
using common_test::ReadThreadLog;

// A handler's wait, opened by the test before the server stops.
class Gate {
public:
    void Wait() {
        std::unique_lock l(m_lock);
        m_changed.wait_for(l, 60s, [&] { return m_open; });
    }
    void Open() {
        std::lock_guard g(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    bool IsOpen() {
        std::lock_guard g(m_lock);
        return m_open;
    }
    // Waits at most `limit`, less once the gate opens.
    void WaitFor(std::chrono::milliseconds limit) {
        std::unique_lock l(m_lock);
        m_changed.wait_for(l, limit, [&] { return m_open; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
};

// Printable bytes without a period that a reordering of libcurl's buffers could hide.
std::string Pattern(size_t size) {
    std::string s(size, ' ');
    uint32_t x = 12345;
    for (auto& c : s) {
        x = x * 1103515245u + 12345u;
        c = char('!' + (x >> 16) % 90);
    }
    return s;
}

// A body that comes one byte every 100 ms until the gate opens or the client goes away.
std::function<bool(size_t, size_t, httplib::DataSink&)> Trickle(Gate& gate,
                                                               std::function<void()> onFirst = nullptr) {
    return [&gate, onFirst](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset == 0 && onFirst) onFirst();
        if (gate.IsOpen() || !sink.write("x", 1)) return false;
        gate.WaitFor(100ms);
        return true;
    };
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class HttpTransferTest : public testing::Test {
protected:
    void SetUp() override { logMark = ReadThreadLog(GetCurrentThreadId()).size(); }
    void TearDown() override { gate.Open(); }

    // What this thread logged during the test.
    std::string NewLog() const { return ReadThreadLog(GetCurrentThreadId()).substr(logMark); }

    std::string Url(const std::string& path) { return server.Url(path); }

    Gate gate; // declared before the server: opened in TearDown, it outlives the server's stop
    LoopbackServer server;
    testing_support::TempDir folder;
    size_t logMark = 0;
};

TEST_F(HttpTransferTest, PostSendsTheJsonBodyWithItsHeaderAndHandsOutTheReply) {
    std::string method, contentType, received;
    server.server().Post("/dev/userLogin", [&](const httplib::Request& req, httplib::Response& res) {
        method = req.method;
        contentType = req.get_header_value("Content-Type");
        received = req.body;
        res.set_content(R"({"code":0,"msg":"ok","data":{"result":true,"userid":7,"token":"tk-991"}})",
                        "application/json");
    });
    server.Start();
    const std::string body = R"({"email":"pat@example.com","userPass":"hunter2","phoneModel":"PC"})";

    EasyCurlPost post;
    ASSERT_TRUE(
        post.Post(Url("/dev/userLogin").c_str(), body.c_str(), body.size(), "Content-Type:application/json"));
    EXPECT_STREQ(post.GetResponse(),
                 R"({"code":0,"msg":"ok","data":{"result":true,"userid":7,"token":"tk-991"}})");
    EXPECT_EQ(method, "POST");
    EXPECT_EQ(contentType, "application/json");
    EXPECT_EQ(received, body);

    const std::string log = NewLog();
    EXPECT_NE(log.find("url(" + Url("/dev/userLogin") + ")"), std::string::npos);
    EXPECT_NE(log.find(R"(Send Json: {"email":"pat@example.com","userPass":"***","phoneModel":"PC"})"),
              std::string::npos);
    EXPECT_NE(log.find("pcharHeader : Content-Type:application/json"), std::string::npos);
    EXPECT_NE(log.find(R"(RECV Json: {"code":0,"msg":"ok","data":{"result":true,"userid":7,"token":"***"}})"),
              std::string::npos);
    EXPECT_NE(log.find("Exit, code(0)"), std::string::npos);
    EXPECT_EQ(log.find("hunter2"), std::string::npos) << "the password reached the log";
    EXPECT_EQ(log.find("tk-991"), std::string::npos) << "the token reached the log";
}

TEST_F(HttpTransferTest, ErrorStatusOfAPostOrGetIsASuccessThatHandsOutItsBody) {
    const std::string reply = R"({"code":500,"msg":"internal"})";
    server.server().Post("/dev/queryConfigList", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content(reply, "application/json");
    });
    server.server().Get("/missing", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server.Start();

    EasyCurlPost post;
    EXPECT_TRUE(post.Post(Url("/dev/queryConfigList").c_str(), "{}", 2, "Content-Type:application/json"));
    EXPECT_EQ(post.GetResponse(), reply);
    EasyCurlGet get;
    EXPECT_TRUE(get.Get(Url("/missing").c_str()));
    EXPECT_STREQ(get.GetResponse(), "not here");
}

TEST_F(HttpTransferTest, LargeBodyAndReplyTravelWholeAndInOrder) {
    std::string received;
    server.server().Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        received = req.body;
        res.set_content(req.body + req.body, "application/octet-stream");
    });
    server.Start();
    const std::string body = Pattern(3 * 1024 * 1024 + 17); // far beyond libcurl's upload and write buffers

    EasyCurlPost post;
    ASSERT_TRUE(post.Post(Url("/echo").c_str(), body.data(), body.size(), "Content-Type:application/json"));
    EXPECT_TRUE(received == body) << "the server got " << received.size() << " of " << body.size()
                                  << " bytes";
    EXPECT_TRUE(post.GetResponse() == body + body);
}

TEST_F(HttpTransferTest, EmptyReplyGivesAnEmptyText) {
    server.server().Get(
        "/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    server.server().Post("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server.Start();

    EasyCurlGet get;
    ASSERT_TRUE(get.Get(Url("/empty").c_str()));
    ASSERT_NE(get.GetResponse(), nullptr);
    EXPECT_STREQ(get.GetResponse(), "");

    EasyCurlPost post;
    ASSERT_TRUE(post.Post(Url("/empty").c_str(), nullptr, 0, nullptr));
    ASSERT_NE(post.GetResponse(), nullptr);
    EXPECT_STREQ(post.GetResponse(), "");
}

TEST_F(HttpTransferTest, AReplyLongerThanItsLimitFailsWhetherAnnouncedOrNot) {
    constexpr size_t kLimit = 64 * 1024;
    // "/sized/N" announces its length; "/chunked/N" does not, so only the bytes themselves can tell.
    auto sized = [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(Pattern(std::stoul(req.matches[1].str())), "text/plain");
    };
    auto chunked = [](const httplib::Request& req, httplib::Response& res) {
        auto body = std::make_shared<std::string>(Pattern(std::stoul(req.matches[1].str())));
        res.set_chunked_content_provider("text/plain", [body](size_t offset, httplib::DataSink& sink) {
            const size_t piece = std::min<size_t>(4096, body->size() - offset);
            sink.write(body->data() + offset, piece);
            if (offset + piece >= body->size()) sink.done();
            return true;
        });
    };
    server.server().Get(R"(/sized/(\d+))", sized);
    server.server().Post(R"(/sized/(\d+))", sized);
    server.server().Get(R"(/chunked/(\d+))", chunked);
    server.server().Post(R"(/chunked/(\d+))", chunked);
    server.Start();
    struct Case {
        const char* kind;
        size_t size;
        bool fits;
    };
    const Case cases[] = {{"sized", kLimit, true},    {"sized", kLimit + 1, false},
                          {"chunked", kLimit, true},  {"chunked", kLimit + 1, false},
                          {"chunked", 64 * kLimit, false}};
    for (const Case& c : cases) {
        const std::string url = Url("/" + std::string(c.kind) + "/" + std::to_string(c.size));
        EasyCurlGet get;
        get.SetReplyLimit(kLimit);
        EXPECT_EQ(get.Get(url.c_str()), c.fits) << url;
        EasyCurlPost post;
        post.SetReplyLimit(kLimit);
        EXPECT_EQ(post.Post(url.c_str(), "{}", 2, nullptr), c.fits) << url;
        if (c.fits) EXPECT_EQ(std::string(post.GetResponse()), Pattern(c.size)) << url;
        else EXPECT_NE(NewLog().find("reply refused: more than 65536 bytes"), std::string::npos) << url;
    }
}

TEST_F(HttpTransferTest, ObjectRunsSeveralTransfersEachWithItsOwnReply) {
    server.server().Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("reply " + req.matches[1].str(), "text/plain");
    });
    server.Start();
    EasyCurlGet get;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(get.Get(Url("/n/" + std::to_string(i)).c_str()));
        EXPECT_EQ(std::string(get.GetResponse()), "reply " + std::to_string(i));
    }
}

TEST_F(HttpTransferTest, TransfersOnSeveralThreadsAtOnceKeepTheirOwnReplies) {
    server.server().Post("/dev/queryMacroList", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("echo:" + req.body, "application/json");
    });
    server.Start();
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                const std::string body =
                    "{\"thread\":" + std::to_string(t) + ",\"i\":" + std::to_string(i) + "}";
                EasyCurlPost post;
                if (post.Post(Url("/dev/queryMacroList").c_str(), body.c_str(), body.size(), nullptr) &&
                    post.GetResponse() == "echo:" + body)
                    ++good;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(good, 40);
}

TEST_F(HttpTransferTest, DownloadSavesTheResourceBytesFollowingRedirects) {
    std::string bytes = Pattern(200000);
    bytes[10] = '\0';
    bytes[20] = '\xff';
    server.server().Get("/Firmware/a.bin", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(bytes, "application/octet-stream");
    });
    server.server().Get("/moved", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/Firmware/a.bin");
        res.set_content("<html>moved</html>", "text/html"); // the redirect's own page is not the file
    });
    server.server().Get("/moved-twice", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(Url("/moved"));
    });
    server.Start();

    for (const char* path : {"/Firmware/a.bin", "/moved", "/moved-twice"}) {
        const auto target = folder / "a.bin";
        folder.Write("a.bin", "older and longer content that must not survive the truncation");
        EasyCurlDownload download;
        ASSERT_TRUE(download.DownLoad2File(Url(path).c_str(), target.wstring().c_str())) << path;
        EXPECT_TRUE(ReadFile(target) == bytes) << path;
    }
    // The narrow form takes the path in the ANSI code page.
    EasyCurlDownload download;
    ASSERT_TRUE(download.DownLoad2File(Url("/Firmware/a.bin").c_str(), (folder / "b.bin").string().c_str()));
    EXPECT_TRUE(ReadFile(folder / "b.bin") == bytes);
}

TEST_F(HttpTransferTest, DownloadIntoAMissingFolderFailsWithoutAnyRequest) {
    server.server().Get(
        "/file", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    server.Start();
    const auto target = folder / "missing" / "file.bin";
    EasyCurlDownload download;
    EXPECT_FALSE(download.DownLoad2File(Url("/file").c_str(), target.wstring().c_str()));
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_NE(NewLog().find("Exit, code(2)"), std::string::npos);
}

TEST_F(HttpTransferTest, DownloadWithAnErrorStatusFailsAndLeavesNoFile) {
    struct Case {
        int status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {404, "<html>Not Found</html>"}, {500, "{\"code\":500}"}, {403, ""}, {401, "login"}};
    for (const auto& c : cases) {
        server.server().Get("/e" + std::to_string(c.status),
                            [c](const httplib::Request&, httplib::Response& res) {
                                res.status = c.status;
                                if (c.status == 401)
                                    res.set_header("WWW-Authenticate", "Basic realm=\"files\"");
                                res.set_content(c.body, "text/html");
                            });
    }
    server.Start();
    for (const auto& c : cases) {
        const auto target = folder / ("e" + std::to_string(c.status) + ".bin");
        folder.Write(target.filename().string(), "an older copy");
        EasyCurlDownload download;
        EXPECT_FALSE(
            download.DownLoad2File(Url("/e" + std::to_string(c.status)).c_str(), target.wstring().c_str()))
            << c.status;
        EXPECT_FALSE(std::filesystem::exists(target)) << c.status << " left " << ReadFile(target);
    }
}

TEST_F(HttpTransferTest, DownloadThatStopsHalfWayFailsAndKeepsWhatArrived) {
    const std::string bytes = Pattern(1000);
    server.server().Get("/half", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(bytes.size(), "application/octet-stream",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset >= 500) return false; // the connection drops
                                     sink.write(bytes.data() + offset, 500 - offset);
                                     return true;
                                 });
    });
    server.Start();
    const auto target = folder / "half.bin";
    EasyCurlDownload download;
    EXPECT_FALSE(download.DownLoad2File(Url("/half").c_str(), target.wstring().c_str()));
    EXPECT_EQ(ReadFile(target), bytes.substr(0, 500));
}

TEST_F(HttpTransferTest, StalledDownloadEndsThroughTheLowSpeedLimit) {
    const common_http::LowSpeedLimit saved = common_http::GetDownloadLowSpeedLimit();
    // A few bytes a second are as good as none.
    common_http::SetDownloadLowSpeedLimit({100, 1});
    server.server().Get("/silent", [&](const httplib::Request&, httplib::Response& res) {
        gate.Wait(); // never answers while the client waits
        res.set_content("late", "text/plain");
    });
    server.server().Get("/stuck", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1000, "application/octet-stream",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset > 0) {
                                         gate.Wait(); // half-way, nothing more comes
                                         return false;
                                     }
                                     sink.write(std::string(100, 'x').data(), 100);
                                     return true;
                                 });
    });
    server.server().Get("/trickle", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(100000, "application/octet-stream", Trickle(gate));
    });
    server.Start();
    for (const char* path : {"/silent", "/trickle", "/stuck"}) {
        EasyCurlDownload download;
        EXPECT_FALSE(download.DownLoad2File(Url(path).c_str(), (folder / "stalled.bin").wstring().c_str()))
            << path;
    }
    EXPECT_EQ(ReadFile(folder / "stalled.bin"), std::string(100, 'x'));
    const std::string log = NewLog();
    size_t timedOut = 0;
    for (size_t at = log.find("Exit, code(28)"); at != std::string::npos;
         at = log.find("Exit, code(28)", at + 1))
        ++timedOut;
    EXPECT_EQ(timedOut, 3u) << log;
    common_http::SetDownloadLowSpeedLimit(saved);
}

TEST_F(HttpTransferTest, OnlyHttpAndHttpsAreEverFetched) {
    folder.Write("secret.txt", "local file");
    const std::string fileUrl = "file://" + (folder / "secret.txt").string();
    server.server().Get("/to-file",
                        [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(fileUrl); });
    server.Start();

    for (const std::string& url : {fileUrl, Url("/to-file")}) {
        EasyCurlDownload download;
        EXPECT_FALSE(download.DownLoad2File(url.c_str(), (folder / "copy.txt").wstring().c_str())) << url;
        EXPECT_NE(ReadFile(folder / "copy.txt"), "local file") << url;
        EasyCurlGet get;
        EXPECT_FALSE(get.Get(url.c_str())) << url;
        EXPECT_STREQ(get.GetResponse(), "") << url;
    }
}

// A trickling transfer of each kind ends, with a failure, once its abort is raised: its own flag, the
// flag of the thread that runs it, or the module's abort of a closing library.
TEST_F(HttpTransferTest, RaisedAbortEndsATricklingTransferOfEveryKind) {
    std::mutex lock;
    std::condition_variable changed;
    int started = 0;
    auto onFirst = [&] {
        std::lock_guard g(lock);
        ++started;
        changed.notify_all();
    };
    auto trickle = [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(100000, "application/octet-stream", Trickle(gate, onFirst));
    };
    server.server().Get("/trickle", trickle);
    server.server().Post("/trickle", trickle);
    server.Start();
    const std::string url = Url("/trickle");
    const std::wstring file = (folder / "trickle.bin").wstring();

    enum class Source { Object, Thread, Module };
    struct Kind {
        const char* name;
        std::function<bool(const std::atomic<bool>*)> run; // with the object's flag, or null
    };
    const std::vector<Kind> kinds = {
        {"download",
         [&](const std::atomic<bool>* flag) {
             EasyCurlDownload download;
             download.SetAbortFlag(flag);
             return download.DownLoad2File(url.c_str(), file.c_str());
         }},
        {"get",
         [&](const std::atomic<bool>* flag) {
             EasyCurlGet get;
             get.SetAbortFlag(flag);
             return get.Get(url.c_str());
         }},
        {"post",
         [&](const std::atomic<bool>* flag) {
             EasyCurlPost post;
             post.SetAbortFlag(flag);
             return post.Post(url.c_str(), "{}", 2, "Content-Type:application/json");
         }},
    };
    for (const Kind& kind : kinds) {
        for (Source source : {Source::Object, Source::Thread, Source::Module}) {
            const std::string label = std::string(kind.name) + ", source " + std::to_string(int(source));
            std::atomic<bool> flag{false};
            std::atomic<bool> result{true};
            const int before = started;
            std::thread transfer([&] {
                if (source == Source::Thread) common_http::SetThreadAbortFlag(&flag);
                result = kind.run(source == Source::Object ? &flag : nullptr);
                common_http::SetThreadAbortFlag(nullptr);
            });
            {
                std::unique_lock l(lock);
                ASSERT_TRUE(changed.wait_for(l, 60s, [&] { return started > before; })) << label;
            }
            if (source == Source::Module)
                common_http::AbortTransfers(true);
            else
                flag = true;
            // The trickle would go on for minutes: the transfer's return is the abort's doing.
            transfer.join();
            common_http::AbortTransfers(false);
            EXPECT_FALSE(result) << label;
        }
    }
    const std::string log = NewLog();
    EXPECT_EQ(log.find("Exit, code(28)"), std::string::npos) << "no time-out ended a transfer:\n" << log;
}

TEST_F(HttpTransferTest, TransfersOfAClosingModuleEndAtOnce) {
    server.server().Get("/file", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("x", "text/plain");
    });
    server.Start();
    common_http::AbortTransfers(true);
    EasyCurlGet get;
    EXPECT_FALSE(get.Get(Url("/file").c_str()));
    EasyCurlDownload download;
    EXPECT_FALSE(download.DownLoad2File(Url("/file").c_str(), (folder / "x.bin").wstring().c_str()));
    common_http::AbortTransfers(false);
    EXPECT_TRUE(get.Get(Url("/file").c_str())) << "lowered again, the module transfers as before";
    EXPECT_NE(NewLog().find("Exit, code(42)"), std::string::npos);
}

TEST_F(HttpTransferTest, RefusedConnectionFailsEveryOperation) {
    server.Start();
    const std::string url = Url("/dev/userLogin");
    server.server().stop(); // nothing listens on the port any more
    EasyCurlPost post;
    EXPECT_FALSE(post.Post(url.c_str(), "{}", 2, "Content-Type:application/json"));
    EXPECT_STRNE(post.GetErrorText(), "");
    EXPECT_STREQ(post.GetResponse(), "");
    EasyCurlGet get;
    EXPECT_FALSE(get.Get(url.c_str()));
    EasyCurlDownload download;
    EXPECT_FALSE(download.DownLoad2File(url.c_str(), (folder / "x.bin").wstring().c_str()));
    EXPECT_NE(NewLog().find("Exit, code(7)"), std::string::npos);
}

} // namespace
