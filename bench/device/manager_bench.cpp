// How long the window's thread is held by the device manager: creating and destroying it with no
// controller, one that answers and one that never answers the mode query, and destroying it (the
// close of the program) while each upgrade step runs. Each figure is the time of the one call on the
// window's thread; what the manager's own threads do afterwards is not counted.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <windows.h>

#include "TarnoxLibrary.h"
#include "WindowMessages.h"
#include "simcontroller/ModeSwitch.h"
#include "simcontroller/SimController.h"
#include "simcontroller/Testbed.h"
#include "test_window.h"
#include "vendorupgrade/UfwImage.h"
#include "win32/test.h"

namespace {

using simcontroller::Bytes;
using simcontroller::ModelByUsbId;
using simcontroller::ModeSwitch;
using simcontroller::Reaction;
using simcontroller::SimController;
using simcontroller::Testbed;
using Clock = std::chrono::steady_clock;

constexpr uint8_t kModeCommand = 0xE2;
constexpr int kPatienceMs = 60000;

// The program folder, with the libraries the manager loads from it, in a folder of its own.
class ProgramFolder {
public:
    ProgramFolder() {
        char pattern[] = "/tmp/korvane-bench-XXXXXX";
        m_root = mkdtemp(pattern);
        std::filesystem::create_directories(m_root / "bin" / "tmp");
        setenv("TMPDIR", (m_root / "bin" / "tmp").c_str(), 1);
        platform::test::SetProcessImagePath((m_root / "bin" / "Korvane").wstring());
        for (const char* library : {FENDURO_LIBRARY, BTUPGRADE_HX_LIBRARY, BTUPGRADE_LIBRARY}) {
            const std::filesystem::path source(library);
            std::filesystem::create_symlink(source, m_root / "bin" / source.filename());
        }
    }
    ~ProgramFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    std::filesystem::path File(const std::string& name, const Bytes& bytes) const {
        const std::filesystem::path path = m_root / "bin" / "tmp" / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

private:
    std::filesystem::path m_root;
};

ProgramFolder* g_folder = nullptr;

Bytes Pattern(size_t size, uint32_t seed) {
    Bytes bytes(size);
    for (uint8_t& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = uint8_t(seed >> 16);
    }
    return bytes;
}

// The test window of this thread: counts announcements and upgrade progress.
struct Window {
    int plugs = 0;
    int progress = 0;
    testwin::Window window{[this](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_PLUGDEVICE) ++plugs;
        if (message == WM_UPGRADE_PROGRESS) ++progress;
        return std::nullopt;
    }};
};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

enum class Controller { None, Answering, Silent };

std::unique_ptr<SimController> Plug(Testbed& testbed, Controller kind) {
    if (kind == Controller::None) return nullptr;
    auto sim = std::make_unique<SimController>(testbed, ModelByUsbId(0x413D, 0x2114).value());
    if (kind == Controller::Silent) sim->Script(kModeCommand, Reaction::Silence(), SimController::kAlways);
    return sim;
}

// One manager made and destroyed per iteration, one of the two calls timed. Before the destruction the
// answering controller is announced, the silent one is in its mode query, and with none the search
// had time to end.
void CreateAndDestroy(benchmark::State& state, bool timeCreation) {
    const auto kind = Controller(state.range(0));
    device_test::TarnoxLibrary library;
    Testbed testbed;
    std::unique_ptr<SimController> sim = Plug(testbed, kind);
    for (auto _ : state) {
        Window window;
        if (sim) sim->ClearRecords();
        auto start = Clock::now();
        IDevice* manager = library.Create(window.window.hwnd());
        if (timeCreation) state.SetIterationTime(Seconds(Clock::now() - start));
        if (kind == Controller::Answering) testwin::PumpUntil([&] { return window.plugs > 0; }, kPatienceMs);
        if (kind == Controller::Silent) sim->WaitForCommands(1, std::chrono::milliseconds(kPatienceMs));
        if (kind == Controller::None) testwin::PumpUntil([] { return false; }, 200);
        start = Clock::now();
        library.Destroy(manager);
        if (!timeCreation) state.SetIterationTime(Seconds(Clock::now() - start));
        testwin::Drain();
    }
}

void BM_CreateManager(benchmark::State& state) {
    CreateAndDestroy(state, true);
}
void BM_DestroyManager(benchmark::State& state) {
    CreateAndDestroy(state, false);
}

// The close of the program while a step of an upgrade reports its progress: the destruction, from the
// request to its return. A destruction that does not return within a minute ends the process.
void BM_DestroyDuringUpgradeStep(benchmark::State& state) {
    const auto type = int32_t(state.range(0));
    device_test::TarnoxLibrary library;
    Testbed testbed;
    for (auto _ : state) {
        ModeSwitch::Options options;
        options.disk.productCode = "WQZ8";
        Bytes file;
        if (type == UPGRADE_FILE_BIN) file = Pattern(400 * 60, 1);
        if (type == UPGRADE_FILE_FOT) {
            file = Pattern(256 * 1024, 2);
            options.returnAfterFotBytes = file.size();
        }
        if (type == UPGRADE_FILE_UFW) {
            vendorupgrade::UfwImage image;
            image.productCode = "WQZ8";
            image.pid = "4C4A2342";
            image.accepted = {"WQZ8"};
            image.payload = Pattern(256 * 1024, 3);
            vendorupgrade::BuildUfwImage(image, file);
            options.returnAfterUfwImages = 1;
        }
        SimController sim(testbed, ModelByUsbId(0x413D, 0x2114).value());
        ModeSwitch modeSwitch(testbed, sim, options);
        Window window;
        IDevice* manager = library.Create(window.window.hwnd());
        testwin::PumpUntil([&] { return manager->GetDevType() == 0; }, kPatienceMs);
        UpgradeFileInfo entry{};
        entry.file_type = type;
        entry.ufw_type = 1;
        const std::wstring path = g_folder->File("step.bin", file).wstring();
        path.copy(entry.strFilePath, MAX_PATH - 1);
        manager->FirmwareUpgrade(&entry, 1);
        if (!testwin::PumpUntil([&] { return window.progress > 0; }, kPatienceMs)) {
            state.SkipWithError("the step never reported progress");
            library.Destroy(manager);
            break;
        }
        std::thread watchdog;
        HANDLE returned = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        watchdog = std::thread([returned] {
            if (WaitForSingleObject(returned, kPatienceMs) != WAIT_OBJECT_0) {
                std::fprintf(stderr, "the destruction did not return within %d ms: deadlock\n", kPatienceMs);
                std::fflush(stderr);
                _exit(3);
            }
        });
        const auto start = Clock::now();
        library.Destroy(manager);
        state.SetIterationTime(Seconds(Clock::now() - start));
        SetEvent(returned);
        watchdog.join();
        CloseHandle(returned);
        testwin::Drain();
    }
}

} // namespace

BENCHMARK(BM_CreateManager)
    ->ArgName("none0_answering1_silent2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyManager)
    ->ArgName("none0_answering1_silent2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyDuringUpgradeStep)
    ->ArgName("bin0_fot1_ufw2")
    ->Arg(UPGRADE_FILE_BIN)
    ->Arg(UPGRADE_FILE_FOT)
    ->Arg(UPGRADE_FILE_UFW)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The simulated devices need umockdev's preload, given to the process before it starts.
    if (!Testbed::PreloadActive() && !std::getenv("KORVANE_BENCH_PRELOADED")) {
        setenv("LD_PRELOAD", "libumockdev-preload.so.0", 1);
        setenv("KORVANE_BENCH_PRELOADED", "1", 1);
        execv("/proc/self/exe", argv);
        std::perror("execv");
        return 1;
    }
    ProgramFolder folder;
    g_folder = &folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
