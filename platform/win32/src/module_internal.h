#pragma once
// The loader's module records, shared by loading, module paths, resources and version information.
#include <cstdint>
#include <mutex>
#include <string>

#include "win32/types.h"

namespace platform::win32::detail {

enum class ModuleKind { Executable, Library, Builtin };
enum class ModuleState { Attaching, Attached, Detached };

struct Module {
    ModuleKind kind;
    std::string builtinName; // "kernel32", "ntdll", "dbghelp" for built-in modules
    std::wstring path;       // a library: the path it was loaded from
    void* handle = nullptr;  // dlopen handle; the executable's is dlopen(NULL)
    const void* linkMap = nullptr;
    unsigned count = 0;
    ModuleState state = ModuleState::Attached;
    uint64_t attachOrder = 0; // completion order of the attach, for detaching at exit
    void (*detach)() = nullptr;
};

inline HMODULE ToHandle(Module* m) { return reinterpret_cast<HMODULE>(m); }

// One recursive lock for every loader operation: attach and detach hooks load and free libraries.
std::recursive_mutex& LoaderLock();

// The record of h (NULL = the executable) while it is loaded; null otherwise. Hold LoaderLock().
Module* FindModule(HMODULE h);
// The record of the executable or a loaded library whose file is `path` (same name, or the same
// file by device and inode); null when none. Hold LoaderLock().
Module* FindModuleByFile(const std::wstring& path);
// Address of `symbol` defined in m's own file, never in a library m depends on; null when absent.
void* OwnSymbol(const Module& m, const char* symbol);

// Built-in modules.
Module* FindBuiltinModule(const wchar_t* name);
bool IsBuiltinModule(const Module* m);
void* BuiltinExport(const Module& m, const char* name);

// The executable's path: the test override or the resolved /proc/self/exe, cached.
std::wstring ExecutablePath();
// Path of the layer's own library file (what the built-in modules report).
std::wstring LayerPath();

} // namespace platform::win32::detail
