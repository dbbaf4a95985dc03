// The common library's benchmarks run with a program folder of their own, so their log files go to a
// temporary folder that is removed afterwards.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Log.h"

int main(int argc, char** argv) {
    bench_support::ScratchFolder folder;
    bench_support::UseProgramFolderIn(folder.path());
    LogPrintfA("benchmarks start"); // the log folder exists before the first measured line
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
