// Start to the first painted main window: the real program, from a private copy of the program folder,
// under a private X server, until two points inside its window show the window's paint, beside a bare
// SDL + cairo + pango program that opens a window of the same size and paints one frame with a text and
// a picture. The memory of each at that moment is reported as counters: rss_MiB (resident), pss_MiB
// (proportional: shared pages divided among their users) and private_MiB (pages no other process maps).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "x_server.h"

extern char** environ;

namespace {

constexpr int kScreenWidth = 1600, kScreenHeight = 900;
// Where the centred 1280×720 window's caption and page are.
constexpr int kLeft = (kScreenWidth - 1280) / 2, kTop = (kScreenHeight - 720) / 2;
const int kProbes[2][2] = {{kLeft + 640, kTop + 20}, {kLeft + 700, kTop + 150}};

skintest::PrivateXServer* g_server = nullptr;
std::filesystem::path g_folder; // the private program folder

// A copy of the program folder: settings files copied (the program may write them), the rest linked.
void CopyProgramFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        if (entry.path().filename() == "Log") continue;
        if (entry.is_directory() || entry.path().extension() == ".ini")
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        else if (std::error_code linkError; fs::create_hard_link(entry.path(), target, linkError), linkError)
            fs::copy_file(entry.path(), target); // another file system: a copy keeps the same behaviour
    }
}

struct Memory {
    double rss = 0, pss = 0, priv = 0; // MiB
};

Memory MemoryOf(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    Memory memory;
    std::string key;
    double kib = 0;
    while (rollup >> key) {
        if (!(rollup >> kib)) {
            rollup.clear();
            rollup.ignore(1 << 20, '\n');
            continue;
        }
        if (key == "Rss:") memory.rss = kib / 1024.0;
        else if (key == "Pss:") memory.pss = kib / 1024.0;
        else if (key == "Private_Clean:" || key == "Private_Dirty:") memory.priv += kib / 1024.0;
        rollup.ignore(1 << 20, '\n');
    }
    return memory;
}

bool Painted(const unsigned (&before)[2]) {
    for (int i = 0; i < 2; ++i)
        if (g_server->ScreenPixel(kProbes[i][0], kProbes[i][1]) == before[i]) return false;
    return true;
}

void StartToFirstPaint(benchmark::State& state, std::vector<std::string> command, int uiType) {
    // Every run of a binary must carry the same counters, failed ones too.
    state.counters["rss_MiB"] = state.counters["pss_MiB"] = state.counters["private_MiB"] = 0;
    if (!g_server) return state.SkipWithError("no X server");
    if (uiType >= 0) {
        std::ofstream ini(g_folder / "UIType.ini", std::ios::trunc);
        ini << "[General]\r\nUIType=" << uiType << "\r\n";
    }
    Memory memory;
    for (auto _ : state) {
        unsigned before[2];
        for (int i = 0; i < 2; ++i)
            before[i] = g_server->ScreenPixel(kProbes[i][0], kProbes[i][1]);
        std::vector<char*> argv;
        for (std::string& arg : command)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return state.SkipWithError("the program did not start");
        bool painted = false;
        const auto limit = start + std::chrono::minutes(1);
        while (!(painted = Painted(before)) && std::chrono::steady_clock::now() < limit) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) break;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        memory = MemoryOf(pid);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!painted) return state.SkipWithError("no painted window appeared");
        state.SetIterationTime(took.count());
        // The next start begins on the bare screen.
        state.PauseTiming();
        for (int i = 0; i < 2000 && Painted(before); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        state.ResumeTiming();
    }
    state.counters["rss_MiB"] = memory.rss;
    state.counters["pss_MiB"] = memory.pss;
    state.counters["private_MiB"] = memory.priv;
}

void Register(const char* name, const std::vector<std::string>& command, int uiType) {
    benchmark::RegisterBenchmark(name, StartToFirstPaint, command, uiType)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
}

} // namespace

int main(int argc, char** argv) {
    bench_support::ScratchFolder folder;
    bench_support::InitializeInterleaved(&argc, &argv, 3);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    skintest::PrivateXServer server;
    std::string error;
    if (!server.Start(kScreenWidth, kScreenHeight, &error)) {
        fprintf(stderr, "no private X server: %s\n", error.c_str());
        return 1;
    }
    g_server = &server;
    g_folder = folder.path() / "bin";
    // A runtime folder of its own keeps other instances of the program out of its single-instance check.
    std::filesystem::create_directories(folder.path() / "runtime");
    std::filesystem::permissions(folder.path() / "runtime", std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (folder.path() / "runtime").c_str(), 1);
    CopyProgramFolder(PROGRAM_DIR, g_folder);
    const std::string korvane = (g_folder / "Korvane").string();
    // The bare window's picture: a 48×48 PNG it reads and decodes, as the program reads its skin's.
    const std::string picture = (folder.path() / "picture.png").string();
    {
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 48, 48);
        cairo_t* cr = cairo_create(image);
        cairo_set_source_rgba(cr, 0.1, 0.4, 0.8, 0.8);
        cairo_arc(cr, 24, 24, 20, 0, 6.283);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(image, picture.c_str());
        cairo_surface_destroy(image);
    }
    Register("window/start_to_first_paint_modern", {korvane}, 1);
    Register("window/start_to_first_paint_classic", {korvane}, 0);
    Register("window/start_to_first_paint_modern/baseline", {BARE_WINDOW, picture}, -1);
    Register("window/start_to_first_paint_classic/baseline", {BARE_WINDOW, picture}, -1);
    benchmark::RunSpecifiedBenchmarks();
    g_server = nullptr;
    benchmark::Shutdown();
    return 0;
}
