// A profile written to the simulated controller and read back through the real transport and libusb,
// with 64-byte reports, beside the full-speed USB floor: one 64-byte frame per millisecond for every
// report that crossed the bus in either direction.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "BenchSupport.h"
#include "protocol/ProfileParsers.h"
#include "protocol/Utils.h"
#include "simcontroller/SimController.h"
#include "transport/ParserExchange.h"
#include "transport/UsbCmdHelper.h"
#include "transport/UsbMonitor.h"

namespace {

using simcontroller::SimController;
using simcontroller::Testbed;

constexpr double kFrameSeconds = 0.001;

// The controller on the bus and the transport open on it, for the whole run.
struct Rig {
    Rig() : sim(testbed, simcontroller::ModelByUsbId(0x413D, 0x2114).value()), helper(&monitor) {
        opened = monitor.OpenDevice(sim.Model().vendorId, sim.Model().productId);
        if (opened) monitor.StartMonitoring();
    }
    ~Rig() {
        sim.Unplug(); // ends the receive thread's read at once
    }
    Testbed testbed;
    SimController sim;
    CUsbMonitor monitor;
    CUsbCmdHelper helper;
    bool opened = false;
};
Rig* g_rig = nullptr;

// One write of a profile image and its read-back; the reports that crossed the bus, or none on failure.
std::optional<size_t> WriteAndReadBack(Rig& rig, uint8_t seed) {
    rig.sim.ClearRecords();
    CParserSetBaseProfile_484_v37 write;
    auto image = write.GetImage();
    for (size_t i = 4; i < image.size(); ++i)
        image[i] = uint8_t(i * 7 + seed);
    image[2] = 0x01, image[3] = 0xE4;
    const uint16_t crc = Utils::crc16_1021(image.data() + 2, image.size() - 2);
    image[0] = uint8_t(crc >> 8), image[1] = uint8_t(crc);
    if (!ExchangeParser(rig.helper, write) || write.GetResult() != 0) return std::nullopt;
    CParserGetBaseProfile_484_v37 read;
    if (!ExchangeParser(rig.helper, read)) return std::nullopt;
    if (!std::equal(image.begin() + 2, image.end(), read.GetImage().begin() + 2)) return std::nullopt;
    return rig.sim.Traffic().size();
}

void ProfileRoundTrip(benchmark::State& state) {
    if (!g_rig || !g_rig->opened) return state.SkipWithError("the simulated controller did not open");
    uint8_t seed = 0;
    size_t reports = 0;
    for (auto _ : state) {
        auto crossed = WriteAndReadBack(*g_rig, ++seed);
        if (!crossed) return state.SkipWithError("the profile did not come back as written");
        reports = *crossed;
    }
    state.counters["reports"] = double(reports);
}

// The floor for the same exchange: its reports counted once, one frame time each.
void UsbFloor(benchmark::State& state) {
    if (!g_rig || !g_rig->opened) return state.SkipWithError("the simulated controller did not open");
    auto crossed = WriteAndReadBack(*g_rig, 0);
    if (!crossed) return state.SkipWithError("the profile did not come back as written");
    for (auto _ : state)
        state.SetIterationTime(double(*crossed) * kFrameSeconds);
    state.counters["reports"] = double(*crossed);
}

const bool g_registered = [] {
    benchmark::RegisterBenchmark("simcontroller/profile_write_read_64B", ProfileRoundTrip)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2);
    benchmark::RegisterBenchmark("simcontroller/profile_write_read_64B/baseline", UsbFloor)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    return true;
}();

} // namespace

int main(int argc, char** argv) {
    bench_support::ScratchFolder folder;
    bench_support::UseProgramFolderIn(folder.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        Rig rig;
        // Known only once a test bed exists.
        if (!Testbed::PreloadActive()) {
            fprintf(stderr, "run with LD_PRELOAD=libumockdev-preload.so.0\n");
            return 1;
        }
        g_rig = &rig;
        benchmark::RunSpecifiedBenchmarks();
        g_rig = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
