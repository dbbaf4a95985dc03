#include <atomic>
#include <mutex>
#include <cstdio>
#include <ctime>
#include <string>

#include "Log.h"

namespace {

// Per-thread storage stands for the process-wide thread-id → depth map: each thread only ever reads
// and writes its own entry, and an entry, once made, lives as long as its thread.
struct DepthEntry {
    bool present = false;
    int depth = 0;
};
thread_local DepthEntry t_depth;

std::atomic<bool> g_wideDepthSeparate{false};

// Whether the narrow and the wide writer still have to create the log folder (each tries once).
std::atomic<bool> g_narrowFolderPending{true};
std::atomic<bool> g_wideFolderPending{true};

void EnterScope() {
    if (!t_depth.present) {
        t_depth = {true, 0};
        return;
    }
    t_depth.depth = t_depth.depth + 1 < 0 ? 0 : t_depth.depth + 1;
}

void LeaveScope() {
    if (!t_depth.present) {
        t_depth = {true, 0};
        return;
    }
    t_depth.depth = t_depth.depth - 1 < 0 ? 0 : t_depth.depth - 1;
}

std::string FormatLocal(time_t seconds, const char* format) {
    struct tm local {};
    localtime_r(&seconds, &local);
    char text[64];
    size_t n = strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}

// Other writers wait until the first has made the folder, or their first lines would find none.
void CreateLogFolderOnce(std::atomic<bool>& pending) {
    static std::mutex creating;
    if (!pending.load()) return;
    std::lock_guard g(creating);
    if (!pending.load()) return;
    std::wstring folder = GetModuleDirW() + L"Log";
    CreateDirectoryW(folder.c_str(), nullptr); // already there or not allowed: the lines will tell
    pending = false;
}

// "<folder>Log/<name>.<hour>.<pid>.<tid>.data" for the hour of `now`.
std::string LogFilePath(time_t now) {
    return platform::win32::FormatA("%sLog/%s.%s.%d.%d.data", GetModuleDirA(), GetModuleNameA(),
                                    FormatLocal(now, "%Y-%m-%d_%H"), GetCurrentProcessId(),
                                    GetCurrentThreadId());
}

void AppendLine(std::atomic<bool>& folderPending, const std::string& text) {
    try {
        time_t now = time(nullptr);
        std::string line = GetTimeStampStringA();
        CreateLogFolderOnce(folderPending);
        std::string path = LogFilePath(now);
        line += " - ";
        line += text;
        line += "\r\n";
        // Shared append; close-on-exec so that children started meanwhile never hold the file.
        FILE* file = fopen(path.c_str(), "abe");
        if (!file) return;
        fwrite(line.data(), 1, line.size(), file);
        fflush(file);
        fclose(file);
    } catch (...) {
        // A lost line never reaches the caller.
    }
}

} // namespace

std::string GetTimeStampStringA() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return FormatLocal(now.tv_sec, "%F %T") +
           platform::win32::FormatA(":%03d", static_cast<int>(now.tv_nsec / 1000000));
}

std::wstring GetTimeStampStringW() { return platform::win32::Utf8ToWide(GetTimeStampStringA()); }

std::string RepeatStringA(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

std::wstring RepeatStringW(const std::wstring& text, int count) {
    std::wstring out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

void WriteLogLineA(const std::string& text) { AppendLine(g_narrowFolderPending, text); }

void WriteLogLineW(const std::wstring& text) {
    try {
        AppendLine(g_wideFolderPending, platform::win32::WideToUtf8(text));
    } catch (...) {
    }
}

namespace common_log {

int CurrentDepth() {
    if (!t_depth.present) t_depth = {true, 0};
    return t_depth.depth;
}

void SetWideLogDepthSeparate(bool separate) { g_wideDepthSeparate = separate; }
bool WideLogDepthSeparate() { return g_wideDepthSeparate; }

std::string ComposeA(int depth, const char* format, bool formatted, std::string message) {
    std::string line = RepeatStringA("----", depth);
    line += formatted ? message : std::string(format ? format : "");
    return line;
}

std::wstring ComposeW(int depth, const wchar_t* format, bool formatted, std::wstring message) {
    std::wstring line = RepeatStringW(L"----", depth);
    line += formatted ? message : std::wstring(format ? format : L"");
    return line;
}

} // namespace common_log

CScopeLog::CScopeLog(std::string name, int kind) : m_name(std::move(name)), m_kind(kind) {
    EnterScope();
    if (m_kind == 0)
        LogPrintfA("%s Enter", m_name);
    else if (m_kind == 1)
        LogPrintfA("%s Created", m_name);
}

CScopeLog::~CScopeLog() {
    if (m_kind == 0)
        LogPrintfA("%s Exit", m_name);
    else if (m_kind == 1)
        LogPrintfA("%s Destroyed", m_name);
    LeaveScope();
}
