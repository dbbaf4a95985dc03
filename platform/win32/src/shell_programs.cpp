// The Windows programs ShellExecuteW recognises by name: the process killer and the file explorer.
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "file_path.h"
#include "process_internal.h"
#include "shell_internal.h"
#include "win32/text.h"

namespace platform::win32::detail {
namespace {

using namespace std::chrono_literals;

// Upper case without a final ".EXE": how program names are compared.
std::wstring ImageKey(std::wstring name) {
    for (wchar_t& c : name) c = ToUpperInvariant(c);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, L".EXE") == 0) name.resize(name.size() - 4);
    return name;
}

std::wstring FileNamePart(const std::wstring& path) {
    size_t cut = path.find_last_of(L"/\\");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

// "-f -im Name.exe" (or the "/f /im" form): ends the matching processes this process started. Without
// "-f" they are asked to end (SIGTERM). Like the real program, starting it succeeds whatever matched.
int TaskKill(const std::wstring& params) {
    auto args = SplitCommandLine(params, false);
    bool force = false;
    std::wstring image;
    for (size_t i = 0; i < args.size(); ++i) {
        std::wstring option = ImageKey(args[i]);
        if (option == L"-F" || option == L"/F") force = true;
        if ((option == L"-IM" || option == L"/IM") && i + 1 < args.size()) image = ImageKey(args[++i]);
    }
    if (image.empty()) return kShellSuccess;
    for (const auto& process : LiveChildren()) {
        if (ImageKey(Utf8ToWide(process->Program())) != image) continue;
        bool ended = false;
        SignalProcess(*process, force ? SIGKILL : SIGTERM, 1, ended);
    }
    return kShellSuccess;
}

std::string FileUri(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// org.freedesktop.FileManager1.ShowItems through gdbus or dbus-send, each started with an argument
// vector. The URI is percent-encoded, so it needs no quoting in either tool's argument syntax.
bool AskFileManagerToShow(const std::string& path) {
    const std::string uri = FileUri(path);
    SpawnRequest request;
    if (ResolveProgram("gdbus", request.program)) {
        request.argv = {"gdbus", "call", "--session", "--timeout", "5",
                        "--dest", "org.freedesktop.FileManager1", "--object-path", "/org/freedesktop/FileManager1",
                        "--method", "org.freedesktop.FileManager1.ShowItems", "['" + uri + "']", "''"};
    } else if (ResolveProgram("dbus-send", request.program)) {
        request.argv = {"dbus-send", "--session", "--print-reply", "--reply-timeout=5000",
                        "--dest=org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                        "org.freedesktop.FileManager1.ShowItems", "array:string:" + uri, "string:"};
    } else {
        return false;
    }
    int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int& fd : request.stdFds) fd = devNull;
    request.newSession = true;
    DWORD error = 0;
    auto process = Spawn(request, error);
    if (devNull >= 0) close(devNull);
    if (!process) return false;
    if (!WaitForEnd(*process, 10s)) {
        bool ended = false;
        SignalProcess(*process, SIGKILL, 1, ended);
        return false;
    }
    std::lock_guard g(WaitMutex());
    return process->exitCode == 0;
}

// "/select,<path>" shows the item in the file manager, else opens its folder; any other parameter is
// opened as a folder or file, none opens the home folder. The D-Bus call runs on its own thread, so
// nothing here waits for the file manager.
int Explorer(const std::wstring& params) {
    std::wstring rest = params;
    while (!rest.empty() && (rest.front() == L' ' || rest.front() == L'\t')) rest.erase(0, 1);
    bool select = rest.size() >= 8 && ImageKey(rest.substr(0, 8)) == L"/SELECT,";
    if (select) rest.erase(0, 8);
    if (rest.size() >= 2 && rest.front() == L'"' && rest.back() == L'"') rest = rest.substr(1, rest.size() - 2);
    if (rest.empty()) {
        const char* home = std::getenv("HOME");
        return OpenWithDesktop(home && *home ? home : "/");
    }
    std::string path = LocalPathFromUtf8(WideToUtf8(rest));
    if (!select) return OpenWithDesktop(path);
    std::thread([path] {
        if (!AskFileManagerToShow(path)) OpenWithDesktop(FolderOf(path));
    }).detach();
    return kShellSuccess;
}

} // namespace

int RunNamedProgram(const std::wstring& file, const std::wstring& params) {
    std::wstring name = ImageKey(FileNamePart(file));
    if (name == L"TASKKILL") return TaskKill(params);
    if (name == L"EXPLORER") return Explorer(params);
    return 0;
}

} // namespace platform::win32::detail
