#pragma once
// Process objects, the watcher that reaps them and the one way this layer starts programs.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "handles.h"
#include "win32/types.h"

// glibc 2.36 declares these without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}

namespace platform::win32::detail {

// A process behind a pidfd. State fields are guarded by WaitMutex().
class ProcessObject : public Waitable {
public:
    // `child`: started by this process, so the watcher reaps it and reads its status.
    ProcessObject(pid_t pid, int pidfd, bool child, std::string program);
    ~ProcessObject() override;
    ProcessObject(const ProcessObject&) = delete;
    ProcessObject& operator=(const ProcessObject&) = delete;

    int Fd() const override { return m_pidfd; }
    bool IsSignalled(DWORD) const override { return ended; }

    pid_t Pid() const { return m_pid; }
    bool IsChild() const { return m_child; }
    // File name of the program as it was started (no folder).
    const std::string& Program() const { return m_program; }

    bool ended = false;
    DWORD exitCode = 0;
    bool killed = false; // this layer sent SIGKILL
    DWORD killCode = 0;

private:
    pid_t m_pid;
    int m_pidfd;
    bool m_child;
    std::string m_program;
};

// Hands the process to the watcher thread, which marks it ended (and reaps it) when it exits.
void Watch(std::shared_ptr<ProcessObject> process);
// Processes started by this process that have not ended yet.
std::vector<std::shared_ptr<ProcessObject>> LiveChildren();
// Sends SIGKILL (or `signal`), recording `code` as the exit code to report. False with errno when the
// process could not be signalled; `alreadyEnded` tells the caller it had ended.
bool SignalProcess(ProcessObject& process, int signal, DWORD code, bool& alreadyEnded);
// Waits until the process has ended; false on time-out.
bool WaitForEnd(const ProcessObject& process, std::chrono::milliseconds timeout);

struct SpawnRequest {
    std::string program;           // path of the program file
    std::vector<std::string> argv; // argument 0 included
    std::vector<std::string> env;  // used when `useEnv`, else this process's environment
    bool useEnv = false;
    std::string dir;               // empty: the current folder
    int stdFds[3] = {-1, -1, -1};  // descriptors for 0, 1, 2; -1 keeps this process's own
    bool inheritHandles = false;   // keep descriptors without close-on-exec
    bool newSession = false;
    bool newProcessGroup = false;
};
// Starts the program and hands it to the watcher; null with the Win32 error in `error`.
std::shared_ptr<ProcessObject> Spawn(const SpawnRequest& request, DWORD& error);

// The program file for a name: as given (made absolute) when it holds '/', else the first executable
// regular file of that name in PATH. False when there is none.
bool ResolveProgram(const std::string& name, std::string& path);

// Windows command-line splitting; `firstIsProgram` applies the argument-0 rules to the first token.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line, bool firstIsProgram);

} // namespace platform::win32::detail
