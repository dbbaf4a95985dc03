#pragma once
// Fetches the firmware files of the connected model and a chosen version into the temporary folder,
// skipping those already there complete, and hands the list to the page that owns the downloader.
//
// The page's window gets WM_UPGRADE_PROGRESS (percent, file number from 1) and, when a pass fails,
// WM_UPGRADE_FAIL with lParam pointing at a constant code text ("80000017": no list or a download
// failed; "80000018": a file's extension is not its type). The pass's thread never calls the page nor
// waits for its thread: everything it has to say is posted to a window of the downloader made on the
// thread that made the downloader (the page's), which hands it on there: the two messages, and the
// owner's SetUpgradeFileNum and ReadyForUpgrade, so that the page starts the upgrade on its own thread.
//
// Destroying the downloader aborts a running pass without waiting for it (a transfer ends at its next
// progress; the network library removes a file that fails its checks): the page hears nothing more,
// and the pass ends on its own; JoinAll, on the library's stop list, joins every pass still ending.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "INet.h"
#include "web/IFirmwareUpgradeWnd.h"

// The failure codes of a pass, as the window receives them.
extern const wchar_t* const kDownloadFailText;   // "80000017"
extern const wchar_t* const kFileTypeFailText;   // "80000018"

class CFileDownload {
public:
    CFileDownload(IFirmwareUpgradeWnd* pOwner, HWND hWnd, INet* pNet);
    ~CFileDownload();
    CFileDownload(const CFileDownload&) = delete;
    CFileDownload& operator=(const CFileDownload&) = delete;

    // Starts a pass for the model's web-service name and the version, unless one runs; the files go
    // to the temporary folder's "Quelvar/<model>_V<version>".
    void Download(const std::wstring& strDeviceWebName, const std::wstring& strVersion);
    void SetWindowHandle(HWND hWnd);
    // True while a pass runs.
    bool IsRunning() const;

    // Waits for every pass still running, those of destroyed downloaders included (they were aborted).
    static void JoinAll();

    // The save folder below the temporary folder for a model and version.
    static std::wstring SaveDirFor(const std::wstring& strDeviceWebName, const std::wstring& strVersion);
    // Percent escapes and '+' decoded; a '%' without two hexadecimal digits after it stays as it is.
    static std::string UrlDecode(const char* pszText);
    // True when the path's extension is the entry's type, case ignored.
    static bool CheckFileType(const wchar_t* pszPath, const stNetUpgradeFile* pEntry);
    // True when the file's MD5 equals the text (case ignored).
    static bool CompareFileMD5(const std::string& strPath, const std::string& strMD5);

private:
    // One pass: what its thread reads and writes, shared with the downloader while it lives.
    struct Pass;

    static void LoopProcess(const std::shared_ptr<Pass>& pass);
    // True when the file must be downloaded; otherwise localPath is the complete file in place.
    static bool IsNeedDownload(Pass& pass, const wchar_t* pszUrl, std::wstring* localPath);
    static void Fail(Pass& pass, const wchar_t* pszCode, int line);
    // The pass's own window: the network library sends its progress there, on the pass's thread.
    static LRESULT CALLBACK RelayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The downloader's window on the page's thread, which hands the pass's news to the page.
    static LRESULT CALLBACK ResultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void HandResult(UINT message, WPARAM wParam, LPARAM lParam);
    HWND Window();

    IFirmwareUpgradeWnd* m_pOwner;
    INet* m_pNet;
    std::mutex m_lock;
    HWND m_hWnd;
    HWND m_hResultWnd = nullptr;
    std::shared_ptr<Pass> m_pass;
};
