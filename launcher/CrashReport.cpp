#include "CrashReport.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "Log.h"
#include "StaticPubFunc.h"
#include "crashrpt/CrashRpt.h"
#include "crashrpt/crash_core.h"
#include "crashrpt/exception.h"

namespace launcher {
namespace {

struct CrashLibrary {
    HMODULE module = nullptr;
    PFN_crInstallW crInstallW = nullptr;
    PFN_crUninstall crUninstall = nullptr;
    PFN_crAddFile2W crAddFile2W = nullptr;
    PFN_crAddScreenshot2 crAddScreenshot2 = nullptr;
    PFN_crAddScreenshot crAddScreenshot = nullptr;
    PFN_crGetLastErrorMsgW crGetLastErrorMsgW = nullptr;
    bool installed = false;
} g_crash;

// Everything the own filter needs, prepared at set-up: in the filter only system calls run.
struct FallbackState {
    char caption[MAX_PATH]; // already with '.' and ' ' replaced
    char folder[PATH_MAX];  // the program folder, with its trailing '/'
    char bugReport[PATH_MAX];
    char dumpPath[PATH_MAX];
    long utcOffset = 0; // seconds east of UTC, at set-up
    PFN_MiniDumpWriteDump writeDump = nullptr;
} g_fallback;

const char* const g_bugReportArgv[] = {g_fallback.bugReport, g_fallback.dumpPath, nullptr};

BOOL CrashReportCallback(LPVOID) {
    return TRUE;
}

void UnloadCrashReportLibrary() {
    if (g_crash.module) {
        FreeLibrary(g_crash.module);
        g_crash.module = nullptr;
    }
}

template <typename F> F Bind(const char* name) {
    return reinterpret_cast<F>(GetProcAddress(g_crash.module, name));
}

bool InstallCrashReport(const std::wstring& endpoint) {
    CR_INSTALL_INFOW info{};
    info.cb = sizeof info;
    info.pszAppName = L"Veltrano";
    info.pszEmailTo = L"crash-reports@korvane.invalid";
    info.pszEmailSubject = L"Veltrano Error Report";
    info.pszUrl = endpoint.c_str();
    info.pfnCrashCallback = &CrashReportCallback;
    info.uPriorities[CR_HTTP] = 3;
    info.uPriorities[CR_SMTP] = -1;
    info.uPriorities[CR_SMAPI] = -1;
    info.dwFlags = CR_INST_ALL_POSSIBLE_HANDLERS | CR_INST_ALLOW_ATTACH_MORE_FILES;
    info.pszPrivacyPolicyURL = L"https://korvane.invalid/privacy.html";
    info.uMiniDumpType = 0;
    info.pszRestartCmdLine = L"/restart";
    info.nRestartTimeout = 50;
    g_crash.installed = g_crash.crInstallW(&info) == 0;
    if (!g_crash.installed && g_crash.crGetLastErrorMsgW) {
        wchar_t text[512] = {};
        g_crash.crGetLastErrorMsgW(text, 512);
        LogPrintfW(L"crInstallW failed: %s", text);
    }

    std::wstring pattern;
    platform::win32::AppendFormat(pattern, L"%sLog/", CStaticPubFunc::GetExeDirectory().c_str());
    platform::win32::AppendFormat(pattern, L"*.%d.*.data", static_cast<int>(GetCurrentProcessId()));
    if (g_crash.crAddFile2W)
        g_crash.crAddFile2W(pattern.c_str(), nullptr, L"Log File",
                            CR_AF_MAKE_FILE_COPY | CR_AF_MISSING_FILE_OK | CR_AF_ALLOW_DELETE);
    if (g_crash.crAddScreenshot2)
        g_crash.crAddScreenshot2(CR_AS_PROCESS_WINDOWS | CR_AS_ALLOW_DELETE | CR_AS_USE_JPEG_FORMAT, 10);
    if (g_crash.crAddScreenshot) g_crash.crAddScreenshot(CR_AS_MAIN_WINDOW);
    return true;
}

// Appends text to a fixed buffer (signal context).
void Append(char* out, size_t size, const char* text) {
    size_t n = 0;
    while (n < size && out[n])
        ++n;
    while (*text && n + 1 < size)
        out[n++] = *text++;
    if (n < size) out[n] = '\0';
}

void AppendNumber(char* out, size_t size, long value, int digits) {
    char text[16];
    for (int i = digits - 1; i >= 0; --i) {
        text[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    text[digits] = '\0';
    Append(out, size, text);
}

// Local time of `seconds` with the offset taken at set-up.
std::tm LocalTimeOf(time_t seconds) {
    const crashrpt::CivilTime t = crashrpt::CivilFromSeconds(static_cast<int64_t>(seconds) + g_fallback.utcOffset);
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    return tm;
}

void AppendStamp(char* out, size_t size, const std::tm& tm) {
    Append(out, size, "_");
    AppendNumber(out, size, tm.tm_year + 1900, 4);
    AppendNumber(out, size, tm.tm_mon + 1, 2);
    AppendNumber(out, size, tm.tm_mday, 2);
    Append(out, size, "-");
    AppendNumber(out, size, tm.tm_hour, 2);
    AppendNumber(out, size, tm.tm_min, 2);
    AppendNumber(out, size, tm.tm_sec, 2);
}

void MakeNameSafe(char* text) {
    for (; *text; ++text) {
        if (*text == '.') *text = '-';
        if (*text == ' ') *text = '_';
    }
}

LONG MiniDumpExceptionFilter(PEXCEPTION_POINTERS pointers) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char name[MAX_PATH] = {};
    crashrpt::CopyText(name, sizeof name, g_fallback.caption);
    AppendStamp(name, sizeof name, LocalTimeOf(now.tv_sec));
    MakeNameSafe(name);
    g_fallback.dumpPath[0] = '\0';
    Append(g_fallback.dumpPath, MAX_PATH - 4, g_fallback.folder);
    Append(g_fallback.dumpPath, MAX_PATH - 4, name);
    Append(g_fallback.dumpPath, MAX_PATH, ".dmp");
    int fd = open(g_fallback.dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        MINIDUMP_EXCEPTION_INFORMATION info{static_cast<DWORD>(syscall(SYS_gettid)), pointers, FALSE};
        const HANDLE file = reinterpret_cast<HANDLE>(static_cast<intptr_t>(4 * (fd + 1)));
        if (g_fallback.writeDump(GetCurrentProcess(), static_cast<DWORD>(getpid()), file, MiniDumpNormal,
                                 &info, nullptr, nullptr))
            crashrpt::SpawnFromHandler(g_bugReportArgv);
        close(fd);
    }
    // The process ends by its signal: a crash never looks like a normal end.
    return EXCEPTION_CONTINUE_SEARCH;
}

bool InstallOwnFilter() {
    const std::string caption = DumpCaption(UnicodeToAnsi(CStaticPubFunc::GetExeFullPath()));
    const std::string folder = UnicodeToAnsi(SetTrailingBackslash(CStaticPubFunc::GetExeDirectory(), true));
    crashrpt::CopyText(g_fallback.caption, sizeof g_fallback.caption, caption.c_str());
    crashrpt::CopyText(g_fallback.folder, sizeof g_fallback.folder, folder.c_str());
    crashrpt::CopyText(g_fallback.bugReport, sizeof g_fallback.bugReport, (folder + "BugReport").c_str());
    time_t now = time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    g_fallback.utcOffset = local.tm_gmtoff;

    HMODULE dbghelp = LoadLibraryW(L"DBGHELP.DLL");
    if (!dbghelp) return false;
    g_fallback.writeDump =
        reinterpret_cast<PFN_MiniDumpWriteDump>(GetProcAddress(dbghelp, "MiniDumpWriteDump"));
    // The built-in module stays loaded, so the entry point stays valid after this.
    FreeLibrary(dbghelp);
    if (!g_fallback.writeDump) return false;
    SetUnhandledExceptionFilter(&MiniDumpExceptionFilter);
    return true;
}

} // namespace

void SetUpCrashReporting(const std::wstring& endpoint) {
    static const bool registered = std::atexit(&UnloadCrashReportLibrary) == 0;
    (void)registered;
    const std::wstring path = CStaticPubFunc::GetExeDirectory() + L"libCrashRpt1403.so";
    g_crash.module = LoadLibraryW(path.c_str());
    if (g_crash.module) {
        g_crash.crInstallW = Bind<PFN_crInstallW>("crInstallW");
        g_crash.crUninstall = Bind<PFN_crUninstall>("crUninstall");
        g_crash.crAddFile2W = Bind<PFN_crAddFile2W>("crAddFile2W");
        g_crash.crAddScreenshot2 = Bind<PFN_crAddScreenshot2>("crAddScreenshot2");
        g_crash.crAddScreenshot = Bind<PFN_crAddScreenshot>("crAddScreenshot");
        g_crash.crGetLastErrorMsgW = Bind<PFN_crGetLastErrorMsgW>("crGetLastErrorMsgW");
    }
    if (g_crash.crInstallW) {
        InstallCrashReport(endpoint);
        return;
    }
    if (!InstallOwnFilter()) LogPrintfA("no crash handling installed");
}

void ShutDownCrashReporting() {
    if (g_crash.installed && g_crash.crUninstall) g_crash.crUninstall();
    g_crash.installed = false;
}

bool CrashReporterInstalled() {
    return g_crash.installed;
}

std::string DumpCaption(const std::string& programPath) {
    const size_t slash = programPath.find_last_of('/');
    std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    if (name.size() > MAX_PATH - 1) name.resize(MAX_PATH - 1);
    return name;
}

std::string DumpFileName(const std::string& caption, const std::tm& local) {
    char name[MAX_PATH] = {};
    crashrpt::CopyText(name, sizeof name, caption.c_str());
    AppendStamp(name, sizeof name, local);
    MakeNameSafe(name);
    return name;
}

} // namespace launcher
