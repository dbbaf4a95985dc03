#pragma once
// The test binary's program folder: a private folder, set up before the first test asks for a module
// path. The program is named "Korvane" in it, and $TMPDIR points at its "tmp" folder.
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

namespace common_test {

const std::filesystem::path& ProgramFolder();
const std::filesystem::path& TempFolder();

// Log files of this process written by the thread, oldest hour first.
std::vector<std::filesystem::path> ThreadLogFiles(DWORD tid);
// Their bytes, joined.
std::string ReadThreadLog(DWORD tid);
// The lines (split at CRLF) with their time stamps checked and removed.
std::vector<std::string> ThreadLogLines(DWORD tid);
// How often the log files of every thread hold the text.
size_t CountInLogs(const std::string& text);

// Runs body on a new thread (so on a thread that never logged) and returns that thread's id.
template <typename F> DWORD RunOnFreshThread(F body) {
    DWORD tid = 0;
    std::thread worker([&] {
        tid = GetCurrentThreadId();
        body();
    });
    worker.join();
    return tid;
}

} // namespace common_test
