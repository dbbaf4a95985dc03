// Process snapshots: the calling user's running processes read from /proc once, walked by handle.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "handles.h"
#include "win32/errors.h"
#include "win32/text.h"
#include "win32/toolhelp.h"

namespace platform::win32::detail {
namespace {

struct SnapshotEntry {
    DWORD pid;
    std::wstring name;
};

class ProcessSnapshot : public KernelObject {
public:
    explicit ProcessSnapshot(std::vector<SnapshotEntry> entries) : m_entries(std::move(entries)) {}

    // Copies the first entry (`first`) or the one after the last handed out; false past the end.
    bool Read(bool first, PROCESSENTRY32W& out) {
        std::lock_guard g(m_lock);
        if (first) m_next = 0;
        if (m_next >= m_entries.size()) return false;
        const SnapshotEntry& e = m_entries[m_next++];
        out.th32ProcessID = e.pid;
        size_t n = std::min(e.name.size(), static_cast<size_t>(MAX_PATH - 1));
        e.name.copy(out.szExeFile, n);
        out.szExeFile[n] = 0;
        return true;
    }

private:
    const std::vector<SnapshotEntry> m_entries;
    std::mutex m_lock;
    size_t m_next = 0;
};

bool ParsePid(const char* name, DWORD& pid) {
    if (!*name) return false;
    unsigned long value = 0;
    for (const char* p = name; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + static_cast<unsigned long>(*p - '0');
        if (value > UINT32_MAX) return false;
    }
    pid = static_cast<DWORD>(value);
    return pid != 0;
}

// From /proc/<pid>/status: whether the process is still running (not a zombie) and its real user.
bool ReadStatus(const std::string& dir, bool& running, uid_t& realUser) {
    std::ifstream status(dir + "/status");
    if (!status) return false;
    bool haveState = false, haveUid = false;
    std::string line;
    while ((!haveState || !haveUid) && std::getline(status, line)) {
        if (line.rfind("State:", 0) == 0) {
            size_t at = line.find_first_not_of(" \t", 6);
            running = at != std::string::npos && line[at] != 'Z' && line[at] != 'X';
            haveState = true;
        } else if (line.rfind("Uid:", 0) == 0) {
            std::istringstream fields(line.substr(4));
            haveUid = static_cast<bool>(fields >> realUser);
        }
    }
    return haveState && haveUid;
}

std::string ExecutableName(const std::string& dir) {
    char target[PATH_MAX];
    ssize_t n = readlink((dir + "/exe").c_str(), target, sizeof target);
    if (n > 0 && static_cast<size_t>(n) < sizeof target) {
        std::string path(target, static_cast<size_t>(n));
        // The kernel marks an executable that was replaced or removed since the start.
        constexpr std::string_view kDeleted = " (deleted)";
        if (path.size() > kDeleted.size() && path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
            path.resize(path.size() - kDeleted.size());
        size_t slash = path.rfind('/');
        std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        if (!base.empty()) return base;
    }
    // Kernel threads and executables the caller may not read: the short command name.
    std::ifstream comm(dir + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace
} // namespace platform::win32::detail

using namespace platform::win32;
using namespace platform::win32::detail;

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
    if (flags != TH32CS_SNAPPROCESS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    DIR* proc = opendir("/proc");
    if (!proc) {
        SetLastErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    const uid_t me = getuid();
    std::vector<SnapshotEntry> entries;
    while (dirent* d = readdir(proc)) {
        DWORD pid = 0;
        if (!ParsePid(d->d_name, pid)) continue;
        std::string dir = std::string("/proc/") + d->d_name;
        bool running = false;
        uid_t owner = 0;
        // A process that ended while the list was read has no status any more: it is not listed.
        if (!ReadStatus(dir, running, owner) || !running || owner != me) continue;
        std::string name = ExecutableName(dir);
        if (name.empty()) continue;
        entries.push_back({pid, Utf8ToWide(name)});
    }
    closedir(proc);
    std::sort(entries.begin(), entries.end(), [](const SnapshotEntry& a, const SnapshotEntry& b) { return a.pid < b.pid; });
    return Insert(std::make_shared<ProcessSnapshot>(std::move(entries)));
}

namespace {

BOOL ReadSnapshot(HANDLE snapshot, LPPROCESSENTRY32W entry, bool first) {
    auto object = LookupAs<ProcessSnapshot>(snapshot);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!entry || entry->dwSize < sizeof(PROCESSENTRY32W)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!object->Read(first, *entry)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) { return ReadSnapshot(snapshot, entry, true); }
BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) { return ReadSnapshot(snapshot, entry, false); }
