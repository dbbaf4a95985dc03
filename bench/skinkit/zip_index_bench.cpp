// Opening the modern skin archive and indexing its names (the kit's archive reads the central
// directory in one read), beside minizip opening it and stepping through the directory, asking each
// entry's name and position, as an index made entry by entry does. Per entry, as counter "entries".
#include <benchmark/benchmark.h>
#include <unzip.h>

#include <string>

#include "zip_archive.h"

namespace {

const std::string kArchive = std::string(PROGRAM_DIR) + "/skin_Modern.dll";

void KitIndex(benchmark::State& state) {
    size_t entries = 0;
    for (auto _ : state) {
        auto archive = skinkit::ZipArchive::Open(kArchive);
        if (!archive) return state.SkipWithError("the archive does not open");
        entries = archive->EntryCount();
    }
    state.counters["entries"] = double(entries);
}

void MinizipWalk(benchmark::State& state) {
    size_t entries = 0;
    for (auto _ : state) {
        unzFile zip = unzOpen64(kArchive.c_str());
        if (!zip) return state.SkipWithError("the archive does not open");
        entries = 0;
        for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
            unz_file_info64 info{};
            char name[1024];
            unz64_file_pos pos{};
            if (unzGetCurrentFileInfo64(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK ||
                unzGetFilePos64(zip, &pos) != UNZ_OK)
                break;
            benchmark::DoNotOptimize(pos);
            ++entries;
        }
        unzClose(zip);
    }
    state.counters["entries"] = double(entries);
}

const bool g_registered = [] {
    benchmark::RegisterBenchmark("skinkit/zip_index_modern", KitIndex)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("skinkit/zip_index_modern/baseline-minizip_walk", MinizipWalk)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
