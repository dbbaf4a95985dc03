// The process watcher: one thread polls every watched pidfd, reaps children and signals their handles.
// Also adopts the pidfds a parent let this process inherit, so that their numbers work as handles.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "process_internal.h"

namespace platform::win32::detail {

ProcessObject::ProcessObject(pid_t pid, int pidfd, bool child, std::string program)
    : m_pid(pid), m_pidfd(pidfd), m_child(child), m_program(std::move(program)) {}

ProcessObject::~ProcessObject() { close(m_pidfd); }

namespace {

class Watcher {
public:
    Watcher() : m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    void Add(std::shared_ptr<ProcessObject> process) {
        {
            std::lock_guard g(m_lock);
            m_live.push_back(std::move(process));
            if (!m_started) {
                // Lives as long as the process: children may outlive every handle to them.
                std::thread([this] { Run(); }).detach();
                m_started = true;
            }
        }
        uint64_t one = 1;
        (void)!write(m_wake, &one, sizeof one);
    }

    std::vector<std::shared_ptr<ProcessObject>> Live() {
        std::lock_guard g(m_lock);
        return m_live;
    }

private:
    void Run() {
        std::vector<std::shared_ptr<ProcessObject>> watched;
        std::vector<pollfd> fds;
        for (;;) {
            watched = Live();
            fds.assign(1, pollfd{m_wake, POLLIN, 0});
            for (auto& p : watched) fds.push_back(pollfd{p->Fd(), POLLIN, 0});
            if (poll(fds.data(), fds.size(), -1) < 0) continue; // EINTR
            if (fds[0].revents) {
                uint64_t count;
                (void)!read(m_wake, &count, sizeof count);
            }
            m_codes.clear();
            for (size_t i = 0; i < watched.size(); ++i) {
                if (!fds[i + 1].revents) continue;
                Finish(*watched[i]);
                std::lock_guard g(m_lock);
                m_live.erase(std::remove(m_live.begin(), m_live.end(), watched[i]), m_live.end());
            }
        }
    }

    void Finish(ProcessObject& process) {
        siginfo_t info{};
        bool reaped = false;
        if (process.IsChild()) {
            while (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(process.Fd()), &info, WEXITED) != 0 &&
                   errno == EINTR) {
            }
            reaped = info.si_pid != 0;
        }
        {
            std::lock_guard g(WaitMutex());
            DWORD code = 0;
            if (reaped) {
                code = info.si_code == CLD_EXITED ? static_cast<DWORD>(info.si_status)
                                                  : 128u + static_cast<DWORD>(info.si_status);
                if (process.killed && info.si_code == CLD_KILLED && info.si_status == SIGKILL) code = process.killCode;
                m_codes[process.Pid()] = code;
            } else if (auto it = m_codes.find(process.Pid()); it != m_codes.end()) {
                // Another handle to a child of this process: the child ended in this same round and was
                // reaped first, because its own object was watched first.
                code = it->second;
            } else if (process.killed) {
                code = process.killCode;
            }
            process.exitCode = code;
            process.ended = true;
            process.Waiters().NotifyLocked();
        }
    }

    std::mutex m_lock;
    std::vector<std::shared_ptr<ProcessObject>> m_live;
    bool m_started = false;
    int m_wake;
    std::map<pid_t, DWORD> m_codes; // children reaped in the current round: used by the watcher thread only
};

Watcher& TheWatcher() {
    static Watcher* w = new Watcher; // never destroyed: its thread runs until the process ends
    return *w;
}

// The pid a pidfd refers to (its fdinfo "Pid:" line); 0 when the descriptor is no pidfd.
pid_t PidOfPidfd(int fd) {
    char link[64];
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
    if (n <= 0) return 0;
    link[n] = '\0';
    if (std::string_view(link) != "anon_inode:[pidfd]") return 0;
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
    std::string line;
    while (std::getline(info, line)) {
        if (line.rfind("Pid:", 0) == 0) return static_cast<pid_t>(std::atol(line.c_str() + 4));
    }
    return 0;
}

// Inherited pidfds become process handles under their own numbers before anything else can use the
// descriptor; a process that has already gone (Pid -1) is adopted as ended.
void AdoptInheritedProcessHandles() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    std::vector<int> fds;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        int fd = std::atoi(entry->d_name);
        if (fd != dirfd(dir)) fds.push_back(fd);
    }
    closedir(dir);
    for (int fd : fds) {
        pid_t pid = PidOfPidfd(fd);
        if (pid == 0) continue;
        auto process = std::make_shared<ProcessObject>(pid, fd, false, std::string());
        if (pid < 0) {
            process->ended = true;
        } else {
            Watch(process);
        }
        InsertForFd(fd, process);
    }
}

[[maybe_unused]] const bool g_adopted = (AdoptInheritedProcessHandles(), true);

} // namespace

void Watch(std::shared_ptr<ProcessObject> process) { TheWatcher().Add(std::move(process)); }

std::vector<std::shared_ptr<ProcessObject>> LiveChildren() {
    auto live = TheWatcher().Live();
    live.erase(std::remove_if(live.begin(), live.end(), [](const auto& p) { return !p->IsChild(); }), live.end());
    return live;
}

bool SignalProcess(ProcessObject& process, int signal, DWORD code, bool& alreadyEnded) {
    // A kill through any handle decides the code the child's own handle reports.
    std::shared_ptr<ProcessObject> child;
    if (!process.IsChild() && signal == SIGKILL) {
        for (auto& p : LiveChildren())
            if (p->Pid() == process.Pid()) child = p;
    }
    // Held throughout: the watcher can record the end only after the code below.
    std::lock_guard g(WaitMutex());
    alreadyEnded = process.ended;
    if (process.ended) return false;
    if (pidfd_send_signal(process.Fd(), signal, nullptr, 0) != 0) {
        alreadyEnded = errno == ESRCH;
        return false;
    }
    if (signal == SIGKILL) {
        process.killed = true;
        process.killCode = code;
        if (child && !child->ended) {
            child->killed = true;
            child->killCode = code;
        }
    }
    return true;
}

bool WaitForEnd(const ProcessObject& process, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(WaitMutex());
    while (!process.ended && std::chrono::steady_clock::now() < deadline)
        SleepLocked(lock, {&process.Waiters()}, deadline);
    return process.ended;
}

} // namespace platform::win32::detail
