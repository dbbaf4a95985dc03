#pragma once
// The unhandled-exception filter and the minidump writer of the debug-help pseudo-module "dbghelp".
// Fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) of any thread take the place of the
// unhandled exception: the filter runs once, on the crashing thread's alternate stack, in signal
// context, so it may only do async-signal-safe work.
#include <windows.h>

#define EXCEPTION_ACCESS_VIOLATION 0xC0000005u
#define EXCEPTION_INT_DIVIDE_BY_ZERO 0xC0000094u
#define EXCEPTION_ILLEGAL_INSTRUCTION 0xC000001Du
#define STATUS_FATAL_APP_EXIT 0x40000015u

#define EXCEPTION_EXECUTE_HANDLER 1
#define EXCEPTION_CONTINUE_SEARCH 0

typedef struct _EXCEPTION_RECORD {
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    struct _EXCEPTION_RECORD* ExceptionRecord;
    PVOID ExceptionAddress;
    DWORD NumberParameters;
    ULONG_PTR ExceptionInformation[15]; // [0] the signal, [1] its si_code, [2] the fault address
} EXCEPTION_RECORD, *PEXCEPTION_RECORD;

// The signal context (a ucontext_t) stands for the register record.
typedef void* PCONTEXT;

typedef struct _EXCEPTION_POINTERS {
    PEXCEPTION_RECORD ExceptionRecord;
    PCONTEXT ContextRecord;
} EXCEPTION_POINTERS, *PEXCEPTION_POINTERS;

typedef LONG (*LPTOP_LEVEL_EXCEPTION_FILTER)(PEXCEPTION_POINTERS exceptionInfo);

// Returns the previous filter; NULL removes the filter (and the signal handlers). Either of the
// filter's results ends the process by the signal's default action, so it never ends with status 0.
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);

typedef enum _MINIDUMP_TYPE { MiniDumpNormal = 0 } MINIDUMP_TYPE;

typedef struct _MINIDUMP_EXCEPTION_INFORMATION {
    DWORD ThreadId;
    PEXCEPTION_POINTERS ExceptionPointers;
    BOOL ClientPointers;
} MINIDUMP_EXCEPTION_INFORMATION, *PMINIDUMP_EXCEPTION_INFORMATION;

// Writes the project's text dump of the calling process into the file handle (a descriptor-backed
// handle: its value is 4·(fd+1), used without the handle table, so the call is async-signal-safe).
// Only the current process can be dumped. FALSE with the last error when the dump cannot be written.
typedef BOOL (*PFN_MiniDumpWriteDump)(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE type,
                                      PMINIDUMP_EXCEPTION_INFORMATION exceptionParam, PVOID userStreamParam,
                                      PVOID callbackParam);
BOOL MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE type,
                       PMINIDUMP_EXCEPTION_INFORMATION exceptionParam, PVOID userStreamParam,
                       PVOID callbackParam);
