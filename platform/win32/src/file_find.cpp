// Directory searches: FindFirstFileW, FindNextFileW, FindClose.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <vector>

#include "file_path.h"
#include "handles.h"
#include "win32/errors.h"
#include "win32/file.h"
#include "win32/text.h"

using namespace platform::win32;
using namespace platform::win32::detail;

namespace {
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;

class FindObject : public KernelObject {
public:
    explicit FindObject(std::vector<WIN32_FIND_DATAW> entries) : m_entries(std::move(entries)) {}

    bool Next(WIN32_FIND_DATAW& data) {
        std::lock_guard g(m_lock);
        if (m_next >= m_entries.size()) return false;
        data = m_entries[m_next++];
        return true;
    }

private:
    std::mutex m_lock;
    std::vector<WIN32_FIND_DATAW> m_entries;
    size_t m_next = 0;
};

// 100-nanosecond units since 1601-01-01 UTC.
FILETIME ToFileTime(const struct statx_timestamp& t) {
    int64_t ticks = (t.tv_sec + kSecondsFrom1601To1970) * 10000000 + t.tv_nsec / 100;
    auto u = static_cast<uint64_t>(std::max<int64_t>(ticks, 0));
    return {static_cast<DWORD>(u), static_cast<DWORD>(u >> 32)};
}

// Follows symlinks; a dangling one describes itself.
bool StatEntry(int dirFd, const char* name, struct statx& sx) {
    constexpr unsigned kMask = STATX_BASIC_STATS | STATX_BTIME;
    if (statx(dirFd, name, 0, kMask, &sx) == 0) return true;
    return errno == ENOENT && statx(dirFd, name, AT_SYMLINK_NOFOLLOW, kMask, &sx) == 0;
}

bool Fill(WIN32_FIND_DATAW& data, const struct statx& sx, const std::wstring& name) {
    if (name.size() >= MAX_PATH) return false;
    std::memset(&data, 0, sizeof data);
    const bool folder = S_ISDIR(sx.stx_mode);
    if (folder) data.dwFileAttributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(sx.stx_mode & 0222)) data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    if (!data.dwFileAttributes) data.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    data.ftLastWriteTime = ToFileTime(sx.stx_mtime);
    data.ftLastAccessTime = ToFileTime(sx.stx_atime);
    data.ftCreationTime = (sx.stx_mask & STATX_BTIME) ? ToFileTime(sx.stx_btime) : data.ftLastWriteTime;
    const uint64_t size = folder ? 0 : sx.stx_size;
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
    std::wmemcpy(data.cFileName, name.c_str(), name.size() + 1);
    return true;
}

std::wstring Upper(std::wstring text) {
    for (auto& c : text)
        c = ToUpperInvariant(c);
    return text;
}

// '*' matches any run of characters, '?' exactly one; both texts are upper-cased already.
bool Match(const wchar_t* pattern, const wchar_t* name) {
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*name) {
        if (*pattern == L'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == L'?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == L'*')
        ++pattern;
    return !*pattern;
}

// The Windows rule: a trailing ".*" also matches names without an extension, so "*.*" matches every name.
bool Matches(const std::wstring& pattern, const std::wstring& name) {
    if (Match(pattern.c_str(), name.c_str())) return true;
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, L".*") == 0)
        return Match(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
    return false;
}

struct Candidate {
    int rank; // "." 0, ".." 1, every other name 2
    std::wstring upper;
    std::string raw;
    WIN32_FIND_DATAW data;
};

bool ListFolder(const std::string& folder, const std::wstring& pattern, std::vector<WIN32_FIND_DATAW>& out) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                         : ErrorForPath(errno, folder));
        return false;
    }
    const std::wstring upperPattern = Upper(pattern);
    std::vector<Candidate> found;
    while (dirent* entry = readdir(dir)) {
        std::wstring name = Utf8ToWide(entry->d_name);
        std::wstring upper = Upper(name);
        if (!Matches(upperPattern, upper)) continue;
        struct statx sx;
        Candidate c{2, std::move(upper), entry->d_name, {}};
        if (c.raw == ".") c.rank = 0;
        if (c.raw == "..") c.rank = 1;
        // Entries that vanished since the listing are left out.
        if (StatEntry(dirfd(dir), entry->d_name, sx) && Fill(c.data, sx, name)) found.push_back(std::move(c));
    }
    closedir(dir);
    // Names equal when upper-cased keep a fixed order by their bytes.
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.upper != b.upper) return a.upper < b.upper;
        return a.raw < b.raw;
    });
    for (auto& c : found)
        out.push_back(c.data);
    return true;
}
} // namespace

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findFileData) {
    if (!findFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string path;
    if (!LocalPath(fileName, path)) return INVALID_HANDLE_VALUE;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    const std::wstring last = Utf8ToWide(path.substr(slash + 1));
    if (last.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    std::vector<WIN32_FIND_DATAW> entries;
    if (last.find_first_of(L"*?") == std::wstring::npos) {
        // Without wildcards the search names one entry, file or folder, spelled as it is on disk.
        struct statx sx;
        WIN32_FIND_DATAW data;
        if (!StatEntry(AT_FDCWD, path.c_str(), sx)) {
            SetLastErrorForPath(errno, path);
            return INVALID_HANDLE_VALUE;
        }
        if (Fill(data, sx, last)) entries.push_back(data);
    } else if (!ListFolder(folder, last, entries)) {
        return INVALID_HANDLE_VALUE;
    }
    if (entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_shared<FindObject>(std::move(entries));
    search->Next(*findFileData);
    SetLastError(ERROR_SUCCESS);
    return Insert(std::move(search));
}

BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findFileData) {
    auto search = LookupAs<FindObject>(findFile);
    if (!search) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!findFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!search->Next(*findFileData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE findFile) {
    if (!LookupAs<FindObject>(findFile) || !Remove(findFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
