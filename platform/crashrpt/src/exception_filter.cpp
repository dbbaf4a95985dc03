#include "crashrpt/exception.h"

#include <unistd.h>

#include <atomic>

#include "crashrpt/crash_core.h"
#include "win32/module.h"

namespace {

constexpr DWORD kErrorWriteFault = 29;

std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> g_filter{nullptr};

void RunFilter(int signal, siginfo_t* info, void* context) {
    LPTOP_LEVEL_EXCEPTION_FILTER filter = g_filter.load();
    if (!filter) return;
    EXCEPTION_RECORD record{};
    record.ExceptionCode = crashrpt::ExceptionCodeOf(signal);
    record.ExceptionAddress = reinterpret_cast<PVOID>(crashrpt::InstructionOf(context));
    record.NumberParameters = 3;
    record.ExceptionInformation[0] = static_cast<ULONG_PTR>(signal);
    record.ExceptionInformation[1] = info ? static_cast<ULONG_PTR>(info->si_code) : 0;
    record.ExceptionInformation[2] = info ? reinterpret_cast<ULONG_PTR>(info->si_addr) : 0;
    EXCEPTION_POINTERS pointers{&record, context};
    filter(&pointers); // both results end the process by the signal, which the guard re-raises
}

const bool g_registered = platform::win32::detail::RegisterPseudoExport(
    "dbghelp", "MiniDumpWriteDump", reinterpret_cast<void*>(&MiniDumpWriteDump));

} // namespace

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
    (void)g_registered;
    LPTOP_LEVEL_EXCEPTION_FILTER previous = g_filter.exchange(filter);
    if (filter && !previous) crashrpt::InstallSignalGuard(&RunFilter);
    if (!filter && previous) crashrpt::RemoveSignalGuard();
    return previous;
}

BOOL MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE type,
                       PMINIDUMP_EXCEPTION_INFORMATION exceptionParam, PVOID, PVOID) {
    const intptr_t value = reinterpret_cast<intptr_t>(file);
    const bool self = process == GetCurrentProcess() || processId == static_cast<DWORD>(getpid());
    if (!self || type != MiniDumpNormal || value <= 0 || value % 4 != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int fd = static_cast<int>(value / 4 - 1);
    int signal = 0;
    const siginfo_t* info = nullptr;
    siginfo_t made{};
    const void* context = nullptr;
    uint32_t code = 0;
    if (exceptionParam && exceptionParam->ExceptionPointers) {
        const EXCEPTION_POINTERS* pointers = exceptionParam->ExceptionPointers;
        context = pointers->ContextRecord;
        if (const EXCEPTION_RECORD* record = pointers->ExceptionRecord) {
            code = record->ExceptionCode;
            if (record->NumberParameters >= 3) {
                signal = static_cast<int>(record->ExceptionInformation[0]);
                made.si_code = static_cast<int>(record->ExceptionInformation[1]);
                made.si_addr = reinterpret_cast<void*>(record->ExceptionInformation[2]);
                info = &made;
            }
        }
    }
    if (!crashrpt::WriteCrashRecord(fd, signal, info, context, code)) {
        SetLastError(kErrorWriteFault);
        return FALSE;
    }
    return TRUE;
}
