#pragma once
// Helpers the benchmark binaries share: a private program folder (so log files land in a temporary
// folder of their own) and running a command as a child process for a baseline.
#include <filesystem>
#include <string>
#include <vector>

namespace bench_support {

// A fresh temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Makes `folder`/bin the program folder (the module path names "<folder>/bin/Korvane"); call before
// anything asks for the module path.
void UseProgramFolderIn(const std::filesystem::path& folder);

// benchmark::Initialize with, unless the command line names its own repetitions, each benchmark run
// `repetitions` times in random interleaving with the others and only the aggregates reported (the
// table takes the median): on a busy machine a figure and its baseline then see the same load.
// argc and argv are those main() got; they keep pointing at storage that outlives the call.
void InitializeInterleaved(int* argc, char*** argv, int repetitions);

// Runs the program (found on PATH) with the arguments, its output thrown away; false when it cannot
// be started or does not exit with 0.
bool RunQuietly(const std::vector<std::string>& argv);

} // namespace bench_support
