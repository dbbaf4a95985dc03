#pragma once
// Files, folders, directory searches, the temporary folder and the CRT's wide file opens.
// Paths may use '\\' or '/'; relative paths are taken against the current folder.
#include <cstdio>

#include "win32/types.h"

typedef int errno_t;

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_ALL 0x10000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

// Write-through is O_DSYNC; the access-pattern hints go to posix_fadvise; a folder opens only with
// backup semantics.
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

// The only sharing flag of _wfsopen: every file opened through the CRT is shared.
#define _SH_DENYNO 0x40

// Handles are synchronous: ReadFile and WriteFile refuse an OVERLAPPED record (87).
typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime; // UTC
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
} WIN32_FIND_DATAW, *PWIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;

// Share modes are enforced between the handles of this process; other processes never conflict.
// OPEN_ALWAYS and CREATE_ALWAYS set 183 when the file existed; CREATE_NEW on an existing file fails with 80.
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped);
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER fileSize);
DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distanceToMove, PLARGE_INTEGER newFilePointer,
                      DWORD moveMethod);
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);

// A file without any write permission bit is read-only: deleting, replacing or opening it for writing fails
// with 5 until SetFileAttributesW gives the owner write permission back.
BOOL DeleteFileW(LPCWSTR fileName);
DWORD GetFileAttributesW(LPCWSTR fileName);
BOOL SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes);
BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists);
BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags);
BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName);
// One level; the security descriptor is ignored (0777 less the umask).
BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectoryW(LPCWSTR pathName);

// '*' and '?' in the last component, matched without regard to case ("*.*" matches names without a dot).
// "." and ".." come first, then the names in the order of their upper-cased forms.
HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findFileData);
BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findFileData);
BOOL FindClose(HANDLE findFile);

// Modes 0 (exists), 2 (write), 4 (read), 6 (both): 0 or −1 with errno.
int _waccess(const wchar_t* path, int mode);
errno_t _waccess_s(const wchar_t* path, int mode);
int _access(const char* path, int mode);

// $TMPDIR/ when set and absolute, else the private /tmp/win32-<uid>-tmp/; always ends with '/'.
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);
// "<path>/<first 3 characters of prefix><hex>.TMP"; with unique 0 the file is created.
UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefixString, UINT unique, LPWSTR tempFileName);
// Appends '/' unless the text ends with a separator; the buffer holds MAX_PATH characters.
LPWSTR PathAddBackslashW(LPWSTR path);
BOOL PathFileExistsW(LPCWSTR path);
DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR pathName);
// Absolute form with "." and ".." resolved by name; *filePart points at the last component.
DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart);

// Modes r, w, a with '+', 'b', 't' (text is binary), 'x' and 'N'; descriptors are never inherited.
FILE* _wfopen(const wchar_t* fileName, const wchar_t* mode);
FILE* _wfsopen(const wchar_t* fileName, const wchar_t* mode, int shareFlag);
errno_t _wfopen_s(FILE** file, const wchar_t* fileName, const wchar_t* mode);
errno_t fopen_s(FILE** file, const char* fileName, const char* mode);

namespace platform::test {
// Folder below which GetTempPathW makes its private fallback folder ("/tmp" unless set).
void SetTempFolderBase(const char* base);
} // namespace platform::test
