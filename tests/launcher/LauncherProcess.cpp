#include "LauncherProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/capability.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace launcher_test {
namespace fs = std::filesystem;

namespace {

constexpr int kTimeoutMs = 120000; // the machine is shared and loaded

std::vector<std::string> ChildEnvironment(const ProgramFolder& folder) {
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=";
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        auto is = [&](const char* name) { return entry.rfind(std::string(name) + "=", 0) == 0; };
        if (is("TMPDIR") || is("XDG_RUNTIME_DIR") || is("DISPLAY") || is("WAYLAND_DISPLAY") ||
            is("WIN32_CRASH_SEND"))
            continue;
        if (is("ASAN_OPTIONS")) {
            asan = entry + ":";
            continue;
        }
        env.push_back(entry);
    }
    // Fatal signals keep their own meaning in the child (the tests look at how it ended), and the
    // sanitizer gives threads no alternate stacks of its own: the program has to.
    env.push_back(
        asan +
        "handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0:use_sigaltstack=0");
    env.push_back("TMPDIR=" + folder.temp().string());
    env.push_back("XDG_RUNTIME_DIR=" + folder.runtime().string());
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

Child::Child(Child&& other) noexcept
    : m_pid(other.m_pid), m_fd(other.m_fd), m_output(std::move(other.m_output)), m_reaped(other.m_reaped),
      m_waitStatus(other.m_waitStatus) {
    other.m_pid = -1;
    other.m_fd = -1;
}

Child::~Child() {
    if (m_fd >= 0) close(m_fd);
    if (m_pid > 0 && !m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool Child::ReadSome(int timeoutMs) {
    if (m_fd < 0) return false;
    pollfd p{m_fd, POLLIN, 0};
    int r = poll(&p, 1, timeoutMs);
    if (r <= 0) return false;
    char buffer[4096];
    ssize_t n = read(m_fd, buffer, sizeof buffer);
    if (n <= 0) {
        close(m_fd);
        m_fd = -1;
        return false;
    }
    m_output.append(buffer, static_cast<size_t>(n));
    return true;
}

bool Child::WaitForLine(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    for (;;) {
        std::istringstream lines(m_output);
        for (std::string line; std::getline(lines, line);)
            if (!lines.eof() && line.find(text) != std::string::npos) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
}

bool Child::HasEnded() {
    if (m_reaped) return true;
    siginfo_t info{};
    // WNOWAIT: the status stays for Finish.
    if (waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
    return info.si_pid == m_pid;
}

Outcome Child::Finish() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (m_fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        ReadSome(static_cast<int>(left.count()));
    }
    Outcome outcome;
    outcome.output = m_output;
    if (!m_reaped) {
        if (m_fd >= 0) kill(m_pid, SIGKILL); // still talking after the time-out: a hang
        waitpid(m_pid, &m_waitStatus, 0);
        m_reaped = true;
    }
    outcome.exited = WIFEXITED(m_waitStatus);
    outcome.status = outcome.exited ? WEXITSTATUS(m_waitStatus) : WTERMSIG(m_waitStatus);
    return outcome;
}

ProgramFolder::ProgramFolder(const std::string& lumisk) {
    fs::create_directories(dir());
    fs::create_directories(temp());
    fs::create_directories(runtime());
    fs::permissions(runtime(), fs::perms::owner_all, fs::perm_options::replace);
    fs::permissions(temp(), fs::perms::owner_all, fs::perm_options::replace);
    fs::copy_file(KORVANE_EXE, program());
    fs::create_symlink(fs::path(PROGRAM_DIR) / "libplatform-win32.so", dir() / "libplatform-win32.so");
    if (!lumisk.empty()) fs::create_symlink(lumisk, dir() / "libLumisk.so");
}

Child ProgramFolder::Start(const std::vector<std::string>& args, const fs::path& executable) const {
    const fs::path exe = executable.empty() ? program() : executable;
    std::vector<std::string> argv{exe.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = ChildEnvironment(*this);
    env.insert(env.end(), m_env.begin(), m_env.end());
    std::vector<char*> argp = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    const std::string cwd = dir().string();

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid == 0) {
        // Only system calls from here: the parent has other threads.
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        int null = open("/dev/null", O_RDONLY);
        if (null >= 0) dup2(null, 0);
        // As root the program would ignore file modes; a desktop user does not.
        prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        throw std::runtime_error("fork");
    }
    return Child(pid, fds[0]);
}

void ProgramFolder::Link(const std::string& name) const {
    fs::create_symlink(fs::path(PROGRAM_DIR) / name, dir() / name);
}

void ProgramFolder::WriteFile(const fs::path& path, const std::string& bytes) const {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ProgramFolder::ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace launcher_test
