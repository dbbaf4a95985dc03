#pragma once
// Processes: command lines, starting programs, process handles and their ends.
// Process handles are pidfds (value 4·(fd+1)), waitable with WaitForSingleObject; a watcher thread reaps
// every child this process starts, also when its handle was closed without a wait. A pidfd inherited
// from the parent is adopted as a process handle under its number at start-up, so that a number handed
// over on the command line can be waited on; a wait on any other unknown number fails at once (6).
#include <string>

#include "win32/misc.h"
#include "win32/sync.h"
#include "win32/types.h"

#define DEBUG_PROCESS 0x00000001u
#define CREATE_NEW_CONSOLE 0x00000010u
#define NORMAL_PRIORITY_CLASS 0x00000020u
#define CREATE_NEW_PROCESS_GROUP 0x00000200u
#define CREATE_UNICODE_ENVIRONMENT 0x00000400u
#define CREATE_DEFAULT_ERROR_MODE 0x04000000u
#define CREATE_NO_WINDOW 0x08000000u
#define DETACHED_PROCESS 0x00000008u

#define SYNCHRONIZE 0x00100000u
#define PROCESS_TERMINATE 0x0001u
#define PROCESS_QUERY_INFORMATION 0x0400u
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000u
#define PROCESS_ALL_ACCESS 0x001FFFFFu

#ifndef ERROR_BAD_EXE_FORMAT
#endif

typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// Windows splitting: blanks and tabs separate arguments outside quotes; 2n backslashes before '"' give n
// backslashes and toggle quoting, 2n+1 give n backslashes and a literal '"'; other backslashes are
// literal. Argument 0 ends at the first blank, or at its closing quote, without backslash rules. An
// empty line gives the executable's path. The array is one LocalAlloc block: free it with LocalFree.
LPWSTR* CommandLineToArgvW(LPCWSTR cmdLine, int* numArgs);
// This process's arguments (/proc/self/cmdline) joined with Windows quoting, so that CommandLineToArgvW
// gives them back. An argument 0 holding '"' cannot be written in that form and keeps its quotes.
LPWSTR GetCommandLineW();

// The program is `applicationName` when given, else argument 0 of `commandLine`: taken as given when it
// holds '/', else searched in PATH; ".exe" is never added and no shell is involved. STARTF_USESTDHANDLES
// makes the three handles fds 0, 1, 2. With `inheritHandles`, every inheritable handle (a descriptor
// without close-on-exec) stays open in the child under its number; every other descriptor is closed.
// The environment block (narrow UTF-8, or wide with CREATE_UNICODE_ENVIRONMENT) and the folder are
// inherited unless given. The process handle is a pidfd, inheritable when processAttributes says so;
// the thread handle is signalled with the process; both ids are the pid. A program that cannot be
// started fails at once: FALSE with 2 (missing), 5 (not executable), 193 (not a program), 267 (folder).
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation);

// STILL_ACTIVE while running; afterwards the exit status, 128 + the signal number for a process ended by
// a signal, or the code given to TerminateProcess for a process this layer killed. A process this
// process did not start reports 0 (its status belongs to its parent).
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// Sends SIGKILL and returns at once; the handle is signalled when the process has ended. An ended
// process fails with 5.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
// A pidfd for the process. NULL with 87 when no such process exists, 5 when it belongs to another user.
HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);
DWORD GetProcessId(HANDLE process);
// Flushes the debug sink and the C streams, then ends at once (_exit): no static destructors run.
[[noreturn]] void ExitProcess(UINT exitCode);

namespace platform::win32 {
// The platform's start of a program: calls `entry`, the program's wWinMain, with the executable's module,
// the command line after the program token and SW_SHOWDEFAULT, and returns its result as the exit
// status. A program's main() is `int main() { return platform::win32::RunWinMain(wWinMain); }`.
int RunWinMain(int (*entry)(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int showCommand));
// One argument after the program token as CreateProcessW's command-line splitting reads it back:
// unchanged when it holds no blank or quote, otherwise quoted with its quotes and the backslashes
// before them escaped.
std::wstring QuoteCommandLineArgument(const std::wstring& arg);
} // namespace platform::win32
