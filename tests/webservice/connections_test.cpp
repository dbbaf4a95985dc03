#include <atomic>
#include <memory>
#include <thread>

#include "raw_socket.h"
#include "service_fixture.h"

namespace webservice_test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPhone = "001A2B3C4D5E";
constexpr const char* kDev = "0123456789ABCDEF";
// Waits for what must happen; generous, as the machine may be loaded.
constexpr auto kPatience = 30s;

// The start of a request that never ends.
constexpr std::string_view kPartialRequest =
    "POST /dev/queryConfigList HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-";

class WebServiceConnectionsTest : public ServiceTest {
protected:
    void SetUp() override {}

    void Start(std::chrono::milliseconds deadline, int per_peer) {
        m_configure = [=](webservice::Options& options) {
            options.request_deadline = deadline;
            options.connections_per_peer = per_peer;
        };
        StartService();
    }

    // Fourteen clients on each listener that began a request (or, on the file host, a connection) and
    // send nothing more.
    std::vector<std::unique_ptr<RawConnection>> HoldEveryListener() {
        std::vector<std::unique_ptr<RawConnection>> slow;
        for (int port : {m_server->service_port(), m_server->web_port(), m_server->file_port()})
            for (int i = 0; i < 14; ++i) {
                slow.push_back(std::make_unique<RawConnection>(port));
                EXPECT_TRUE(slow.back()->connected());
                if (port != m_server->file_port()) {
                    EXPECT_TRUE(slow.back()->Send(kPartialRequest));
                }
            }
        return slow;
    }

    void ExpectEveryListenerServes() {
        EXPECT_EQ(Data("queryConfigList", ConfigListRequest(kPhone, kDev))["totalRows"], 0);
        EXPECT_EQ(Get(WebUrl("/ipinfo")).status, 200);
        EXPECT_EQ(Get(FileUrl("/Firmware/NV4D/NV4D_V1.0.0.bin")).status, 200);
    }
};

TEST_F(WebServiceConnectionsTest, SlowClientsAreCutAtTheirDeadlineWhileOthersAreServed) {
    Start(1500ms, 20);
    std::vector<std::unique_ptr<RawConnection>> slow = HoldEveryListener();
    // One more sends a byte every tenth of a second, never finishing its request line.
    RawConnection dribbling(m_server->service_port());
    ASSERT_TRUE(dribbling.Send("P"));

    ExpectEveryListenerServes();

    auto give_up = std::chrono::steady_clock::now() + kPatience;
    while (!dribbling.ClosedWithin(100ms) && std::chrono::steady_clock::now() < give_up)
        dribbling.Send("O");
    EXPECT_TRUE(dribbling.ClosedWithin(0ms)) << "a client that keeps sending is cut at its deadline too";
    for (auto& connection : slow)
        EXPECT_TRUE(connection->ClosedWithin(kPatience));
    ExpectEveryListenerServes();
}

TEST_F(WebServiceConnectionsTest, NewcomerBeyondItsPeersBoundClosesItsLongestWaitingConnection) {
    Start(100s, 4);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 5; ++i) {
        held.push_back(std::make_unique<RawConnection>(m_server->service_port()));
        ASSERT_TRUE(held.back()->Send(kPartialRequest));
    }
    // Exactly one of the five is closed, the longest-waiting; the four others wait for their deadline.
    size_t refused = held.size();
    auto give_up = std::chrono::steady_clock::now() + kPatience;
    while (refused == held.size() && std::chrono::steady_clock::now() < give_up)
        for (size_t i = 0; i < held.size() && refused == held.size(); ++i)
            if (held[i]->ClosedWithin(10ms)) refused = i;
    ASSERT_EQ(refused, 0u);
    for (size_t i = 0; i < held.size(); ++i) {
        if (i != refused) {
            EXPECT_FALSE(held[i]->ClosedWithin(0ms)) << i;
        }
    }

    // Once the peer lets them go, it is served again.
    held.clear();
    HttpRequest list;
    list.url = ServiceUrl("queryConfigList");
    list.method = "POST";
    list.body = ConfigListRequest(kPhone, kDev).dump();
    list.headers = {"Content-Type:application/json"};
    bool served = false;
    for (give_up = std::chrono::steady_clock::now() + kPatience;
         !served && std::chrono::steady_clock::now() < give_up;)
        served = Perform(list).status == 200; // the closes reach the service in their own time
    EXPECT_TRUE(served);
}

TEST_F(WebServiceConnectionsTest, LoginBurstLeavesOtherRequestsAnsweredWithinTheClientsTimeOut) {
    Start(10s, 64);
    ASSERT_EQ(Data("register", {{"checkCode", ""},
                                {"devModel", "Torvy2"},
                                {"devUuid", kDev},
                                {"email", "gil@example.org"},
                                {"userPass", "right"}}),
              true);
    nlohmann::json login = {{"appVersion", "1.0.4.2"}, {"email", "gil@example.org"}, {"phoneLocation", ""},
                            {"phoneModel", "PC"},      {"phoneUuid", kPhone},        {"phoneVersion", ""},
                            {"userPass", "wrong"}};
    std::atomic<int> failed_transfers{0};
    std::atomic<int> other_replies{0};
    std::vector<std::thread> burst;
    for (int t = 0; t < 40; ++t)
        burst.emplace_back([&] {
            for (int i = 0; i < 3; ++i) {
                HttpReply reply = PostJson(ServiceUrl("userLogin"), login.dump());
                nlohmann::json envelope = nlohmann::json::parse(reply.body, nullptr, false);
                if (reply.result != CURLE_OK) ++failed_transfers;
                // Refused as a wrong password, or as busy; never let in.
                else if (!envelope.is_object() ||
                         (envelope["code"] == 0 && envelope["data"]["result"] != false))
                    ++other_replies;
            }
        });
    // The user-interface library's client gives up after 20 seconds.
    for (int i = 0; i < 5; ++i) {
        HttpRequest list;
        list.url = ServiceUrl("queryConfigList");
        list.method = "POST";
        list.body = ConfigListRequest(kPhone, kDev).dump();
        list.headers = {"Content-Type:application/json"};
        list.timeout_ms = 20000;
        HttpReply reply = Perform(list);
        EXPECT_EQ(reply.result, CURLE_OK) << i;
        EXPECT_EQ(nlohmann::json::parse(reply.body, nullptr, false).value("code", -1), 0) << i;
    }
    for (std::thread& thread : burst)
        thread.join();
    EXPECT_EQ(failed_transfers, 0);
    EXPECT_EQ(other_replies, 0);
}

TEST_F(WebServiceConnectionsTest, StopEndsEveryConnectionWithoutWaitingForItsClient) {
    Start(100s, 20);
    std::vector<std::unique_ptr<RawConnection>> slow = HoldEveryListener();
    ExpectEveryListenerServes();
    // A reply held back by a switch is in progress too.
    webservice::Fault delay;
    delay.delay = 100s;
    m_server->switches().Set("/dev/queryMacroList", delay);
    std::thread delayed([&] {
        HttpRequest request;
        request.url = ServiceUrl("queryMacroList");
        request.method = "POST";
        request.body = MacroListRequest(kPhone, kDev).dump();
        request.headers = {"Content-Type:application/json"};
        Perform(request);
    });

    auto begin = std::chrono::steady_clock::now();
    StopService();
    // Far below the clients' deadline: the stop did not wait for them.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, kPatience);
    for (auto& connection : slow)
        EXPECT_TRUE(connection->ClosedWithin(0ms));
    delayed.join();
}

} // namespace
} // namespace webservice_test
