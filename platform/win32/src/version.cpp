// File version information: the fixed part of the RT_VERSION resource of the executable or a loaded
// library, looked up by the file's path.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "module_internal.h"
#include "win32/errors.h"
#include "win32/resource.h"
#include "win32/text.h"

namespace {
using namespace platform::win32::detail;

// Hold LoaderLock() while using the result: it points into the module.
const VS_FIXEDFILEINFO* FixedInfo(LPCWSTR fileName) {
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Module* m = FindModuleByFile(fileName);
    if (!m) {
        struct stat st;
        if (stat(platform::win32::WideToUtf8(fileName).c_str(), &st) != 0)
            platform::win32::SetLastErrorFromErrno(errno);
        else
            SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    HMODULE h = ToHandle(m);
    HRSRC r = FindResourceW(h, MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
    auto* info = r && SizeofResource(h, r) >= sizeof(VS_FIXEDFILEINFO)
                     ? static_cast<const VS_FIXEDFILEINFO*>(LockResource(LoadResource(h, r)))
                     : nullptr;
    if (!info || info->dwSignature != VS_FFI_SIGNATURE) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    return info;
}

} // namespace

DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, LPDWORD handle) {
    if (handle) *handle = 0;
    std::lock_guard g(LoaderLock());
    return FixedInfo(fileName) ? sizeof(VS_FIXEDFILEINFO) : 0;
}

BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD, DWORD length, LPVOID data) {
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard g(LoaderLock());
    const VS_FIXEDFILEINFO* info = FixedInfo(fileName);
    if (!info) return FALSE;
    if (length < sizeof *info) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, info, sizeof *info);
    return TRUE;
}

BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, UINT* length) {
    if (!block || !subBlock || !buffer || !length) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* info = static_cast<const VS_FIXEDFILEINFO*>(block);
    if (std::wcscmp(subBlock, L"\\") != 0 || info->dwSignature != VS_FFI_SIGNATURE) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    *buffer = const_cast<VS_FIXEDFILEINFO*>(info);
    *length = sizeof *info;
    return TRUE;
}
