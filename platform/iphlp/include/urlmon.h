#pragma once
// URL monikers: a download into a file.
#include <windows.h>

#define INET_E_DOWNLOAD_FAILURE ((HRESULT)0x800C0008L)

typedef void* LPUNKNOWN;
typedef void* LPBINDSTATUSCALLBACK;

// A GET of an http or https address, redirects followed, peers verified, into the file (created or
// emptied; a relative name is taken in the current folder). S_OK when the transfer completed with an
// HTTP status below 400; otherwise INET_E_DOWNLOAD_FAILURE with what arrived left in the file. The
// caller and callback must be null, reserved 0. Transfers that stall end through a low-speed limit.
HRESULT URLDownloadToFileA(LPUNKNOWN caller, LPCSTR url, LPCSTR fileName, DWORD reserved,
                           LPBINDSTATUSCALLBACK callback);

namespace platform::iphlp::test {
// Seconds without any byte after which a download is given up (30 unless set).
void SetDownloadStallSeconds(long seconds);
} // namespace platform::iphlp::test
