// Local clients that send too much or too many: the service's memory stays bounded and a well-behaved
// client is still answered within its time-out. Loopback only.
#include <zlib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "raw_socket.h"
#include "service_fixture.h"
#include "service_program.h"

namespace webservice_test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPhone = "001A2B3C4D5E";
constexpr const char* kDev = "0123456789ABCDEF";
constexpr auto kPatience = 30s;
// The user-interface library's client gives up after 20 seconds.
constexpr long kClientTimeoutMs = 20000;
// What one flooding request may add to the service's peak resident memory: its limits are a few MiB.
constexpr long kFloodGrowthKib = 48 * 1024;

std::string Gzipped(size_t zeros) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string block(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    for (size_t left = zeros; left > 0 || stream.avail_in > 0;) {
        if (stream.avail_in == 0) {
            size_t n = std::min(left, block.size());
            stream.next_in = reinterpret_cast<Bytef*>(block.data());
            stream.avail_in = static_cast<uInt>(n);
            left -= n;
        }
        int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

HttpRequest ListRequest(const std::string& url) {
    HttpRequest list;
    list.url = url;
    list.method = "POST";
    list.body = ConfigListRequest(kPhone, kDev).dump();
    list.headers = {"Content-Type:application/json"};
    list.timeout_ms = kClientTimeoutMs;
    return list;
}

// The call a well-behaved client makes; answered with success within its time-out.
void ExpectListAnswered(const std::string& url, const std::string& what) {
    HttpReply reply = Perform(ListRequest(url));
    EXPECT_EQ(reply.result, CURLE_OK) << what;
    EXPECT_EQ(nlohmann::json::parse(reply.body, nullptr, false).value("code", -1), 0) << what;
}

// A request that goes on far beyond a limit: a head, then `more` called until it returns nothing or the
// service stops taking bytes.
struct Flood {
    const char* what;
    std::string head;
    std::function<std::string(size_t sent)> more;
    const char* answer; // what the reply carries, when the service reads until it answers
};

std::vector<Flood> Floods() {
    const std::string chunk = std::string("10000\r\n") + std::string(0x10000, 'a') + "\r\n";
    const std::string header = "X-Filler: " + std::string(4000, 'h') + "\r\n";
    auto gzip = std::make_shared<std::string>(Gzipped(size_t{512} << 20));
    return {
        {"a chunked body of 400 MiB",
         "POST /dev/addConfig HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
         "Transfer-Encoding: chunked\r\n\r\n",
         [chunk](size_t sent) { return sent < (size_t{400} << 20) ? chunk : std::string(); },
         "\"code\":7"},
        {"a gzip body that inflates to 512 MiB",
         "POST /dev/addConfig HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
         "Content-Encoding: gzip\r\nContent-Length: " +
             std::to_string(gzip->size()) + "\r\n\r\n",
         [gzip](size_t sent) { return sent == 0 ? *gzip : std::string(); }, "\"code\":1"},
        {"461 MiB of header lines",
         "POST /dev/addConfig HTTP/1.1\r\nHost: 127.0.0.1\r\n",
         [header](size_t sent) { return sent < (size_t{461} << 20) ? header : std::string(); }, "431"},
        {"one header line without end",
         "GET /ipinfo HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: ",
         [header](size_t sent) { return sent < (size_t{200} << 20) ? std::string(1 << 16, 'x') : std::string(); },
         "431"},
    };
}

TEST(WebServiceFloodTest, OverlongHeadsAndBodiesAreRefusedWithinBoundedMemory) {
    testing_support::TempDir dir;
    ServiceProgram service(dir.path());
    ASSERT_TRUE(service.ready());
    ExpectListAnswered(service.ServiceUrl("queryConfigList"), "before the floods");
    for (const Flood& flood : Floods()) {
        long before = service.PeakRssKib();
        ASSERT_GT(before, 0);
        int port = flood.head.rfind("GET /ipinfo", 0) == 0 ? service.web_port() : service.service_port();
        RawConnection connection(port);
        ASSERT_TRUE(connection.connected()) << flood.what;
        // The reply is read while the flood is sent: the service answers once a limit is reached.
        std::atomic<bool> sending{true};
        std::thread sender([&] {
            size_t sent = 0;
            bool open = connection.Send(flood.head);
            for (std::string more = flood.more(sent); open && !more.empty() && sending; more = flood.more(sent)) {
                open = connection.Send(more);
                sent += more.size();
            }
        });
        std::string reply = connection.ReadUntilClosed(kPatience);
        sending = false;
        sender.join();
        EXPECT_NE(reply.find(flood.answer), std::string::npos) << flood.what << ": " << reply.substr(0, 200);
        long growth = service.PeakRssKib() - before;
        EXPECT_LT(growth, kFloodGrowthKib) << flood.what;
        ExpectListAnswered(service.ServiceUrl("queryConfigList"), flood.what);
    }
}

class WebServiceCrowdTest : public ServiceTest {
protected:
    std::string ClientAddress(int i) const { return "127.0.0." + std::to_string(2 + i % 250); }
};

// More clients than the bound in total hold connections, idle or halfway through a request, from the
// address of every local client or from other loopback addresses; a client still gets its answers.
TEST_F(WebServiceCrowdTest, ClientGetsThroughWhileOthersHoldMoreConnectionsThanTheBound) {
    struct Case {
        const char* what;
        bool other_addresses;
        std::string_view sent;
    };
    const Case cases[] = {
        {"idle on 127.0.0.1", false, ""},
        {"idle on other addresses", true, ""},
        {"halfway through a request on 127.0.0.1", false, "POST /dev/queryConfigList HTTP/1.1\r\nHost: 1"},
        {"halfway through a request on other addresses", true, "GET /ipinfo HTTP/1.1\r\nHost: 127"},
    };
    const int crowd = webservice::Options().max_connections + 44;
    for (const Case& c : cases) {
        for (int port : {m_server->service_port(), m_server->web_port()}) {
            std::vector<std::unique_ptr<RawConnection>> held;
            for (int i = 0; i < crowd; ++i) {
                held.push_back(std::make_unique<RawConnection>(port, c.other_addresses ? ClientAddress(i) : ""));
                ASSERT_TRUE(held.back()->connected()) << c.what << " " << i;
                if (!c.sent.empty()) {
                    ASSERT_TRUE(held.back()->Send(c.sent)) << c.what;
                }
            }
            for (int round = 0; round < 3; ++round) {
                ExpectListAnswered(ServiceUrl("queryConfigList"), c.what);
                EXPECT_EQ(Get(WebUrl("/ipinfo")).status, 200) << c.what;
            }
            // Others made room: the service holds no more than its bound.
            int closed = 0;
            for (auto give_up = std::chrono::steady_clock::now() + kPatience;
                 closed < crowd - webservice::Options().max_connections &&
                 std::chrono::steady_clock::now() < give_up;)
                closed = static_cast<int>(std::count_if(held.begin(), held.end(), [](const auto& connection) {
                    return connection->ClosedWithin(0ms);
                }));
            EXPECT_GE(closed, crowd - webservice::Options().max_connections) << c.what;
        }
    }
}

// Logins in a loop by twelve other clients, from the user's address or from their own: the user's
// logins wait their turn and succeed; none is answered busy.
TEST_F(WebServiceCrowdTest, LoginsOfAUserSucceedWhileOtherClientsLogInInALoop) {
    ASSERT_EQ(Data("register", {{"checkCode", ""},
                                {"devModel", "Torvy2"},
                                {"devUuid", kDev},
                                {"email", "ida@example.org"},
                                {"userPass", "ida's"}}),
              true);
    auto login = [](const std::string& email, const std::string& password) {
        return nlohmann::json{{"appVersion", "1.0.4.2"}, {"email", email},      {"phoneLocation", ""},
                              {"phoneModel", "PC"},      {"phoneUuid", kPhone}, {"phoneVersion", ""},
                              {"userPass", password}}
            .dump();
    };
    for (bool other_addresses : {false, true}) {
        std::atomic<bool> flooding{true};
        std::vector<std::thread> flood;
        for (int t = 0; t < 12; ++t)
            flood.emplace_back([&, t] {
                HttpRequest request;
                request.url = ServiceUrl("userLogin");
                request.method = "POST";
                request.body = login("mal" + std::to_string(t) + "@example.org", "guess");
                request.headers = {"Content-Type:application/json"};
                if (other_addresses) request.local_address = ClientAddress(t);
                for (int i = 0; i < 200 && flooding; ++i)
                    Perform(request);
            });
        for (int i = 0; i < 3; ++i) {
            HttpRequest request;
            request.url = ServiceUrl("userLogin");
            request.method = "POST";
            request.body = login("ida@example.org", "ida's");
            request.headers = {"Content-Type:application/json"};
            request.timeout_ms = kClientTimeoutMs;
            HttpReply reply = Perform(request);
            nlohmann::json envelope = nlohmann::json::parse(reply.body, nullptr, false);
            ASSERT_TRUE(envelope.is_object()) << reply.body;
            EXPECT_EQ(envelope.value("code", -1), 0) << other_addresses << " " << i << ": " << reply.body;
            EXPECT_EQ(envelope["data"].value("result", false), true) << other_addresses << " " << i;
        }
        flooding = false;
        for (std::thread& thread : flood)
            thread.join();
    }
}

} // namespace
} // namespace webservice_test
