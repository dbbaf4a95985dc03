// The built-in modules that stand in for system libraries, and the registry of their entry points.
#include <map>
#include <string>
#include <string_view>

#include "module_internal.h"
#include "win32/misc.h"
#include "win32/module.h"

namespace platform::win32::detail {
namespace {

constexpr const char* kBuiltinNames[] = {"kernel32", "ntdll", "dbghelp"};
constexpr size_t kBuiltinCount = sizeof kBuiltinNames / sizeof kBuiltinNames[0];

struct Builtins {
    Module modules[kBuiltinCount];
    std::mutex lock; // guards exports: areas register from static initialisers of any library
    std::map<std::string, void*> exports[kBuiltinCount];

    Builtins() {
        for (size_t i = 0; i < kBuiltinCount; ++i) {
            modules[i].kind = ModuleKind::Builtin;
            modules[i].builtinName = kBuiltinNames[i];
            modules[i].count = 1;
        }
    }
};

Builtins& builtins() {
    static Builtins* b = new Builtins; // never destroyed: looked up from exit handlers
    return *b;
}

int IndexOf(std::string_view name) {
    for (size_t i = 0; i < kBuiltinCount; ++i)
        if (name == kBuiltinNames[i]) return static_cast<int>(i);
    return -1;
}

char AsciiLower(wchar_t c) { return static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + 'a' : c); }

[[maybe_unused]] const bool kKernel32Registered =
    RegisterPseudoExport("kernel32", "GetNativeSystemInfo", reinterpret_cast<void*>(&GetNativeSystemInfo));

} // namespace

bool RegisterPseudoExport(const char* module, const char* name, void* address) {
    int index = module ? IndexOf(module) : -1;
    if (index < 0 || !name || !*name || !address) return false;
    auto& b = builtins();
    std::lock_guard g(b.lock);
    b.exports[index][name] = address;
    return true;
}

Module* FindBuiltinModule(const wchar_t* name) {
    // Any case, ".dll" optional; the names are ASCII, so anything else cannot match.
    std::string folded;
    for (const wchar_t* p = name; *p; ++p) {
        if (*p > 0x7F) return nullptr;
        folded += AsciiLower(*p);
    }
    constexpr std::string_view kSuffix = ".dll";
    if (folded.size() > kSuffix.size() && folded.compare(folded.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
        folded.resize(folded.size() - kSuffix.size());
    int index = IndexOf(folded);
    return index < 0 ? nullptr : &builtins().modules[index];
}

void* BuiltinExport(const Module& m, const char* name) {
    int index = IndexOf(m.builtinName);
    if (index < 0) return nullptr;
    auto& b = builtins();
    std::lock_guard g(b.lock);
    auto it = b.exports[index].find(name);
    return it == b.exports[index].end() ? nullptr : it->second;
}

bool IsBuiltinModule(const Module* m) {
    for (const Module& builtin : builtins().modules)
        if (m == &builtin) return true;
    return false;
}

} // namespace platform::win32::detail
