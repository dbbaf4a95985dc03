#pragma once
// The crash-report library libCrashRpt1403.so: its install record, flags and entry points, bound by
// name at run time. Installing it makes every fatal signal of the process write a crash record into
// a report folder prepared at install time and start CrashSender on that folder, which packs the
// record with the registered files and, when the user agrees, posts it to the report URL.
#include <windows.h>

#include "crashrpt/report_folder.h"

// Called first on a crash (in signal context); FALSE ends the process without a report.
typedef BOOL (*PFNCRASHCALLBACK)(LPVOID state);

// Indexes of the transport priorities; a priority of -1 leaves the transport unused.
#define CR_HTTP 0
#define CR_SMTP 1
#define CR_SMAPI 2

// Install flags.
#define CR_INST_ALL_POSSIBLE_HANDLERS 0x1FFF
#define CR_INST_ALLOW_ATTACH_MORE_FILES 0x400000

// crAddFile2W flags: attach a copy, tolerate a missing file, let the user remove it.
#define CR_AF_MAKE_FILE_COPY 0x1
#define CR_AF_MISSING_FILE_OK 0x2
#define CR_AF_ALLOW_DELETE 0x4

// The install record, in the library's field order; zero what is not used. `cb` = sizeof.
typedef struct tagCR_INSTALL_INFOW {
    DWORD cb;
    LPCWSTR pszAppName;
    LPCWSTR pszAppVersion;
    LPCWSTR pszEmailTo;
    LPCWSTR pszEmailSubject;
    LPCWSTR pszUrl;             // where reports are posted (http or https)
    LPCWSTR pszCrashSenderPath; // folder of CrashSender; null: the program folder
    PFNCRASHCALLBACK pfnCrashCallback;
    int uPriorities[5];
    DWORD dwFlags;
    LPCWSTR pszPrivacyPolicyURL;
    LPCWSTR pszDebugHelpDLL;
    DWORD uMiniDumpType;
    LPCWSTR pszErrorReportSaveDir; // parent of the report folders; null: the user's temp folder
    LPCWSTR pszRestartCmdLine;
    int nRestartTimeout;
} CR_INSTALL_INFOW, *PCR_INSTALL_INFOW;

// Each returns 0 on success; otherwise non-zero, with a text for crGetLastErrorMsgW.
typedef int (*PFN_crInstallW)(const CR_INSTALL_INFOW* info); // a second install fails
typedef int (*PFN_crUninstall)();
typedef int (*PFN_crAddFile2W)(LPCWSTR pszFile, LPCWSTR pszDestFile, LPCWSTR pszDesc, DWORD dwFlags);
typedef int (*PFN_crAddFile2A)(LPCSTR pszFile, LPCSTR pszDestFile, LPCSTR pszDesc, DWORD dwFlags);
typedef int (*PFN_crAddScreenshot2)(DWORD dwFlags, int nJpegQuality);
typedef int (*PFN_crAddScreenshot)(DWORD dwFlags);
// Copies the text (cut to the buffer, terminated) and returns the characters copied; -1 without a buffer.
typedef int (*PFN_crGetLastErrorMsgW)(LPWSTR pszBuffer, UINT uBufferSize);
typedef int (*PFN_crGetLastErrorMsgA)(LPSTR pszBuffer, UINT uBufferSize);
