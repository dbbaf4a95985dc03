#include "DeleteLogFileCenter.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "Log.h"
#include "StaticPubFunc.h"

namespace {

constexpr ULONGLONG kUnitsPerDay = 864000000000ULL; // 100-ns units
constexpr ULONGLONG kUnixEpochUnits = 116444736000000000ULL;
// Sub-folders below this depth are not searched: every level holds an open descriptor.
constexpr int kMaxDepth = 64;

ULONGLONG UnitsOf(const FILETIME& ft) {
    return (ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME FileTimeOf(ULONGLONG units) {
    return FILETIME{static_cast<DWORD>(units & 0xFFFFFFFFu), static_cast<DWORD>(units >> 32)};
}

// The same UTC base as the bounds: 100-ns units since 1601.
ULONGLONG UnitsOf(const struct timespec& ts) {
    return kUnixEpochUnits + ULONGLONG(ts.tv_sec) * 10000000ULL + ULONGLONG(ts.tv_nsec) / 100;
}

void Output(const std::wstring& text) {
    OutputDebugStringW((text + L"\r\n").c_str());
}

// "*.*" and "*" match every name, dotless ones too; other patterns are matched without regard to case.
bool Matches(const std::string& name, const std::string& pattern) {
    if (pattern == "*.*" || pattern == "*") return true;
    return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

std::vector<std::string> EntryNames(int dirFd) {
    std::vector<std::string> names;
    int copy = dup(dirFd);
    if (copy < 0) return names;
    DIR* dir = fdopendir(copy);
    if (!dir) {
        close(copy);
        return names;
    }
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    closedir(dir);
    return names;
}

struct Pass {
    std::string pattern;
    ULONGLONG oldest;
    ULONGLONG newest;
};

// Cleans the folder open as dirFd; `shown` is its path for the debug output.
void CleanFolder(int dirFd, const std::string& shown, const Pass& pass, int depth) {
    const std::vector<std::string> names = EntryNames(dirFd);
    Output(L"●●查找目录");
    for (const std::string& name : names) {
        struct stat st;
        if (name[0] == '.' || depth >= kMaxDepth) continue;
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
        // O_NOFOLLOW: an entry swapped for a link since the check is not entered.
        int sub = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) continue;
        const std::string full = shown + "/" + name;
        Output(AnsiToUnicode(full));
        CleanFolder(sub, full, pass, depth + 1);
        close(sub);
        unlinkat(dirFd, name.c_str(), AT_REMOVEDIR); // only when it has become empty
        Output(L"Delete : " + AnsiToUnicode(full));
    }
    Output(L"●●查找文件");
    for (const std::string& name : names) {
        struct stat st;
        if (!Matches(name, pass.pattern)) continue;
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        const ULONGLONG written = UnitsOf(st.st_mtim);
        if (written < pass.oldest || written > pass.newest) continue;
        // Unlinking needs no write permission on the file itself, so read-only logs go as well.
        if (unlinkat(dirFd, name.c_str(), 0) == 0) Output(L"Delete : " + AnsiToUnicode(shown + "/" + name));
    }
}

} // namespace

bool DeleteDirAsRecursionByModifyTimeEx(std::wstring& strMessage, std::wstring strFindPath,
                                        std::wstring strFileName, FILETIME ftOldest, FILETIME ftNewest) {
    Output(L"▲▲▲Enter DeleteDirAsRecursionByModifyTimeEx");
    CStaticPubFunc::TrimWString(strFindPath);
    CStaticPubFunc::TrimWString(strFileName);
    if (strFindPath.empty() || strFileName.empty()) {
        strMessage = L"wstringFindPath and wstringFileName cant be empty.";
        return false;
    }
    std::string path = UnicodeToAnsi(strFindPath);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // A folder that is itself a link is not searched.
    int dirFd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd >= 0) {
        CleanFolder(dirFd, path, Pass{UnicodeToAnsi(strFileName), UnitsOf(ftOldest), UnitsOf(ftNewest)}, 0);
        close(dirFd);
        rmdir(path.c_str());
        Output(L"Delete : " + AnsiToUnicode(path));
    }
    Output(L"★★★Exit DeleteDirAsRecursionByModifyTimeEx");
    return true;
}

void GetOldLogFileBounds(const FILETIME& ftNow, FILETIME* pftOldest, FILETIME* pftNewest) {
    const ULONGLONG now = UnitsOf(ftNow);
    *pftOldest = FileTimeOf(now - 3650 * kUnitsPerDay);
    *pftNewest = FileTimeOf(now - 7 * kUnitsPerDay);
}

CDeleteLogFileCenter* CDeleteLogFileCenter::GetInstance() {
    // Built once under the run time's initialisation lock, and never destroyed: the process may end
    // while other code still holds the pointer.
    static CDeleteLogFileCenter* const instance = new CDeleteLogFileCenter();
    return instance;
}

CDeleteLogFileCenter::CDeleteLogFileCenter() : m_hWake(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CDeleteLogFileCenter::~CDeleteLogFileCenter() {
    Shutdown();
    if (m_hWake) CloseHandle(m_hWake);
}

void CDeleteLogFileCenter::LoopProcess() {
    CScopeLog trace("CDeleteLogFileCenter::LoopProcess");
    LogPrintfA("定时删除日志文件线程");
    LogPrintfA("delete log file thread");
    for (;;) {
        DeleteOldLogFile();
        if (m_bExit || WaitForSingleObject(m_hWake, 86400000) != WAIT_TIMEOUT) break;
    }
}

void CDeleteLogFileCenter::DeleteOldLogFile() {
    CScopeLog trace("CDeleteLogFileCenter::DeleteOldLogFile");
    FILETIME now, oldest, newest;
    GetSystemTimeAsFileTime(&now);
    GetOldLogFileBounds(now, &oldest, &newest);
    std::wstring message;
    DeleteDirAsRecursionByModifyTimeEx(message, CStaticPubFunc::GetExeDirectory() + L"Log", L"*.*", oldest,
                                       newest);
}

void CDeleteLogFileCenter::Shutdown() {
    if (m_hWake) SetEvent(m_hWake);
    Stop(INFINITE);
}
