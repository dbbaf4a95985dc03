// One log line, narrow and wide, beside a bare append of a line of the same length to a file kept open
// in the same folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "BenchSupport.h"
#include "Log.h"

namespace {

const char kText[] = "call libusb_interrupt_transfer After, iReturn(0), retSize(64), m_nEndpointIn(129)";
const wchar_t kWideText[] =
    L"call libusb_interrupt_transfer After, iReturn(0), retSize(64), m_nEndpointIn(129)";

void LogLineNarrow(benchmark::State& state) {
    for (auto _ : state)
        LogPrintfA(kText);
}

void LogLineWide(benchmark::State& state) {
    for (auto _ : state)
        LogPrintfW(kWideText);
}

// What a line costs at least: one write of it to a file kept open for appending.
void BareAppend(benchmark::State& state) {
    const std::string path = GetModuleDirA() + "Log/baseline.data";
    const std::string line = "2026-01-01 00:00:00:000 - " + std::string(kText) + "\r\n";
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    for (auto _ : state)
        benchmark::DoNotOptimize(write(fd, line.data(), line.size()));
    close(fd);
}

// File system times drift on a shared machine: several short runs each, and their medians compared.
void Configure(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.2);
}

const bool g_registered = [] {
    Configure(benchmark::RegisterBenchmark("log/narrow_line", LogLineNarrow));
    Configure(benchmark::RegisterBenchmark("log/narrow_line/baseline", BareAppend));
    Configure(benchmark::RegisterBenchmark("log/wide_line", LogLineWide));
    Configure(benchmark::RegisterBenchmark("log/wide_line/baseline", BareAppend));
    return true;
}();

} // namespace
