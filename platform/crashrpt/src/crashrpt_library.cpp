// libCrashRpt1403.so: the crash-report library bound by name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>

#include "crashrpt/CrashRpt.h"
#include "crashrpt/crash_core.h"
#include "win32/module.h"
#include "win32/text.h"

#define CRASHRPT_API extern "C" __attribute__((visibility("default")))

namespace {

std::mutex g_lock;
std::wstring g_lastError = L"No error.";
bool g_installed = false;
std::string g_folder; // with a trailing '/'

// Prepared at install for the handler.
PFNCRASHCALLBACK g_callback = nullptr;
char g_recordPath[PATH_MAX];
char g_senderPath[PATH_MAX];
char g_folderArg[PATH_MAX];
char g_pidArg[24];
const char* g_senderArgv[4] = {g_senderPath, g_folderArg, g_pidArg, nullptr};

int Fail(const std::wstring& text) {
    g_lastError = text;
    return 1;
}

std::string Utf8(LPCWSTR text) {
    return text ? platform::win32::WideToUtf8(text) : std::string();
}

// One line per value; line breaks in a value would start a new key.
std::string Clean(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    return value;
}

bool MakeFolders(const std::string& path) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

void OnCrash(int, siginfo_t* info, void* context) {
    if (g_callback && !g_callback(nullptr)) return;
    int fd = open(g_recordPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const int signal = info ? info->si_signo : 0;
        crashrpt::WriteCrashRecord(fd, signal, info, context, crashrpt::ExceptionCodeOf(signal));
        close(fd);
    }
    crashrpt::WaitFromHandler(crashrpt::SpawnFromHandler(g_senderArgv), 60);
}

bool AppendLine(const char* file, const std::string& line) {
    std::ofstream out(g_folder + file, std::ios::app);
    out << line << "\n";
    return static_cast<bool>(out);
}

int AddFile(const std::string& pattern, const std::string& description, DWORD flags) {
    std::lock_guard g(g_lock);
    if (!g_installed) return Fail(L"crAddFile2: the crash handler is not installed.");
    if (pattern.empty()) return Fail(L"crAddFile2: the file name is empty.");
    if (!AppendLine(CR_REPORT_FILES,
                    std::to_string(flags) + "\t" + Clean(description) + "\t" + Clean(pattern)))
        return Fail(L"crAddFile2: the report folder cannot be written.");
    return 0;
}

} // namespace

CRASHRPT_API int crInstallW(const CR_INSTALL_INFOW* info) {
    std::lock_guard g(g_lock);
    if (!info || info->cb != sizeof(CR_INSTALL_INFOW))
        return Fail(L"crInstall: the install record is invalid.");
    if (g_installed || crashrpt::SignalGuardInstalled())
        return Fail(L"crInstall: a crash handler is already installed in this process.");
    const std::string url = Utf8(info->pszUrl);
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        return Fail(L"crInstall: the report URL must be an http or https address.");

    std::string app = Utf8(info->pszAppName);
    if (app.empty()) app = "Application";
    for (char& c : app)
        if (c == '/' || c == '.') c = '_';
    std::string parent = info->pszErrorReportSaveDir ? Utf8(info->pszErrorReportSaveDir) : Utf8(L"");
    if (parent.empty()) {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        parent = platform::win32::WideToUtf8(temp) + "CrashRpt";
    }
    if (parent.back() != '/') parent += '/';
    const std::string pid = std::to_string(getpid());
    const std::string folder = parent + app + "_" + pid + "/";
    if (!MakeFolders(folder.substr(0, folder.size() - 1)))
        return Fail(L"crInstall: the report folder cannot be created: " +
                    platform::win32::Utf8ToWide(folder));

    std::string sender = info->pszCrashSenderPath
                             ? Utf8(info->pszCrashSenderPath)
                             : platform::win32::WideToUtf8(platform::win32::GetProgramFolder());
    if (!sender.empty() && sender.back() != '/') sender += '/';
    sender += "CrashSender";
    const std::string record = folder + CR_REPORT_RECORD;
    if (sender.size() >= PATH_MAX || record.size() >= PATH_MAX)
        return Fail(L"crInstall: the report folder's path is too long.");

    g_folder = folder;
    {
        std::ofstream settings(folder + CR_REPORT_SETTINGS, std::ios::trunc);
        settings << "app=" << Clean(Utf8(info->pszAppName))
                 << "\nversion=" << Clean(Utf8(info->pszAppVersion))
                 << "\nsubject=" << Clean(Utf8(info->pszEmailSubject)) << "\nurl=" << Clean(url)
                 << "\npid=" << pid << "\nflags=" << info->dwFlags << "\n";
        std::ofstream(folder + CR_REPORT_FILES, std::ios::trunc);
        std::ofstream(folder + CR_REPORT_SCREENSHOTS, std::ios::trunc);
        if (!settings) return Fail(L"crInstall: the report folder cannot be written.");
    }
    crashrpt::CopyText(g_recordPath, sizeof g_recordPath, record.c_str());
    crashrpt::CopyText(g_senderPath, sizeof g_senderPath, sender.c_str());
    crashrpt::CopyText(g_folderArg, sizeof g_folderArg, folder.c_str());
    crashrpt::CopyText(g_pidArg, sizeof g_pidArg, pid.c_str());
    g_callback = info->pfnCrashCallback;
    if (!crashrpt::InstallSignalGuard(&OnCrash))
        return Fail(L"crInstall: a crash handler is already installed in this process.");
    g_installed = true;
    g_lastError = L"No error.";
    return 0;
}

CRASHRPT_API int crUninstall() {
    std::lock_guard g(g_lock);
    if (!g_installed) return Fail(L"crUninstall: the crash handler is not installed.");
    crashrpt::RemoveSignalGuard();
    g_installed = false;
    // Nothing crashed: the prepared folder goes again.
    for (const char* file : {CR_REPORT_SETTINGS, CR_REPORT_FILES, CR_REPORT_SCREENSHOTS})
        unlink((g_folder + file).c_str());
    rmdir(g_folder.c_str());
    return 0;
}

CRASHRPT_API int crAddFile2W(LPCWSTR pszFile, LPCWSTR, LPCWSTR pszDesc, DWORD dwFlags) {
    return AddFile(Utf8(pszFile), Utf8(pszDesc), dwFlags);
}

CRASHRPT_API int crAddFile2A(LPCSTR pszFile, LPCSTR, LPCSTR pszDesc, DWORD dwFlags) {
    return AddFile(pszFile ? pszFile : "", pszDesc ? pszDesc : "", dwFlags);
}

CRASHRPT_API int crAddScreenshot2(DWORD dwFlags, int nJpegQuality) {
    std::lock_guard g(g_lock);
    if (!g_installed) return Fail(L"crAddScreenshot: the crash handler is not installed.");
    if (nJpegQuality < 0 || nJpegQuality > 100)
        return Fail(L"crAddScreenshot: the JPEG quality is not 0 to 100.");
    if (!AppendLine(CR_REPORT_SCREENSHOTS, std::to_string(dwFlags) + "\t" + std::to_string(nJpegQuality)))
        return Fail(L"crAddScreenshot: the report folder cannot be written.");
    return 0;
}

CRASHRPT_API int crAddScreenshot(DWORD dwFlags) {
    return crAddScreenshot2(dwFlags, 95);
}

CRASHRPT_API int crGetLastErrorMsgW(LPWSTR pszBuffer, UINT uBufferSize) {
    if (!pszBuffer || !uBufferSize) return -1;
    std::lock_guard g(g_lock);
    const size_t n = std::min<size_t>(g_lastError.size(), uBufferSize - 1);
    g_lastError.copy(pszBuffer, n);
    pszBuffer[n] = L'\0';
    return static_cast<int>(n);
}

CRASHRPT_API int crGetLastErrorMsgA(LPSTR pszBuffer, UINT uBufferSize) {
    if (!pszBuffer || !uBufferSize) return -1;
    std::string text;
    {
        std::lock_guard g(g_lock);
        text = platform::win32::WideToUtf8(g_lastError);
    }
    crashrpt::CopyText(pszBuffer, uBufferSize, text.c_str());
    return static_cast<int>(std::strlen(pszBuffer));
}
