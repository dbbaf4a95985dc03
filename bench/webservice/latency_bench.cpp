// Each benchmark reports the median of its own iterations and of a baseline measured in the same run,
// and their ratio: a list request against a bare loopback HTTP exchange, the first byte of a 200 MB file
// against the first byte of a small one from the same file host.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "webservice/server.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        m_path = pattern;
    }
    ~ScratchDir() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// A kept-alive client: one easy handle for every request.
class Client {
public:
    Client() : m_curl(curl_easy_init()) {
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, Discard);
        curl_easy_setopt(m_curl, CURLOPT_CAINFO, WEBSERVICE_BENCH_CA_FILE);
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        m_headers = curl_slist_append(nullptr, "Content-Type:application/json");
    }
    ~Client() {
        curl_slist_free_all(m_headers);
        curl_easy_cleanup(m_curl);
    }
    // Milliseconds of one POST, or of one GET when the body is empty.
    double Time(const std::string& url, const std::string& body) {
        curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
        if (!body.empty()) {
            curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headers);
            curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, body.c_str());
        }
        auto begin = Clock::now();
        if (curl_easy_perform(m_curl) != CURLE_OK) std::abort();
        return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    }

private:
    CURL* m_curl;
    curl_slist* m_headers = nullptr;
};

// The floor of a loopback HTTP exchange: a responder that answers every request with one write.
class BareResponder {
public:
    explicit BareResponder(std::string body) {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(m_listener, 4) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        m_reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\n\r\n" + body;
        m_thread = std::thread([this] { Serve(); });
    }
    ~BareResponder() {
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/dev/queryConfigList"; }

private:
    void Serve() {
        int sock = accept(m_listener, nullptr, nullptr);
        if (sock < 0) return;
        std::string pending;
        char buffer[8192];
        for (ssize_t got; (got = recv(sock, buffer, sizeof buffer, 0)) > 0;) {
            pending.append(buffer, static_cast<size_t>(got));
            size_t head = pending.find("\r\n\r\n");
            if (head == std::string::npos) continue;
            size_t length_at = pending.find("Content-Length: ");
            size_t length = length_at < head ? std::stoul(pending.substr(length_at + 16)) : 0;
            if (pending.size() < head + 4 + length) continue;
            pending.erase(0, head + 4 + length);
            if (send(sock, m_reply.data(), m_reply.size(), MSG_NOSIGNAL) < 0) break;
        }
        close(sock);
    }

    int m_listener = -1;
    int m_port = 0;
    std::string m_reply;
    std::thread m_thread;
};

std::unique_ptr<webservice::Server> StartService(const ScratchDir& dir, const std::filesystem::path& data) {
    webservice::Options options = webservice::DefaultOptions();
    options.service_port = options.file_port = options.web_port = 0;
    options.database = dir.path() / "service.sqlite3";
    if (!data.empty()) options.data_dir = data;
    auto server = std::make_unique<webservice::Server>(options);
    if (!server->Start()) std::abort();
    return server;
}

void ReportAgainstBaseline(benchmark::State& state, const std::vector<double>& samples, double baseline) {
    double median = Median(samples);
    state.counters["median_ms"] = median;
    state.counters["baseline_ms"] = baseline;
    state.counters["ratio"] = baseline > 0 ? median / baseline : 0;
}

void BM_ListRequestOnAKeptAliveConnection(benchmark::State& state) {
    ScratchDir dir;
    auto server = StartService(dir, {});
    nlohmann::json config = {{"configJson", "[1,2,3]"}, {"configName", "c"},     {"configType", 1},
                             {"devUuid", "D"},          {"firmwareVersion", ""}, {"kvzrVersion", ""},
                             {"phoneUuid", "P"}};
    Client client;
    for (int i = 0; i < 10; ++i)
        client.Time(server->service_url() + "addConfig", config.dump());
    const std::string list = nlohmann::json{{"configType", 1}, {"devUuid", "D"},   {"firmwareVersion", ""},
                                            {"pageNum", 1},    {"phoneUuid", "P"}, {"userId", -1}}
                                 .dump();

    BareResponder bare(std::string(1200, ' '));
    Client bare_client;
    std::vector<double> floor;
    for (int i = 0; i < 50; ++i)
        floor.push_back(bare_client.Time(bare.url(), list));

    std::vector<double> samples;
    for (auto _ : state) {
        double ms = client.Time(server->service_url() + "queryConfigList", list);
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    ReportAgainstBaseline(state, samples, Median(floor));
}
BENCHMARK(BM_ListRequestOnAKeptAliveConnection)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

struct Watch {
    Clock::time_point begin;
    double ms = -1;
};

size_t FirstByte(char*, size_t, size_t, void* data) {
    auto* watch = static_cast<Watch*>(data);
    watch->ms = std::chrono::duration<double, std::milli>(Clock::now() - watch->begin).count();
    return 0; // the first byte is all that is measured
}

// Milliseconds from the start of a GET on a new connection to its first byte of body.
double TimeToFirstByte(const std::string& url) {
    Watch watch{Clock::now()};
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, WEBSERVICE_BENCH_CA_FILE);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &watch);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, FirstByte);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (watch.ms < 0) std::abort();
    return watch.ms;
}

void BM_FirstByteOfA200MBFile(benchmark::State& state) {
    ScratchDir dir;
    std::filesystem::path data = dir.path() / "data";
    std::filesystem::copy(webservice::DefaultOptions().data_dir, data,
                          std::filesystem::copy_options::recursive);
    {
        std::ofstream big(data / "files/big.bin", std::ios::binary);
        std::string chunk(1 << 20, '\0');
        for (size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = static_cast<char>(i * 131);
        for (int i = 0; i < 200; ++i)
            big.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
    std::ofstream(data / "files/small.bin", std::ios::binary) << "small";
    auto server = StartService(dir, data);

    std::vector<double> floor;
    for (int i = 0; i < 10; ++i)
        floor.push_back(TimeToFirstByte(server->file_host_url() + "/small.bin"));
    std::vector<double> samples;
    for (auto _ : state) {
        double ms = TimeToFirstByte(server->file_host_url() + "/big.bin");
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    ReportAgainstBaseline(state, samples, Median(floor));
}
BENCHMARK(BM_FirstByteOfA200MBFile)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
