// Ending processes by program name or by id over the process snapshot and ntdll's termination.
#include <string>

#include "Pellinor.h"
#include "win32/handles.h"
#include "win32/module.h"
#include "win32/process.h"
#include "win32/text.h"
#include "win32/toolhelp.h"

namespace {

using NTSTATUS = LONG;
using RtlAdjustPrivilegeFn = NTSTATUS (*)(ULONG privilege, unsigned char enable, unsigned char currentThread,
                                          unsigned char* wasEnabled);
using NtTerminateProcessFn = NTSTATUS (*)(HANDLE process, NTSTATUS exitStatus);

constexpr ULONG kDebugPrivilege = 20;
constexpr NTSTATUS kExitCode = 1;

bool EndProcess(DWORD processId) {
    HMODULE ntdll = LoadLibraryA("ntdll");
    if (!ntdll) return false;
    auto adjust = reinterpret_cast<RtlAdjustPrivilegeFn>(GetProcAddress(ntdll, "RtlAdjustPrivilege"));
    auto terminate = reinterpret_cast<NtTerminateProcessFn>(GetProcAddress(ntdll, "NtTerminateProcess"));
    if (adjust) {
        unsigned char previous = 0;
        adjust(kDebugPrivilege, TRUE, FALSE, &previous); // the kill itself tells whether it was allowed
    }
    bool ended = false;
    if (terminate) {
        HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId);
        if (process) {
            ended = terminate(process, kExitCode) == 0;
            CloseHandle(process);
        }
    }
    FreeLibrary(ntdll);
    return ended;
}

// Program files carry no ".exe" here; a script that names one still means the program.
bool SameProgram(const wchar_t* running, const std::wstring& requested) {
    if (_wcsicmp(running, requested.c_str()) == 0) return true;
    constexpr size_t kSuffix = 4;
    if (requested.size() <= kSuffix || _wcsicmp(requested.c_str() + requested.size() - kSuffix, L".exe") != 0)
        return false;
    return _wcsicmp(running, requested.substr(0, requested.size() - kSuffix).c_str()) == 0;
}

} // namespace

int TerminateProcessById(DWORD processId) { return EndProcess(processId) ? 1 : 0; }

int TerminateProcessByName(const char* name) {
    if (!name) return 0;
    const std::wstring requested = platform::win32::Utf8ToWide(name);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    int result = 0;
    if (Process32FirstW(snapshot, &entry)) {
        result = 1;
        // Every match is tried, also after one could not be ended.
        do {
            if (SameProgram(entry.szExeFile, requested) && !EndProcess(entry.th32ProcessID)) result = 0;
        } while (Process32NextW(snapshot, &entry));
    }
    CloseHandle(snapshot);
    return result;
}
