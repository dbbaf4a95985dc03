#pragma once
// Process snapshots over /proc.
//
// A snapshot lists the running processes of the calling user (real user id), as they were when it was
// taken, in increasing process id order. Processes of other users and processes that have ended but
// are not reaped yet are not listed, so a walk over a snapshot only ever names processes the caller
// owns. Close the snapshot with CloseHandle.
#include "win32/types.h"

#define TH32CS_SNAPPROCESS 0x00000002u

typedef struct tagPROCESSENTRY32W {
    DWORD dwSize; // set to sizeof(PROCESSENTRY32W) by the caller
    DWORD th32ProcessID;
    // The file name (no folder) of the process's executable; the kernel's short command name when the
    // executable cannot be read. A replaced or deleted executable keeps its name.
    WCHAR szExeFile[MAX_PATH];
} PROCESSENTRY32W, *PPROCESSENTRY32W, *LPPROCESSENTRY32W;

// Only TH32CS_SNAPPROCESS is offered (the process id is ignored, as for every process snapshot).
// Other flags: INVALID_HANDLE_VALUE with 87; /proc unreadable: INVALID_HANDLE_VALUE with its error.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// The first entry, and each following one. FALSE with 18 after the last, 6 for a handle that is not a
// snapshot, 87 for a null entry or a dwSize below sizeof(PROCESSENTRY32W).
BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry);
BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry);
