#include "SelfUpdate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cwchar>

#include <windows.h>

#include "LauncherBox.h"
#include "Log.h"
#include "StaticPubFunc.h"

namespace launcher {
namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsRunningProgram(const struct stat& st) {
    struct stat self;
    return stat("/proc/self/exe", &self) == 0 && SameFile(st, self);
}

std::string Narrow(const std::wstring& path) {
    return UnicodeToAnsi(path);
}

std::wstring NameOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Only a regular file directly inside the update folder, other than this program, is deleted.
bool IsUpdateCopy(const std::wstring& path, struct stat* st) {
    if (lstat(Narrow(path).c_str(), st) != 0 || !S_ISREG(st->st_mode) || IsRunningProgram(*st)) return false;
    std::wstring folder = GetDirOfPath(path);
    if (folder.empty()) return false;
    char* resolvedFolder = realpath(Narrow(folder).c_str(), nullptr);
    char* resolvedUpdate = realpath(Narrow(GetUpdateFolder()).c_str(), nullptr);
    const bool inside = resolvedFolder && resolvedUpdate && std::string(resolvedFolder) == resolvedUpdate;
    free(resolvedFolder);
    free(resolvedUpdate);
    return inside;
}

void DeleteUpdateCopy(const std::wstring& path) {
    struct stat st;
    if (lstat(Narrow(path).c_str(), &st) != 0) return; // nothing to clean up
    if (!IsUpdateCopy(path, &st)) {
        LogPrintfW(L"SelfUpdate: %s is no update copy, left alone", path.c_str());
        return;
    }
    if (!DeleteFileW(path.c_str())) {
        std::wstring text;
        platform::win32::AppendFormat(text, L"Delete file:%s fail! error code:%d", path.c_str(),
                                      static_cast<int>(GetLastError()));
        LauncherMessageBox(text, L"debug", MB_OK);
    }
}

// A decimal handle number, nothing else.
bool ParseHandle(const std::wstring& text, HANDLE* handle) {
    if (text.empty() || text.size() > 20) return false;
    for (wchar_t c : text)
        if (c < L'0' || c > L'9') return false;
    const unsigned long long value = std::wcstoull(text.c_str(), nullptr, 10);
    if (value == 0) return false;
    *handle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
    return true;
}

void StartInstalledProgram(const std::wstring& program, const std::wstring& updateCopy) {
    // The program token is quoted whole; argument 1 with the platform's quoting.
    std::wstring line = L"\"" + program + L"\" " + platform::win32::QuoteCommandLineArgument(updateCopy);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                       &si, &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    } else {
        LogPrintfW(L"SelfUpdate: %s not started, error %d", line.c_str(), static_cast<int>(GetLastError()));
    }
}

SelfUpdateResult InstallUpdate(const std::vector<std::wstring>& args) {
    HANDLE oldProgram = nullptr;
    DWORD waited = WAIT_FAILED;
    if (ParseHandle(args[1], &oldProgram)) {
        waited = WaitForSingleObject(oldProgram, INFINITE);
    } else {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    if (waited != WAIT_OBJECT_0) {
        // Installing while the old program may still run would replace its files under it.
        std::wstring text;
        platform::win32::AppendFormat(text, L"Wait for handle:%s fail! error code:%d", args[1].c_str(),
                                      static_cast<int>(GetLastError()));
        LauncherMessageBox(text, L"debug", MB_OK);
        return SelfUpdateResult::Failed;
    }
    CloseHandle(oldProgram);

    const std::wstring updateFolder = GetUpdateFolder() + L"/";
    const std::wstring destinationFolder = GetDirOfPath(args[2]);
    const std::wstring installedName = NameOf(args[2]);
    const std::vector<std::wstring> names = GetUpdateFileList();
    if (names.empty() || destinationFolder.empty()) return SelfUpdateResult::NormalStart;

    std::wstring programToStart;
    for (const std::wstring& name : names) {
        const std::wstring source = updateFolder + name;
        const std::wstring destination = destinationFolder + name;
        if (name == installedName) programToStart = destination;
        if (DWORD error = InstallUpdateFile(source, destination)) {
            std::wstring text;
            platform::win32::AppendFormat(text, L"Move File1:%s, File2:%s fail! error code:%d",
                                          source.c_str(), destination.c_str(), static_cast<int>(error));
            LauncherMessageBox(text, L"debug", MB_OK);
        }
    }
    if (!programToStart.empty()) StartInstalledProgram(programToStart, args[0]);
    return SelfUpdateResult::Installed;
}

} // namespace

std::wstring GetUpdateFolder() {
    return GetTempDir() + L"Quelvar/update";
}

std::vector<std::wstring> GetUpdateFileList() {
    std::vector<std::wstring> names;
    const std::wstring folder = GetUpdateFolder() + L"/";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        struct stat st;
        if (lstat(Narrow(folder + data.cFileName).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.emplace_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

unsigned long InstallUpdateFile(const std::wstring& source, const std::wstring& destination) {
    const std::string from = Narrow(source);
    const std::string to = Narrow(destination);
    int in = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return platform::win32::ErrorFromErrno(errno);
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno ? errno : EINVAL;
        close(in);
        return platform::win32::ErrorFromErrno(err);
    }
    std::string temp = to + ".update-XXXXXX";
    int out = mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        const int err = errno;
        close(in);
        return platform::win32::ErrorFromErrno(err);
    }
    int err = 0;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) err = errno;
            break;
        }
        for (ssize_t done = 0; done < n && !err;) {
            ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR) err = errno;
            if (w > 0) done += w;
        }
        if (err) break;
    }
    if (!err && fchmod(out, st.st_mode & 07777) != 0) err = errno;
    if (!err && fsync(out) != 0) err = errno;
    if (close(out) != 0 && !err) err = errno;
    close(in);
    if (!err && rename(temp.c_str(), to.c_str()) != 0) err = errno;
    if (err) {
        unlink(temp.c_str());
        return platform::win32::ErrorFromErrno(err);
    }
    // The running update copy stays: the installed program deletes it once this copy has ended.
    if (!IsRunningProgram(st)) unlink(from.c_str());
    return 0;
}

SelfUpdateResult SelfUpdate(const std::vector<std::wstring>& args) {
    if (args.size() == 2) {
        DeleteUpdateCopy(args[1]);
        return SelfUpdateResult::NormalStart;
    }
    if (args.size() >= 3) return InstallUpdate(args);
    return SelfUpdateResult::NormalStart;
}

SelfUpdateResult SelfUpdate() {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> args;
    for (int i = 0; argv && i < count; ++i)
        args.emplace_back(argv[i]);
    if (argv) LocalFree(argv);
    return SelfUpdate(args);
}

} // namespace launcher
