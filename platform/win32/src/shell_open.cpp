// The desktop opener and detached starts of ShellExecuteW.
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include "process_internal.h"
#include "shell_internal.h"
#include "win32/errors.h"
#include "win32/process.h"
#include "win32/shell.h"

namespace platform::win32::detail {
namespace {

std::mutex g_openerLock;
std::function<bool(const std::string&)> g_opener;

int ShellResult(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY: return SE_ERR_PNF;
    case ERROR_ACCESS_DENIED: return SE_ERR_ACCESSDENIED;
    default: return SE_ERR_NOASSOC;
    }
}

} // namespace

int StartDetached(const std::string& program, const std::vector<std::string>& argv, const std::string& folder) {
    SpawnRequest request;
    request.program = program;
    request.argv = argv;
    request.dir = folder;
    request.newSession = true;
    int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    request.stdFds[0] = devNull;
    DWORD error = 0;
    auto process = Spawn(request, error);
    if (devNull >= 0) close(devNull);
    return process ? kShellSuccess : ShellResult(error);
}

int OpenWithDesktop(const std::string& target) {
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard g(g_openerLock);
        opener = g_opener;
    }
    if (opener) return opener(target) ? kShellSuccess : SE_ERR_NOASSOC;
    std::string program;
    if (!ResolveProgram("xdg-open", program)) return SE_ERR_NOASSOC;
    int result = StartDetached(program, {"xdg-open", target}, std::string());
    return result == kShellSuccess ? result : SE_ERR_NOASSOC;
}

} // namespace platform::win32::detail

void platform::test::SetShellOpener(std::function<bool(const std::string& target)> opener) {
    std::lock_guard g(platform::win32::detail::g_openerLock);
    platform::win32::detail::g_opener = std::move(opener);
}
