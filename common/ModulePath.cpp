#include <string>
#include <vector>

#include "Log.h"

namespace {

struct ModulePaths {
    std::wstring fullW, dirW, nameW;
    std::string fullA, dirA, nameA;
};

std::wstring ExecutablePath() {
    // Linux paths are not bound to MAX_PATH: grow until the whole path fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

// Filled completely before any thread can see it (a function-local static is initialised once), and
// never destroyed, so that lines logged while the process exits still find it.
const ModulePaths& Paths() {
    static const ModulePaths* paths = [] {
        auto* p = new ModulePaths;
        p->fullW = ExecutablePath();
        size_t slash = p->fullW.rfind(L'/');
        p->dirW = slash == std::wstring::npos ? std::wstring() : p->fullW.substr(0, slash + 1);
        p->nameW = slash == std::wstring::npos ? p->fullW : p->fullW.substr(slash + 1);
        p->fullA = platform::win32::WideToUtf8(p->fullW);
        p->dirA = platform::win32::WideToUtf8(p->dirW);
        p->nameA = platform::win32::WideToUtf8(p->nameW);
        return p;
    }();
    return *paths;
}

} // namespace

const std::string& GetModuleFullPathA() { return Paths().fullA; }
const std::wstring& GetModuleFullPathW() { return Paths().fullW; }
const std::string& GetModuleDirA() { return Paths().dirA; }
const std::wstring& GetModuleDirW() { return Paths().dirW; }
const std::string& GetModuleNameA() { return Paths().nameA; }
const std::wstring& GetModuleNameW() { return Paths().nameW; }
