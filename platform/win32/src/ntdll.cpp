// The "ntdll" pseudo-module: privilege adjustment and process termination by handle, reached only
// through GetProcAddress(LoadLibraryA("ntdll"), ...).
#include "win32/errors.h"
#include "win32/module.h"
#include "win32/process.h"

namespace {

using NTSTATUS = LONG;
using BOOLEAN = unsigned char;

constexpr NTSTATUS kStatusSuccess = 0;
constexpr NTSTATUS kStatusInvalidHandle = static_cast<NTSTATUS>(0xC0000008u);
constexpr NTSTATUS kStatusInvalidParameter = static_cast<NTSTATUS>(0xC000000Du);
constexpr NTSTATUS kStatusAccessDenied = static_cast<NTSTATUS>(0xC0000022u);
constexpr NTSTATUS kStatusNoSuchPrivilege = static_cast<NTSTATUS>(0xC0000060u);

constexpr ULONG kDebugPrivilege = 20;

// The debug privilege is the only one known here, and there is nothing to switch on: the kernel
// decides at the moment of a kill whether the caller may signal the process. So the call succeeds
// and reports the privilege as previously off.
NTSTATUS RtlAdjustPrivilege(ULONG privilege, BOOLEAN enable, BOOLEAN currentThread, BOOLEAN* wasEnabled) {
    if (!wasEnabled) return kStatusInvalidParameter;
    if (privilege != kDebugPrivilege) return kStatusNoSuchPrivilege;
    *wasEnabled = FALSE;
    return kStatusSuccess;
}

// Ends the process with SIGKILL; the status becomes the exit code its own handle in this process
// reports (another process's real parent sees the kill).
NTSTATUS NtTerminateProcess(HANDLE process, NTSTATUS exitStatus) {
    DWORD saved = GetLastError(); // native calls leave the last error alone
    NTSTATUS status = kStatusSuccess;
    if (!TerminateProcess(process, static_cast<UINT>(exitStatus)))
        status = GetLastError() == ERROR_INVALID_HANDLE ? kStatusInvalidHandle : kStatusAccessDenied;
    SetLastError(saved);
    return status;
}

[[maybe_unused]] const bool kAdjustRegistered = platform::win32::detail::RegisterPseudoExport(
    "ntdll", "RtlAdjustPrivilege", reinterpret_cast<void*>(&RtlAdjustPrivilege));
[[maybe_unused]] const bool kTerminateRegistered = platform::win32::detail::RegisterPseudoExport(
    "ntdll", "NtTerminateProcess", reinterpret_cast<void*>(&NtTerminateProcess));

} // namespace
