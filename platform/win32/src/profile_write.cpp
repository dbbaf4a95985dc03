// WritePrivateProfileStringW: read, edit and atomically replace an ini file.
//
// Locking: the read-modify-write runs under an in-process mutex for the file and an flock on the file's
// folder. The folder is the lock because its inode stays the same across the rename that replaces the
// file (a lock on the file itself would be left on the old inode), it exists before the file does, and it
// needs no lock file beside the settings. Readers take no lock: they see the old or the new file.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_path.h"
#include "profile_parse.h"
#include "profile_path.h"
#include "win32/errors.h"
#include "win32/profile.h"
#include "win32/text.h"

using namespace platform::win32;
using namespace platform::win32::detail;

namespace {
BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

bool HoldsLineBreak(LPCWSTR text) {
    return text && std::wcspbrk(text, L"\r\n");
}

std::mutex& FileMutex(const std::string& path) {
    static std::mutex stripes[16];
    return stripes[std::hash<std::string>{}(path) % 16];
}

class FolderLock {
public:
    explicit FolderLock(const std::string& folder) {
        m_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0) return;
        while (flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                int err = errno;
                close(m_fd);
                m_fd = -1;
                errno = err;
                return;
            }
        }
    }
    ~FolderLock() {
        if (m_fd >= 0) close(m_fd); // releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd = -1;
};

void Erase(std::string& bytes, size_t from, size_t to) {
    bytes.erase(from, to - from);
}

// The edited bytes, or nothing when the file stays as it is.
std::optional<std::string> Edit(const IniFile& ini, const std::string& section,
                                const std::wstring& sectionName, const std::string* key,
                                const std::wstring& keyName, const std::string* value) {
    std::string bytes = ini.bytes;
    const auto& lines = ini.lines;
    auto sections = FindSections(ini, sectionName);
    auto endOf = [&](size_t endLine) { return endLine < lines.size() ? lines[endLine].start : bytes.size(); };

    if (!key) { // delete the section, every part of it, from its header to the next header
        if (sections.empty()) return std::nullopt;
        for (auto s = sections.rbegin(); s != sections.rend(); ++s)
            Erase(bytes, lines[s->header].start, endOf(s->endLine));
        return bytes;
    }
    if (!value) { // delete the key, every line of it, so that no later one shows through
        bool changed = false;
        for (auto s = sections.rbegin(); s != sections.rend(); ++s)
            for (size_t i = s->endLine; i-- > s->header + 1;)
                if (lines[i].kind == IniLine::kKey && lines[i].name == keyName) {
                    Erase(bytes, lines[i].start, lines[i].next);
                    changed = true;
                }
        if (!changed) return std::nullopt;
        return bytes;
    }

    const std::string entry = *key + "=" + *value;
    size_t found = FindKey(ini, sections, keyName);
    if (found < lines.size()) {
        bytes.replace(lines[found].start, lines[found].end - lines[found].start, entry);
        return bytes;
    }
    if (!sections.empty()) {
        // After the section's last key (or its header), so that blank lines and comments that lead into
        // the next section stay where they are.
        size_t after = sections.front().header;
        for (size_t i = after + 1; i < sections.front().endLine; ++i)
            if (lines[i].kind == IniLine::kKey) after = i;
        const IniLine& line = lines[after];
        std::string insert = (line.next == line.end ? ini.lineEnd : "") + entry + ini.lineEnd;
        bytes.insert(line.next, insert);
        return bytes;
    }
    const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (bytes.size() > (bom ? 3u : 0u) && bytes.back() != '\n') bytes += ini.lineEnd;
    bytes += "[" + section + "]" + ini.lineEnd + entry + ini.lineEnd;
    return bytes;
}

bool WriteAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the new contents beside the file and renames them over it; the old file stays whole on failure.
BOOL Replace(int folderFd, const std::string& name, const std::string& path, const std::string& bytes,
             const struct stat* old) {
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        uint64_t r = 0;
        if (getrandom(&r, sizeof r, 0) != sizeof r) r = static_cast<uint64_t>(getpid()) * 7919 + attempt;
        temp = "." + name + "." + std::to_string(r) + ".tmp";
        fd = openat(folderFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fail(ErrorForPath(errno, path));
    bool ok = WriteAll(fd, bytes);
    if (ok && old) ok = fchmod(fd, old->st_mode & 07777) == 0;
    // Keeping another owner needs privilege; without it the file becomes the writer's.
    if (ok && old && fchown(fd, old->st_uid, old->st_gid) != 0 && errno != EPERM) ok = false;
    ok = ok && fsync(fd) == 0;
    int err = errno;
    if (close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && renameat(folderFd, temp.c_str(), folderFd, name.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        unlinkat(folderFd, temp.c_str(), 0);
        return Fail(ErrorForPath(err, path));
    }
    fsync(folderFd); // the rename itself; a failure here loses nothing already written
    return TRUE;
}
} // namespace

BOOL WritePrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR value, LPCWSTR fileName) {
    std::string path;
    if (!appName || !IniPath(fileName, path)) return Fail(ERROR_INVALID_PARAMETER);
    // A line break would start a line of its own: another key or section written from outside text.
    if (HoldsLineBreak(appName) || HoldsLineBreak(keyName) || HoldsLineBreak(value))
        return Fail(ERROR_INVALID_PARAMETER);

    // A symlinked ini file is written through: the link stays and its target is replaced.
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        if (!realpath(path.c_str(), target)) return Fail(ErrorForPath(errno, path));
        path = target;
    }
    const std::string folder = FolderOf(path);
    const std::string name = LastComponent(path);

    std::lock_guard inProcess(FileMutex(path));
    FolderLock lock(folder);
    if (lock.Fd() < 0) return Fail(ErrorForPath(errno, path));

    IniFile ini;
    bool existed = false;
    int fd = openat(lock.Fd(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
        existed = true;
        bool ok = fstat(fd, &st) == 0 && ReadWholeFile(fd, ini.bytes);
        int err = errno;
        close(fd);
        if (!ok) return Fail(ErrorForPath(err, path));
        // Folders and read-only files (no write bits) are not written, although the rename could.
        if (!S_ISREG(st.st_mode) || !(st.st_mode & 0222)) return Fail(ERROR_ACCESS_DENIED);
    } else if (errno != ENOENT) {
        return Fail(ErrorForPath(errno, path));
    }
    ParseIni(ini);

    const std::string section = WideToUtf8(appName);
    const std::string key = keyName ? WideToUtf8(keyName) : std::string();
    const std::string text = value ? WideToUtf8(value) : std::string();
    auto edited = Edit(ini, section, IniName(appName), keyName ? &key : nullptr,
                       keyName ? IniName(keyName) : std::wstring(), value ? &text : nullptr);
    if (!edited) return TRUE; // nothing to delete
    return Replace(lock.Fd(), name, path, *edited, existed ? &st : nullptr);
}
