// Module paths: the executable's image path (with its test override), file names of modules, the
// program folder.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "module_internal.h"
#include "win32/errors.h"
#include "win32/module.h"
#include "win32/test.h"
#include "win32/text.h"

namespace platform::win32::detail {
namespace {

struct ImagePath {
    std::mutex lock;
    std::wstring override;
    std::wstring resolved;
    bool cached = false;
};

ImagePath& imagePath() {
    static ImagePath* p = new ImagePath; // never destroyed: asked for from exit handlers
    return *p;
}

std::string ReadLink(const char* link) {
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t n = readlink(link, buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

// Copies text into a caller's buffer of `size` units: all of it, or what fits with a terminator and
// ERROR_INSUFFICIENT_BUFFER. `cut` gives the largest prefix length not above its argument that may end
// the copy (the narrow form keeps characters whole).
template <typename Ch, typename Cut>
DWORD Deliver(const std::basic_string<Ch>& text, Ch* buffer, DWORD size, Cut cut) {
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (text.size() < size) {
        std::copy(text.begin(), text.end(), buffer);
        buffer[text.size()] = 0;
        return static_cast<DWORD>(text.size());
    }
    size_t n = cut(size - 1);
    std::copy(text.begin(), text.begin() + static_cast<ptrdiff_t>(n), buffer);
    buffer[n] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

// Path of h, or false with the last error set.
bool ModulePath(HMODULE h, std::wstring& path) {
    std::lock_guard g(LoaderLock());
    Module* m = FindModule(h);
    if (!m) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return false;
    }
    switch (m->kind) {
    case ModuleKind::Executable: path = ExecutablePath(); break;
    case ModuleKind::Library: path = m->path; break;
    case ModuleKind::Builtin: path = LayerPath(); break;
    }
    if (path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    return true;
}

} // namespace

std::wstring ExecutablePath() {
    auto& p = imagePath();
    std::lock_guard g(p.lock);
    if (!p.override.empty()) return p.override;
    if (!p.cached) {
        // The kernel's link already names the target of a symlinked executable.
        p.resolved = Utf8ToWide(ReadLink("/proc/self/exe"));
        p.cached = true;
    }
    return p.resolved;
}

std::wstring LayerPath() {
    static const std::wstring path = [] {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&LayerPath), &info) || !info.dli_fname) return std::wstring();
        return Utf8ToWide(info.dli_fname);
    }();
    return path;
}

} // namespace platform::win32::detail

namespace platform::test {
void SetProcessImagePath(const std::wstring& path) {
    auto& p = win32::detail::imagePath();
    std::lock_guard g(p.lock);
    p.override = path;
}
} // namespace platform::test

namespace platform::win32 {
std::wstring GetProgramFolder() {
    std::wstring path = detail::ExecutablePath();
    return path.substr(0, path.rfind(L'/') + 1);
}
} // namespace platform::win32

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    std::wstring path;
    if (!platform::win32::detail::ModulePath(module, path)) return 0;
    return platform::win32::detail::Deliver(path, fileName, size, [](size_t n) { return n; });
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    std::wstring path;
    if (!platform::win32::detail::ModulePath(module, path)) return 0;
    std::string utf8 = platform::win32::WideToUtf8(path);
    return platform::win32::detail::Deliver(utf8, fileName, size, [&](size_t n) {
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n; // not inside a character
        return n;
    });
}
