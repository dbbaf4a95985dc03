#pragma once
// Child processes for the end-to-end tests: started with extra environment in a process group of their
// own, their standard output and error into one file, and waited for with a time limit.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

class Process {
public:
    // `env` adds to (or, with an empty value, removes from) this process's environment.
    Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::filesystem::path& output);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return m_pid > 0; }
    // Also the id of its process group, which it leads.
    pid_t Pid() const { return m_pid; }
    void Signal(int signal) const;
    // Signals the whole process group, as a terminal's Ctrl-C does.
    void SignalGroup(int signal) const;
    // The exit status (128 + signal when killed), or -1 when it did not end in time (it is then killed).
    int Wait(std::chrono::milliseconds limit = std::chrono::minutes(2));

private:
    pid_t m_pid = -1;
    bool m_done = false;
};

// Runs to the end; the exit status as Process::Wait gives it.
int Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
        const std::filesystem::path& output);

// Waits for a file to appear, at most `limit`.
bool WaitForFile(const std::filesystem::path& file, std::chrono::milliseconds limit = std::chrono::minutes(1));

// Waits for a file to hold the text, at most `limit`.
bool WaitForText(const std::filesystem::path& file, const std::string& text,
                 std::chrono::milliseconds limit = std::chrono::minutes(1));

// Whether something accepts connections on 127.0.0.1:port.
bool Answers(int port);

// Ports free on 127.0.0.1 at the time of the call, all different.
std::vector<int> FreePorts(size_t count);

std::string ReadFile(const std::filesystem::path& file);

} // namespace e2e
