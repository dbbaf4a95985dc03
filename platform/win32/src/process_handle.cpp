// Process handles: exit codes, termination, opening other processes, ending this one.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "process_internal.h"
#include "win32/errors.h"
#include "win32/handles.h"
#include "win32/process.h"

namespace platform::win32::detail {
namespace {

// The kill permission rule: the caller's real or effective user is the target's real or saved user, or
// the caller is root. False also when the process has gone meanwhile (`gone` then tells).
bool MayControl(pid_t pid, bool& gone) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    gone = !status;
    while (std::getline(status, line)) {
        if (line.rfind("Uid:", 0) != 0) continue;
        std::istringstream fields(line.substr(4));
        uid_t real = 0, effective = 0, saved = 0;
        fields >> real >> effective >> saved;
        uid_t me = getuid(), meEffective = geteuid();
        return meEffective == 0 || me == real || me == saved || meEffective == real || meEffective == saved;
    }
    gone = true;
    return false;
}

} // namespace
} // namespace platform::win32::detail

using namespace platform::win32;
using namespace platform::win32::detail;

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (process == GetCurrentProcess()) {
        *exitCode = STILL_ACTIVE;
        return TRUE;
    }
    auto object = LookupAs<ProcessObject>(process);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard g(WaitMutex());
    *exitCode = object->ended ? object->exitCode : STILL_ACTIVE;
    return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    auto object = LookupAs<ProcessObject>(process);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    bool ended = false;
    if (!SignalProcess(*object, SIGKILL, exitCode, ended)) {
        SetLastError(ended ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

HANDLE OpenProcess(DWORD, BOOL inheritHandle, DWORD processId) {
    int fd = pidfd_open(static_cast<pid_t>(processId), 0);
    if (fd < 0) {
        SetLastError(errno == ESRCH || errno == EINVAL ? ERROR_INVALID_PARAMETER : ErrorFromErrno(errno));
        return nullptr;
    }
    bool gone = false;
    if (!MayControl(static_cast<pid_t>(processId), gone)) {
        close(fd);
        SetLastError(gone ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (inheritHandle) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) & ~FD_CLOEXEC);
    // Not reaped here even when it is a child of this process: its own handle does that.
    auto object = std::make_shared<ProcessObject>(static_cast<pid_t>(processId), fd, false, std::string());
    Watch(object);
    return InsertForFd(fd, object);
}

DWORD GetProcessId(HANDLE process) {
    if (process == GetCurrentProcess()) return GetCurrentProcessId();
    auto object = LookupAs<ProcessObject>(process);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(object->Pid());
}

void ExitProcess(UINT exitCode) {
    // The debug sink writes through stderr; stdio buffers are all that can still hold output.
    std::fflush(nullptr);
    _exit(static_cast<int>(exitCode));
}
