// ShellExecuteW: the dispatch of the open verb.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_path.h"
#include "process_internal.h"
#include "shell_internal.h"
#include "win32/errors.h"
#include "win32/module.h"
#include "win32/shell.h"
#include "win32/text.h"

namespace platform::win32::detail {
namespace {

bool StartsWithNoCase(const std::wstring& text, std::wstring_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (ToUpperInvariant(text[i]) != ToUpperInvariant(prefix[i])) return false;
    return true;
}

bool IsAddress(const std::wstring& file) {
    return StartsWithNoCase(file, L"http:") || StartsWithNoCase(file, L"https:") || StartsWithNoCase(file, L"file:");
}

// ELF images and "#!" scripts are what exec can start.
bool HasProgramHeader(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char head[4] = {};
    ssize_t n = read(fd, head, sizeof head);
    close(fd);
    if (n >= 4 && head[0] == 0x7f && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') return true;
    return n >= 2 && head[0] == '#' && head[1] == '!';
}

bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string ProgramFolder() {
    wchar_t path[4096];
    DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    return n ? FolderOf(WideToUtf8(std::wstring_view(path, n))) : std::string();
}

// The file a caller names: relative names are taken in `folder` (or the current folder); a bare name
// found in neither is looked for beside the program, as Windows searches the application's folder.
std::string ResolveFile(const std::wstring& file, const std::string& folder) {
    std::string name = WideToUtf8(file);
    for (char& c : name)
        if (c == '\\') c = '/';
    if (name[0] == '/') return name;
    std::string path = folder.empty() ? LocalPathFromUtf8(name) : folder + "/" + name;
    struct stat st;
    if (name.find('/') == std::string::npos && stat(path.c_str(), &st) != 0) {
        std::string beside = ProgramFolder();
        if (!beside.empty()) {
            std::string candidate = beside + (beside.back() == '/' ? "" : "/") + name;
            if (stat(candidate.c_str(), &st) == 0) return candidate;
        }
    }
    return path;
}

int ShellOpen(LPCWSTR verb, LPCWSTR file, LPCWSTR params, LPCWSTR dir) {
    if (verb && *verb && _wcsicmp(verb, L"open") != 0) return SE_ERR_NOASSOC;
    if (!file || !*file) return SE_ERR_FNF;
    const std::wstring target = file;
    const std::wstring arguments = params ? params : L"";

    if (int handled = RunNamedProgram(target, arguments)) return handled;
    if (IsAddress(target)) return OpenWithDesktop(WideToUtf8(target));

    std::string folder;
    if (dir && *dir) {
        folder = LocalPathFromUtf8(WideToUtf8(dir));
        struct stat st;
        if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return SE_ERR_PNF;
    }
    std::string path = ResolveFile(target, folder);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        DWORD error = ErrorForPath(errno, path);
        return error == ERROR_PATH_NOT_FOUND || error == ERROR_ACCESS_DENIED ? static_cast<int>(error) : SE_ERR_FNF;
    }
    if (S_ISDIR(st.st_mode)) return OpenWithDesktop(path);

    bool executable = S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0 && HasProgramHeader(path);
    std::vector<std::string> argv;
    std::string program = path;
    if (!executable && S_ISREG(st.st_mode) && EndsWith(path, ".sh")) {
        program = "/bin/sh";
        argv.push_back(program);
        executable = true;
    }
    if (!executable) return OpenWithDesktop(path);
    argv.push_back(path);
    for (const auto& a : SplitCommandLine(arguments, false)) argv.push_back(WideToUtf8(a));
    return StartDetached(program, argv, folder);
}

} // namespace
} // namespace platform::win32::detail

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR params, LPCWSTR dir, INT) {
    int result = platform::win32::detail::ShellOpen(verb, file, params, dir);
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(result));
}
