// Resources the build embedded into a module, found through the module's exported table.
#include "module_internal.h"
#include "win32/errors.h"
#include "win32/resource.h"

namespace {
using namespace platform::win32::detail;

const PlatformResourceTable* TableOf(const Module& m) {
    return static_cast<const PlatformResourceTable*>(OwnSymbol(m, "platform_resource_table"));
}

wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; }

// Integers match integers; names match names without regard to case (stored names are ASCII).
bool Matches(const char* stored, LPCWSTR wanted) {
    bool storedIsNumber = IS_INTRESOURCE(stored);
    bool wantedIsNumber = IS_INTRESOURCE(wanted);
    if (storedIsNumber || wantedIsNumber)
        return storedIsNumber && wantedIsNumber && LOWORD(stored) == LOWORD(wanted);
    for (; *stored && *wanted; ++stored, ++wanted)
        if (AsciiUpper(static_cast<unsigned char>(*stored)) != AsciiUpper(*wanted)) return false;
    return *stored == 0 && *wanted == 0;
}

// The entry `resource` names when it belongs to `module`; null with the last error set otherwise.
const PlatformResource* EntryOf(HMODULE module, HRSRC resource) {
    Module* m = FindModule(module);
    if (!m) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (const PlatformResourceTable* table = TableOf(*m))
        for (const PlatformResource* e = table->begin; e != table->end; ++e)
            if (reinterpret_cast<HRSRC>(const_cast<PlatformResource*>(e)) == resource) return e;
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

} // namespace

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    if (!name || !type) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard g(LoaderLock());
    Module* m = FindModule(module);
    if (!m) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    bool typeFound = false;
    if (const PlatformResourceTable* table = TableOf(*m)) {
        for (const PlatformResource* e = table->begin; e != table->end; ++e) {
            if (!Matches(e->type, type)) continue;
            typeFound = true;
            if (Matches(e->name, name)) return reinterpret_cast<HRSRC>(const_cast<PlatformResource*>(e));
        }
    }
    SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    std::lock_guard g(LoaderLock());
    const PlatformResource* e = EntryOf(module, resource);
    return e ? const_cast<void*>(e->data) : nullptr;
}

LPVOID LockResource(HGLOBAL resourceData) { return resourceData; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    std::lock_guard g(LoaderLock());
    const PlatformResource* e = EntryOf(module, resource);
    return e ? static_cast<DWORD>(e->size) : 0;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }
