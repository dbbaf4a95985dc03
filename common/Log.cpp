#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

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

// The local-time text of one second and the calling thread's file for it. Both change at most once a
// second, so each thread keeps them instead of converting the time and formatting for every line.
// Plain arrays: the cache has no destructor, so lines written while the thread's other thread_local
// objects are destroyed (windows closing at its end, say) still find it intact.
struct SecondCache {
    bool valid;
    time_t second;
    char stamp[32]; // "YYYY-MM-DD HH:MM:SS"
    size_t stampLength;
    char path[4096]; // terminated
};
thread_local SecondCache t_second;

// The calling thread's file, kept open between lines: opening and closing it for every line costs more
// than the line. Each line is still one write call, so it is in the file (the kernel's) when the call
// returns and a crash of the process loses none. Constant-initialised with no destructor, like the cache.
struct KeptFile {
    int fd;
    bool threadEnding; // the closer has run: each line opens and closes the file again
};
thread_local KeptFile t_file{-1, false};

void CloseKeptFile() {
    if (t_file.fd >= 0) close(t_file.fd);
    t_file.fd = -1;
}

// Closes the thread's file when the thread ends. Lines written after it (by thread_local objects
// destroyed later) go through a file opened for the line.
struct KeptFileCloser {
    ~KeptFileCloser() {
        CloseKeptFile();
        t_file.threadEnding = true;
    }
};
thread_local KeptFileCloser t_fileCloser;

// A forked child is another process (and its thread another thread): its file name differs, and the
// parent's file is not its own.
void ForgetSecondInChild() {
    t_second.valid = false;
    CloseKeptFile();
}
[[maybe_unused]] const int g_forkHandler = pthread_atfork(nullptr, nullptr, ForgetSecondInChild);

// The stamp of the second, and the path of its file (in `path`, or in `overflow` when it is too long
// to keep).
void CurrentSecond(time_t second, std::string_view& stamp, const char*& path, std::string& overflow) {
    if (!t_second.valid || t_second.second != second) {
        const std::string text = FormatLocal(second, "%F %T");
        const std::string file = LogFilePath(second);
        if (text.size() >= sizeof t_second.stamp || file.size() >= sizeof t_second.path) {
            t_second.valid = false;
            CloseKeptFile();
            overflow = text + '\0' + file;
            stamp = std::string_view(overflow.data(), text.size());
            path = overflow.c_str() + text.size() + 1;
            return;
        }
        // Another hour's or process's file; or this one was deleted (a cleaner, a user), and lines
        // must not go on into a file no one can open. Checked once a second.
        struct stat kept {};
        if (t_file.fd >= 0 && (!t_second.valid || file != t_second.path ||
                               fstat(t_file.fd, &kept) != 0 || kept.st_nlink == 0))
            CloseKeptFile();
        text.copy(t_second.stamp, text.size());
        t_second.stampLength = text.size();
        file.copy(t_second.path, file.size());
        t_second.path[file.size()] = '\0';
        t_second.second = second;
        t_second.valid = true;
    }
    stamp = std::string_view(t_second.stamp, t_second.stampLength);
    path = t_second.path;
}

// ":mmm" of the milliseconds, without the formatter.
void AppendMilliseconds(std::string& out, long nanoseconds) {
    const int ms = static_cast<int>(nanoseconds / 1000000);
    const char text[4] = {':', char('0' + ms / 100), char('0' + ms / 10 % 10), char('0' + ms % 10)};
    out.append(text, sizeof text);
}

void AppendLine(std::atomic<bool>& folderPending, const std::string& text) {
    try {
        struct timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        CreateLogFolderOnce(folderPending);
        std::string_view stamp;
        const char* path = nullptr;
        std::string overflow;
        CurrentSecond(now.tv_sec, stamp, path, overflow);
        std::string line;
        line.reserve(stamp.size() + 4 + 3 + text.size() + 2);
        line += stamp;
        AppendMilliseconds(line, now.tv_nsec);
        line += " - ";
        line += text;
        line += "\r\n";
        // Shared append; close-on-exec so that children started meanwhile never hold the file. One
        // write call puts the whole line at the end even when other writers append at the same time.
        const bool keep = overflow.empty() && !t_file.threadEnding;
        int fd = keep ? t_file.fd : -1;
        if (fd < 0) {
            fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0) return;
            if (keep) {
                (void)&t_fileCloser; // registers the thread's closer
                t_file.fd = fd;
            }
        }
        for (size_t done = 0; done < line.size();) {
            const ssize_t n = write(fd, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += size_t(n);
        }
        if (!keep) close(fd);
    } catch (...) {
        // A lost line never reaches the caller.
    }
}

} // namespace

std::string GetTimeStampStringA() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    std::string stamp = FormatLocal(now.tv_sec, "%F %T");
    AppendMilliseconds(stamp, now.tv_nsec);
    return stamp;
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

// The message is not copied on its way into the line: a line may carry a whole configuration text.
template <class Char>
std::basic_string<Char> Compose(int depth, const Char* format, bool formatted, std::basic_string<Char> message,
                                const Char* step) {
    std::basic_string_view<Char> text;
    if (formatted) text = message;
    else if (format) text = format;
    std::basic_string<Char> line;
    line.reserve(size_t(depth > 0 ? depth : 0) * 4 + text.size());
    for (int i = 0; i < depth; ++i)
        line.append(step, 4);
    line += text;
    return line;
}

std::string ComposeA(int depth, const char* format, bool formatted, std::string message) {
    return Compose(depth, format, formatted, std::move(message), "----");
}

std::wstring ComposeW(int depth, const wchar_t* format, bool formatted, std::wstring message) {
    return Compose(depth, format, formatted, std::move(message), L"----");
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
