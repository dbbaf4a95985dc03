#pragma once
// Libraries loaded by full path, entry points bound by name or ordinal, module paths.
//
// An HMODULE is the address of the layer's record of the module: the executable has one, each of the
// built-in modules "kernel32", "ntdll" and "dbghelp" has one, and each loaded library has one for as
// long as it stays loaded. A library may export two hooks (platform/mfc provides them):
//   extern "C" BOOL platform_module_attach(HMODULE self);  // after the open; FALSE refuses the load
//   extern "C" void platform_module_detach();              // before the close, and after a refusal
#include <string>

#include "win32/types.h"

// Opens an absolute path (never searched for) or a built-in module name ("kernel32", "ntdll",
// "dbghelp", in any case, ".dll" optional). Anything else: NULL with ERROR_MOD_NOT_FOUND. A refusing
// attach hook: NULL with ERROR_DLL_INIT_FAILED. A second load of a loaded library only counts up.
HMODULE LoadLibraryW(LPCWSTR fileName);
HMODULE LoadLibraryA(LPCSTR fileName);
// As LoadLibraryW; file must be NULL and flags 0 or LOAD_WITH_ALTERED_SEARCH_PATH (nothing is searched).
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags);
// Counts down; at zero runs the detach hook, then closes the library. Built-in modules and the
// executable stay loaded.
BOOL FreeLibrary(HMODULE module);
// A name is looked up in that module only (never in the libraries it depends on); a value below
// 0x10000 is an ordinal of the module's ordinal table. Missing: NULL with ERROR_PROC_NOT_FOUND.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// NULL: the executable. Otherwise a built-in module name, or a loaded library's full path or file name.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// NULL: the executable's resolved path; a library: the full path it was loaded from; a built-in
// module: the layer's own file. A buffer too small is filled, terminated and the call returns size
// with ERROR_INSUFFICIENT_BUFFER. The narrow form writes UTF-8 and never cuts a character.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// A library's ordinal table, found by the loader under this exported name. Declare it once per
// library with PLATFORM_ORDINAL_EXPORTS; it ends with ordinal 0, which the macro appends:
//   PLATFORM_ORDINAL_EXPORTS(PLATFORM_ORDINAL(1, CreateDeviceMgr), PLATFORM_ORDINAL(2, DestroyDeviceMgr));
// PLATFORM_ORDINAL exports by number only; PLATFORM_ORDINAL_NAMED also answers GetProcAddress by the
// function's name, even when the function itself has hidden visibility.
struct PlatformOrdinalExport {
    WORD ordinal;
    const char* name;
    void* address;
};
#define PLATFORM_ORDINAL(number, function) {number, nullptr, reinterpret_cast<void*>(&function)}
#define PLATFORM_ORDINAL_NAMED(number, function) {number, #function, reinterpret_cast<void*>(&function)}
#define PLATFORM_ORDINAL_EXPORTS(...)                                                                    \
    extern "C" __attribute__((visibility("default"))) const PlatformOrdinalExport platform_ordinal_exports[] = { \
        __VA_ARGS__, {0, nullptr, nullptr}}

namespace platform::win32 {
// The executable's folder with a trailing '/'.
std::wstring GetProgramFolder();
} // namespace platform::win32

namespace platform::win32::detail {
// Adds an entry point to a built-in module: "kernel32", "ntdll" or "dbghelp" (lower case, no ".dll").
// Areas register their own functions from a static initialiser in the file that defines them:
//   static const bool registered = platform::win32::detail::RegisterPseudoExport(
//       "dbghelp", "MiniDumpWriteDump", reinterpret_cast<void*>(&MiniDumpWriteDump));
// Returns false (and registers nothing) for another module name or a null name or address; a second
// registration of a name replaces the first.
bool RegisterPseudoExport(const char* module, const char* name, void* address);
} // namespace platform::win32::detail
