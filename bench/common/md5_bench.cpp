// The digest of a large download: GetFileMD5 beside md5sum and `openssl md5` on the same file, each
// run as a child process, so the ratio holds however loaded the machine is.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "BenchSupport.h"
#include "Md5.h"

namespace {

constexpr size_t kFileBytes = size_t(256) << 20;

// One file for every benchmark of the binary, written once (random bytes, so nothing is compressible).
const std::filesystem::path& BigFile() {
    static bench_support::ScratchFolder folder;
    static const std::filesystem::path path = [] {
        std::filesystem::path p = folder.path() / "download.bin";
        std::ofstream out(p, std::ios::binary);
        std::mt19937_64 random(256);
        std::vector<uint64_t> chunk(1 << 16);
        for (size_t written = 0; written < kFileBytes; written += chunk.size() * sizeof(uint64_t)) {
            for (auto& word : chunk)
                word = random();
            out.write(reinterpret_cast<const char*>(chunk.data()),
                      std::streamsize(chunk.size() * sizeof(uint64_t)));
        }
        if (!out) throw std::runtime_error("cannot write the benchmark file");
        return p;
    }();
    return path;
}

void Md5File(benchmark::State& state) {
    const std::wstring path = BigFile().wstring();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetFileMD5(path));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}

void Md5FileByProgram(benchmark::State& state, std::vector<std::string> command) {
    command.push_back(BigFile().string());
    for (auto _ : state)
        if (!bench_support::RunQuietly(command)) state.SkipWithError("the baseline program failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}

void Configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

const bool g_registered = [] {
    Configure(benchmark::RegisterBenchmark("md5/file_256MiB", Md5File));
    Configure(benchmark::RegisterBenchmark("md5/file_256MiB/baseline-md5sum", Md5FileByProgram,
                                           std::vector<std::string>{"md5sum"}));
    Configure(benchmark::RegisterBenchmark("md5/file_256MiB/baseline-openssl", Md5FileByProgram,
                                           std::vector<std::string>{"openssl", "md5"}));
    return true;
}();

} // namespace
