// A firmware download from the stand-in's https file host through the network library (the file's
// information request, the transfer, the file written to the temporary folder and its MD5 checked
// against the host's) with a progress window on another thread, as the upgrade page has it, beside the
// same work by command-line tools: `curl --head`, `curl` fetching the URL into a file (same CA and
// verification on) and `md5sum` of the file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "Wevrin.h"
#include "WindowMessages.h"
#include "webservice/server.h"

namespace {

constexpr size_t kFileBytes = size_t(64) << 20;
constexpr const char* kPath = "/Firmware/BenchPad/BenchPad_V1.0.0.bin";

webservice::Server* g_server = nullptr;
std::filesystem::path g_scratch;

std::string Url() { return g_server->file_host_url() + kPath; }

constexpr UINT kDoneMessage = WM_APP + 1;

// The progress window of the benchmark's thread: it records the last percentage it was sent.
LRESULT CALLBACK ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_UPGRADE_PROGRESS) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void DownloadThroughTheLibrary(benchmark::State& state) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &ProgressProc;
    wc.lpszClassName = L"BENCH_PROGRESS";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, L"BENCH_PROGRESS", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!window) return state.SkipWithError("no progress window");
    CWevrin net(nullptr);
    for (auto _ : state) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        bool ok = false;
        // The download runs on a worker; this thread handles its progress as a page's would.
        std::thread worker([&] {
            wchar_t local[MAX_PATH + 1] = {};
            ok = net.HttpDownload(window, Url(), "BenchPad_V1.0.0", 1, local, MAX_PATH);
            PostMessageW(window, kDoneMessage, 0, 0);
        });
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != kDoneMessage)
            DispatchMessageW(&msg);
        worker.join();
        if (!ok) return state.SkipWithError("the download failed");
        if (GetWindowLongPtrW(window, GWLP_USERDATA) != 100) return state.SkipWithError("progress ended short");
    }
    DestroyWindow(window);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}

void DownloadWithCurlAndMd5sum(benchmark::State& state) {
    const std::string out = (g_scratch / "curl.bin").string();
    for (auto _ : state) {
        if (!bench_support::RunQuietly({"curl", "--silent", "--show-error", "--fail", "--cacert",
                                        DOWNLOAD_BENCH_CA_FILE, "--head", Url()}))
            return state.SkipWithError("curl --head failed");
        if (!bench_support::RunQuietly({"curl", "--silent", "--show-error", "--fail", "--cacert",
                                        DOWNLOAD_BENCH_CA_FILE, "--output", out, Url()}))
            return state.SkipWithError("curl failed");
        if (!bench_support::RunQuietly({"md5sum", out})) return state.SkipWithError("md5sum failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}

const bool g_registered = [] {
    benchmark::RegisterBenchmark("net/firmware_download_64MiB", DownloadThroughTheLibrary)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("net/firmware_download_64MiB/baseline-curl_md5sum", DownloadWithCurlAndMd5sum)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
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
    bench_support::InitializeInterleaved(&argc, &argv, 3);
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
