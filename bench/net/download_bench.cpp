// A firmware download from the stand-in's https file host through the network library (transfer, the
// file written to the temporary folder and its MD5 checked against the host's), beside `curl` fetching
// the same URL into a file, with the same CA and verification on.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "Wevrin.h"
#include "webservice/server.h"

namespace {

constexpr size_t kFileBytes = size_t(64) << 20;
constexpr const char* kPath = "/Firmware/BenchPad/BenchPad_V1.0.0.bin";

webservice::Server* g_server = nullptr;
std::filesystem::path g_scratch;

std::string Url() { return g_server->file_host_url() + kPath; }

void DownloadThroughTheLibrary(benchmark::State& state) {
    CWevrin net(nullptr);
    for (auto _ : state) {
        wchar_t local[MAX_PATH + 1] = {};
        if (!net.HttpDownload(nullptr, Url(), "BenchPad_V1.0.0", 1, local, MAX_PATH))
            return state.SkipWithError("the download failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}

void DownloadWithCurl(benchmark::State& state) {
    const std::string out = (g_scratch / "curl.bin").string();
    for (auto _ : state)
        if (!bench_support::RunQuietly({"curl", "--silent", "--show-error", "--fail", "--cacert",
                                        DOWNLOAD_BENCH_CA_FILE, "--output", out, Url()}))
            return state.SkipWithError("curl failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}

const bool g_registered = [] {
    benchmark::RegisterBenchmark("net/firmware_download_64MiB", DownloadThroughTheLibrary)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(8);
    benchmark::RegisterBenchmark("net/firmware_download_64MiB/baseline-curl", DownloadWithCurl)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(8);
    return true;
}();

// The build's data folder with one large firmware file of random (incompressible) bytes added.
std::filesystem::path MakeDataFolder(const std::filesystem::path& under) {
    const std::filesystem::path data = under / "data";
    std::filesystem::copy(webservice::DefaultOptions().data_dir, data, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = data / ("files" + std::string(kPath));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    std::mt19937_64 random(64);
    std::vector<uint64_t> chunk(1 << 16);
    for (size_t written = 0; written < kFileBytes; written += chunk.size() * sizeof(uint64_t)) {
        for (auto& word : chunk)
            word = random();
        out.write(reinterpret_cast<const char*>(chunk.data()), std::streamsize(chunk.size() * sizeof(uint64_t)));
    }
    return data;
}

} // namespace

int main(int argc, char** argv) {
    bench_support::ScratchFolder folder;
    bench_support::UseProgramFolderIn(folder.path());
    // Downloads land in the temporary folder: keep them in the scratch folder.
    std::filesystem::create_directories(folder.path() / "tmp");
    setenv("TMPDIR", (folder.path() / "tmp").c_str(), 1);
    g_scratch = folder.path();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    webservice::Options options = webservice::DefaultOptions();
    options.service_port = options.file_port = options.web_port = 0;
    options.database = folder.path() / "service.sqlite3";
    options.data_dir = MakeDataFolder(folder.path());
    webservice::Server server(options);
    std::string error;
    if (!server.Start(&error)) {
        fprintf(stderr, "the stand-in web service did not start: %s\n", error.c_str());
        return 1;
    }
    g_server = &server;
    benchmark::RunSpecifiedBenchmarks();
    g_server = nullptr;
    server.Stop();
    benchmark::Shutdown();
    return 0;
}
