// Starting programs: posix_spawn with a pidfd per child, never through a shell.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "file_path.h"
#include "process_internal.h"
#include "win32/errors.h"
#include "win32/process.h"
#include "win32/text.h"

extern char** environ;

namespace platform::win32::detail {
namespace {

// Windows' own limit for a command line, terminator included.
constexpr size_t kMaxCommandLine = 32767;

// The thread handle of a started process: it ends with the process.
class ProcessThreadObject : public Waitable {
public:
    explicit ProcessThreadObject(std::shared_ptr<ProcessObject> process) : m_process(std::move(process)) {}
    bool IsSignalled(DWORD waiter) const override { return m_process->IsSignalled(waiter); }
    WaitList& Waiters() const override { return m_process->Waiters(); }

private:
    std::shared_ptr<ProcessObject> m_process;
};

DWORD SpawnError(int err) {
    switch (err) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case ENOEXEC:
    case ELIBBAD: return ERROR_BAD_EXE_FORMAT;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    default: return ErrorFromErrno(err);
    }
}

// Descriptors 3 and up that would survive exec but are no inheritable handle of the table.
std::vector<int> StrayInheritableFds() {
    std::vector<int> stray;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return stray;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        int fd = std::atoi(entry->d_name);
        if (fd < 3 || fd == dirfd(dir)) continue;
        int flags = fcntl(fd, F_GETFD);
        if (flags < 0 || (flags & FD_CLOEXEC)) continue;
        auto object = Lookup(HandleForFd(fd));
        if (!object || object->Fd() != fd) stray.push_back(fd);
    }
    closedir(dir);
    return stray;
}

std::string FileNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char* cwd = getcwd(nullptr, 0);
    std::string out = cwd ? std::string(cwd) + "/" + path : path;
    std::free(cwd);
    return out;
}

// An environment block: "A=B\0C=D\0\0", narrow UTF-8 or wide.
std::vector<std::string> ParseEnvironment(const void* block, bool wide) {
    std::vector<std::string> env;
    if (wide) {
        for (auto* p = static_cast<const wchar_t*>(block); *p; p += std::wcslen(p) + 1) env.push_back(WideToUtf8(p));
    } else {
        for (auto* p = static_cast<const char*>(block); *p; p += std::strlen(p) + 1) env.emplace_back(p);
    }
    return env;
}

// The descriptor a standard handle stands for; -1 when the handle names nothing (the child gets
// /dev/null there). The start-up record's own 4, 8, 12 name fds 0, 1, 2 even without a table entry.
int FdForStdHandle(HANDLE h) {
    if (!h || h == INVALID_HANDLE_VALUE) return -1;
    if (auto object = Lookup(h); object && object->Fd() >= 0) return object->Fd();
    for (int fd = 0; fd < 3; ++fd)
        if (h == HandleForFd(fd)) return fd;
    return -1;
}

} // namespace

bool ResolveProgram(const std::string& name, std::string& path) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos) {
        path = Absolute(name);
        return true;
    }
    const char* env = std::getenv("PATH");
    std::string list = env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string dir = list.substr(start, end - start);
        start = end + 1;
        if (dir.empty()) continue; // an empty entry would mean the current folder: never searched
        std::string candidate = dir + "/" + name;
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) {
            path = Absolute(candidate);
            return true;
        }
    }
    return false;
}

std::shared_ptr<ProcessObject> Spawn(const SpawnRequest& request, DWORD& error) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    std::vector<int> copies;
    auto cleanup = [&] {
        for (int fd : copies) close(fd);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    };

    // Each standard descriptor goes through a copy above 2, so that one dup2 cannot clobber the source
    // of the next (stdout and stderr swapped, say).
    for (int target = 0; target < 3; ++target) {
        int source = request.stdFds[target];
        if (source < 0) continue;
        int copy = fcntl(source, F_DUPFD_CLOEXEC, 3);
        if (copy < 0) {
            error = ErrorFromErrno(errno);
            cleanup();
            return nullptr;
        }
        copies.push_back(copy);
        posix_spawn_file_actions_adddup2(&actions, copy, target);
    }
    if (request.inheritHandles) {
        for (int fd : StrayInheritableFds()) posix_spawn_file_actions_addclose(&actions, fd);
    } else {
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    }
    if (!request.dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, request.dir.c_str());

    // A child starts with default signal handling and nothing blocked, whatever this thread has.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (request.newSession) flags |= POSIX_SPAWN_SETSID;
    if (request.newProcessGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attr, 0);
    }
    posix_spawnattr_setflags(&attr, flags);

    std::vector<char*> argv;
    for (const auto& a : request.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (request.useEnv) {
        for (const auto& e : request.env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }

    pid_t pid = 0;
    int rc = posix_spawn(&pid, request.program.c_str(), &actions, &attr, argv.data(),
                         request.useEnv ? envp.data() : environ);
    cleanup();
    if (rc != 0) {
        error = SpawnError(rc);
        return nullptr;
    }
    int pidfd = pidfd_open(pid, 0);
    if (pidfd < 0) {
        // Without a pidfd the child could be neither waited for nor reaped later: end it now.
        error = ErrorFromErrno(errno);
        kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return nullptr;
    }
    auto process = std::make_shared<ProcessObject>(pid, pidfd, true, FileNameOf(request.program));
    Watch(process);
    return process;
}

} // namespace platform::win32::detail

using namespace platform::win32;
using namespace platform::win32::detail;

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES, BOOL inheritHandles, DWORD creationFlags, LPVOID environment,
                    LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION processInformation) {
    constexpr DWORD kAccepted = NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE | CREATE_NEW_PROCESS_GROUP |
                                CREATE_UNICODE_ENVIRONMENT | CREATE_DEFAULT_ERROR_MODE | CREATE_NO_WINDOW |
                                DETACHED_PROCESS;
    if (!processInformation || (!applicationName && !commandLine) || (creationFlags & ~kAccepted)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::wstring line = commandLine ? commandLine : L"";
    if (line.size() >= kMaxCommandLine) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return FALSE;
    }
    std::vector<std::wstring> args = SplitCommandLine(line, true);
    std::wstring name = applicationName ? std::wstring(applicationName) : args.empty() ? L"" : args[0];
    if (args.empty() || (args.size() == 1 && args[0].empty())) args.assign(1, name);

    SpawnRequest request;
    // An application name is a path, never searched; argument 0 is searched when it has no '/'.
    bool found = applicationName ? !name.empty() : ResolveProgram(WideToUtf8(name), request.program);
    if (applicationName) request.program = LocalPathFromUtf8(WideToUtf8(name));
    if (!found) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    for (const auto& a : args) request.argv.push_back(WideToUtf8(a));
    if (environment) {
        request.env = ParseEnvironment(environment, creationFlags & CREATE_UNICODE_ENVIRONMENT);
        request.useEnv = true;
    }
    if (currentDirectory) {
        if (!LocalPath(currentDirectory, request.dir)) return FALSE;
        struct stat st;
        if (stat(request.dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
    }
    int devNull = -1;
    if (startupInfo && (startupInfo->dwFlags & STARTF_USESTDHANDLES)) {
        HANDLE handles[3] = {startupInfo->hStdInput, startupInfo->hStdOutput, startupInfo->hStdError};
        for (int i = 0; i < 3; ++i) {
            request.stdFds[i] = FdForStdHandle(handles[i]);
            if (request.stdFds[i] < 0) {
                if (devNull < 0) devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
                request.stdFds[i] = devNull;
            }
        }
    }
    request.inheritHandles = inheritHandles != FALSE;
    request.newProcessGroup = (creationFlags & CREATE_NEW_PROCESS_GROUP) != 0;

    DWORD error = 0;
    auto process = Spawn(request, error);
    if (devNull >= 0) close(devNull);
    if (!process) {
        SetLastError(error);
        return FALSE;
    }
    if (processAttributes && processAttributes->bInheritHandle) {
        int fd = process->Fd();
        fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) & ~FD_CLOEXEC);
    }
    processInformation->hProcess = InsertForFd(process->Fd(), process);
    processInformation->hThread = Insert(std::make_shared<ProcessThreadObject>(process));
    processInformation->dwProcessId = static_cast<DWORD>(process->Pid());
    processInformation->dwThreadId = static_cast<DWORD>(process->Pid());
    return TRUE;
}
