// The user's temporary folder and temporary file names.
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <mutex>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_path.h"
#include "private_folder.h"
#include "win32/errors.h"
#include "win32/file.h"
#include "win32/text.h"

using namespace platform::win32;
using namespace platform::win32::detail;

namespace {
std::mutex g_baseLock;
std::string& Base() {
    static std::string* base = new std::string("/tmp");
    return *base;
}

std::wstring Hex(UINT value) {
    std::wstring out;
    do {
        out.insert(out.begin(), L"0123456789ABCDEF"[value & 0xF]);
        value >>= 4;
    } while (value);
    return out;
}

bool CopyName(const std::wstring& name, LPWSTR out) {
    if (name.size() >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    wmemcpy(out, name.c_str(), name.size() + 1);
    return true;
}
} // namespace

namespace platform::test {
void SetTempFolderBase(const char* base) {
    std::lock_guard g(g_baseLock);
    Base() = base && *base ? base : "/tmp";
}
} // namespace platform::test

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer) {
    std::wstring folder;
    const char* env = std::getenv("TMPDIR");
    if (env && env[0] == '/') {
        folder = Utf8ToWide(env);
        if (folder.back() != L'/') folder += L'/';
    }
    // Callers hold MAX_PATH characters; a longer $TMPDIR is passed over like a relative one.
    if (folder.empty() || folder.size() >= MAX_PATH) {
        std::string base;
        {
            std::lock_guard g(g_baseLock);
            base = Base();
        }
        // Private like the Windows user temp folder: a shared /tmp would let others plant it first.
        std::string fallback = base + "/win32-" + std::to_string(getuid()) + "-tmp";
        if (!EnsurePrivateFolder(fallback)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
        folder = Utf8ToWide(fallback + "/");
    }
    if (!buffer || bufferLength <= folder.size()) return static_cast<DWORD>(folder.size() + 1);
    wmemcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<DWORD>(folder.size());
}

UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefixString, UINT unique, LPWSTR tempFileName) {
    if (!pathName || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring folder = pathName;
    for (auto& c : folder)
        if (c == L'\\') c = L'/';
    if (!folder.empty() && folder.back() != L'/') folder += L'/';
    const std::wstring prefix = prefixString ? std::wstring(prefixString).substr(0, 3) : std::wstring();
    auto nameFor = [&](UINT u) { return folder + prefix + Hex(u) + L".TMP"; };

    unique &= 0xFFFF;
    if (unique) return CopyName(nameFor(unique), tempFileName) ? unique : 0;

    // Numbers are tried from a random start, so that callers in parallel rarely collide.
    uint16_t start = 0;
    if (getrandom(&start, sizeof start, 0) != sizeof start) start = static_cast<uint16_t>(getpid());
    for (UINT i = 0; i < 0xFFFF; ++i) {
        UINT u = (start + i) % 0xFFFF + 1;
        std::wstring name = nameFor(u);
        std::string path;
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        if (!LocalPath(name.c_str(), path)) return 0;
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) {
            close(fd);
            CopyName(name, tempFileName);
            return u;
        }
        if (errno != EEXIST) {
            SetLastErrorForPath(errno, path);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}
