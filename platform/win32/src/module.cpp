// Loading and freeing libraries, their attach and detach hooks, entry-point lookup.
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "module_internal.h"
#include "win32/errors.h"
#include "win32/misc.h"
#include "win32/module.h"
#include "win32/text.h"

namespace platform::win32::detail {
namespace {

struct Loader {
    std::recursive_mutex lock;
    Module executable;
    std::vector<Module*> libraries; // loaded ones and those still attaching, in the order they were opened
    uint64_t attachCount = 0;

    Loader() {
        executable.kind = ModuleKind::Executable;
        executable.handle = dlopen(nullptr, RTLD_NOW);
        executable.count = 1;
        link_map* map = nullptr;
        if (executable.handle && dlinfo(executable.handle, RTLD_DI_LINKMAP, &map) == 0) executable.linkMap = map;
    }
};

Loader& loader() {
    static Loader* l = new Loader; // never destroyed: libraries are freed and asked for from exit handlers
    return *l;
}

std::wstring_view FileName(std::wstring_view path) {
    size_t slash = path.rfind(L'/');
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

bool SameFile(const struct stat& a, const std::wstring& path) {
    struct stat b;
    return stat(WideToUtf8(path).c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Hooks run inside the loader lock; an exception out of one counts as a refusal and goes no further.
BOOL RunAttach(Module& m) {
    auto attach = reinterpret_cast<BOOL (*)(HMODULE)>(OwnSymbol(m, "platform_module_attach"));
    if (!attach) return TRUE;
    try {
        return attach(ToHandle(&m));
    } catch (...) {
        return FALSE;
    }
}

void RunDetach(Module& m) {
    if (!m.detach) return;
    try {
        m.detach();
    } catch (...) {
    }
}

void Unload(Module* m) {
    auto& libs = loader().libraries;
    libs.erase(std::remove(libs.begin(), libs.end(), m), libs.end());
    dlclose(m->handle);
    delete m;
}

// Libraries still attached at a normal exit are detached in the reverse order of their attaching,
// before their static objects go. Registered after each fresh load, so that it runs before the
// destructors that library's open registered.
void DetachAtExit() {
    auto& l = loader();
    std::lock_guard g(l.lock);
    for (;;) {
        Module* last = nullptr;
        for (Module* m : l.libraries)
            if (m->state == ModuleState::Attached && (!last || m->attachOrder > last->attachOrder)) last = m;
        if (!last) return;
        last->state = ModuleState::Detached;
        RunDetach(*last);
    }
}

const PlatformOrdinalExport* OrdinalTable(const Module& m) {
    return static_cast<const PlatformOrdinalExport*>(OwnSymbol(m, "platform_ordinal_exports"));
}

void* LookUp(const Module& m, LPCSTR procName) {
    if (IS_INTRESOURCE(procName)) {
        WORD ordinal = LOWORD(procName);
        const PlatformOrdinalExport* table = ordinal ? OrdinalTable(m) : nullptr;
        for (auto* e = table; e && e->ordinal; ++e)
            if (e->ordinal == ordinal) return e->address;
        return nullptr;
    }
    if (m.kind == ModuleKind::Builtin) return BuiltinExport(m, procName);
    if (void* address = OwnSymbol(m, procName)) return address;
    for (auto* e = OrdinalTable(m); e && e->ordinal; ++e)
        if (e->name && std::strcmp(e->name, procName) == 0) return e->address;
    return nullptr;
}

} // namespace

std::recursive_mutex& LoaderLock() { return loader().lock; }

Module* FindModule(HMODULE h) {
    auto& l = loader();
    if (!h) return &l.executable;
    auto* m = reinterpret_cast<Module*>(h);
    if (m == &l.executable || IsBuiltinModule(m)) return m;
    auto it = std::find(l.libraries.begin(), l.libraries.end(), m);
    return it == l.libraries.end() ? nullptr : *it;
}

Module* FindModuleByFile(const std::wstring& path) {
    auto& l = loader();
    std::wstring exe = ExecutablePath();
    if (path == exe) return &l.executable;
    for (Module* m : l.libraries)
        if (m->count && m->path == path) return m;
    struct stat target;
    if (stat(WideToUtf8(path).c_str(), &target) != 0) return nullptr;
    if (SameFile(target, exe)) return &l.executable;
    for (Module* m : l.libraries)
        if (m->count && SameFile(target, m->path)) return m;
    return nullptr;
}

void* OwnSymbol(const Module& m, const char* symbol) {
    if (!m.handle) return nullptr;
    void* address = dlsym(m.handle, symbol);
    if (!address) return nullptr;
    // dlsym also searches the libraries m depends on; only m's own definitions count.
    Dl_info info;
    link_map* owner = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || owner != m.linkMap)
        return nullptr;
    return address;
}

} // namespace platform::win32::detail

using namespace platform::win32::detail;

HMODULE LoadLibraryW(LPCWSTR fileName) {
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (Module* builtin = FindBuiltinModule(fileName)) return ToHandle(builtin);
    // Only an absolute path is opened: nothing is searched, so no folder can plant a library.
    if (fileName[0] != L'/') {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    auto& l = loader();
    std::lock_guard g(l.lock);
    void* handle = dlopen(platform::win32::WideToUtf8(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // The reason (missing file, unresolved symbol, wrong format) goes to the debugger output.
        if (const char* reason = dlerror()) OutputDebugStringA((std::string("LoadLibrary: ") + reason + "\n").c_str());
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    for (Module* m : l.libraries) {
        if (m->handle != handle) continue;
        dlclose(handle); // the record holds one reference for all its loads
        if (m->count == 0) { // its last free is running its detach hook
            SetLastError(ERROR_BUSY);
            return nullptr;
        }
        ++m->count;
        return ToHandle(m);
    }
    auto* m = new Module;
    m->kind = ModuleKind::Library;
    m->path = fileName;
    m->handle = handle;
    m->count = 1;
    m->state = ModuleState::Attaching;
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0) m->linkMap = map;
    m->detach = reinterpret_cast<void (*)()>(OwnSymbol(*m, "platform_module_detach"));
    l.libraries.push_back(m); // visible to its own attach hook (module paths, nested loads)
    if (!RunAttach(*m)) {
        m->count = 0;
        m->state = ModuleState::Detached;
        RunDetach(*m);
        Unload(m);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    m->state = ModuleState::Attached;
    m->attachOrder = ++l.attachCount;
    std::atexit(DetachAtExit);
    return ToHandle(m);
}

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadLibraryW(platform::win32::Utf8ToWide(fileName).c_str());
}

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags) {
    if (file || (flags & ~static_cast<DWORD>(LOAD_WITH_ALTERED_SEARCH_PATH))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadLibraryW(fileName);
}

BOOL FreeLibrary(HMODULE module) {
    auto& l = loader();
    std::lock_guard g(l.lock);
    Module* m = module ? FindModule(module) : nullptr;
    if (!m) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    if (m->kind != ModuleKind::Library) return TRUE;
    // The last reference cannot go while the attach hook runs, nor twice while the detach hook runs.
    if (m->count == 0 || (m->count == 1 && m->state == ModuleState::Attaching)) {
        SetLastError(ERROR_BUSY);
        return FALSE;
    }
    if (--m->count > 0) return TRUE;
    if (m->state == ModuleState::Attached) {
        m->state = ModuleState::Detached;
        RunDetach(*m);
    }
    Unload(m);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    std::lock_guard g(LoaderLock());
    Module* m = FindModule(module);
    if (!m) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* address = procName ? LookUp(*m, procName) : nullptr;
    if (!address) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(address);
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    auto& l = loader();
    if (!moduleName) return ToHandle(&l.executable);
    if (Module* builtin = FindBuiltinModule(moduleName)) return ToHandle(builtin);
    std::lock_guard g(l.lock);
    std::wstring_view name = moduleName;
    for (Module* m : l.libraries)
        if (m->count && (m->path == name || FileName(m->path) == name)) return ToHandle(m);
    std::wstring exe = ExecutablePath();
    if (!exe.empty() && (exe == name || FileName(exe) == name)) return ToHandle(&l.executable);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}
