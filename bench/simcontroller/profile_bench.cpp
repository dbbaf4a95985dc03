// A profile applied to the simulated controller and read back through the real transport and libusb,
// with 64-byte reports, for each image size the controllers store (240, 280 and 484 bytes), beside the
// full-speed USB floor: one 64-byte frame per millisecond for every report that crossed the bus in
// either direction. Each size is shown per round (write and read-back) and per frame. Only the controller
// being measured is on the bus: every monitor shares libusb's default context, so an idle controller
// beside it would add its frame waits to each event pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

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

// A controller on the bus and the transport open on it, for the whole run.
struct Rig {
    Rig(Testbed& testbed, uint16_t vendorId, uint16_t productId)
        : sim(testbed, simcontroller::ModelByUsbId(vendorId, productId).value()), helper(&monitor) {
        opened = monitor.OpenDevice(sim.Model().vendorId, sim.Model().productId);
        if (opened) monitor.StartMonitoring();
    }
    ~Rig() {
        sim.Unplug(); // ends the receive thread's read at once
    }
    SimController sim;
    CUsbMonitor monitor;
    CUsbCmdHelper helper;
    bool opened = false;
};

// One write of a profile image and its read-back; the reports that crossed the bus, or none on failure.
template <class Write, class Read> std::optional<size_t> WriteAndReadBack(Rig& rig, uint8_t seed) {
    rig.sim.ClearRecords();
    Write write;
    auto image = write.GetImage();
    for (size_t i = 4; i < image.size(); ++i)
        image[i] = uint8_t(i * 7 + seed);
    image[2] = uint8_t(image.size() >> 8), image[3] = uint8_t(image.size());
    const uint16_t crc = Utils::crc16_1021(image.data() + 2, image.size() - 2);
    image[0] = uint8_t(crc >> 8), image[1] = uint8_t(crc);
    if (!ExchangeParser(rig.helper, write) || write.GetResult() != 0) return std::nullopt;
    Read read;
    if (!ExchangeParser(rig.helper, read)) return std::nullopt;
    if (!std::equal(image.begin() + 2, image.end(), read.GetImage().begin() + 2)) return std::nullopt;
    return rig.sim.Traffic().size();
}

using RoundTrip = std::optional<size_t> (*)(Rig&, uint8_t);

struct Size {
    const char* name;
    uint16_t vendorId, productId;  // a model that stores images of this size
    RoundTrip roundTrip;
};

Testbed* g_testbed = nullptr;
std::unique_ptr<Rig> g_rig;
const Size* g_rigSize = nullptr;

// The size's controller, alone on the bus: the previous size's is unplugged first.
Rig* RigFor(const Size* size) {
    if (g_rigSize != size) {
        g_rig.reset();
        g_rigSize = size;
        if (g_testbed) g_rig = std::make_unique<Rig>(*g_testbed, size->vendorId, size->productId);
    }
    return g_rig && g_rig->opened ? g_rig.get() : nullptr;
}

Size g_sizes[] = {
    {"240", 0x054C, 0x05C4, WriteAndReadBack<CParserSetBaseProfile_240_v35, CParserGetBaseProfile_240_v35>},
    {"280", 0x057E, 0x2009, WriteAndReadBack<CParserSetBaseProfile_280_v36, CParserGetBaseProfile_280_v36>},
    {"484", 0x413D, 0x2114, WriteAndReadBack<CParserSetBaseProfile_484_v37, CParserGetBaseProfile_484_v37>},
};

// perFrame: each round's time is divided by the reports that crossed the bus in it.
void ProfileRoundTrip(benchmark::State& state, Size* size, bool perFrame) {
    Rig* rig = RigFor(size);
    if (!rig) return state.SkipWithError("the simulated controller did not open");
    uint8_t seed = 0;
    size_t reports = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto crossed = size->roundTrip(*rig, ++seed);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!crossed || *crossed == 0) return state.SkipWithError("the profile did not come back as written");
        reports = *crossed;
        state.SetIterationTime(perFrame ? took.count() / double(reports) : took.count());
    }
    state.counters["reports"] = double(reports);
}

// The floor for the same exchange: its reports counted once, one frame time each.
void UsbFloor(benchmark::State& state, Size* size, bool perFrame) {
    Rig* rig = RigFor(size);
    if (!rig) return state.SkipWithError("the simulated controller did not open");
    auto crossed = size->roundTrip(*rig, 0);
    if (!crossed) return state.SkipWithError("the profile did not come back as written");
    for (auto _ : state)
        state.SetIterationTime(perFrame ? kFrameSeconds : double(*crossed) * kFrameSeconds);
    state.counters["reports"] = double(*crossed);
}

const bool g_registered = [] {
    for (Size& size : g_sizes) {
        for (bool perFrame : {false, true}) {
            const std::string name = std::string("simcontroller/profile_apply_read_") + size.name + "B/" +
                                     (perFrame ? "per_frame" : "per_round");
            benchmark::RegisterBenchmark(name.c_str(), ProfileRoundTrip, &size, perFrame)
                ->UseManualTime()
                ->Unit(perFrame ? benchmark::kMicrosecond : benchmark::kMillisecond)
                ->MinTime(1);
            benchmark::RegisterBenchmark((name + "/baseline").c_str(), UsbFloor, &size, perFrame)
                ->UseManualTime()
                ->Unit(perFrame ? benchmark::kMicrosecond : benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
    return true;
}();

} // namespace

int main(int argc, char** argv) {
    bench_support::ScratchFolder folder;
    bench_support::UseProgramFolderIn(folder.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        Testbed testbed;
        // Known only once a test bed exists.
        if (!Testbed::PreloadActive()) {
            fprintf(stderr, "run with LD_PRELOAD=libumockdev-preload.so.0\n");
            return 1;
        }
        g_testbed = &testbed;
        benchmark::RunSpecifiedBenchmarks();
        g_rig.reset();
        g_testbed = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
