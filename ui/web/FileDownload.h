#pragma once
// Fetches the firmware files of the connected model and a chosen version into the temporary folder,
// skipping those already there complete, and hands the list to the page that owns the downloader.
//
// The page's window gets WM_UPGRADE_PROGRESS (percent, file number from 1) and, when a pass fails,
// WM_UPGRADE_FAIL with lParam pointing at a constant code text ("80000017": no list or a download
// failed; "80000018": a file's extension is not its type). Both are posted, never sent: the pass
// never waits for the page's thread, so destroying the downloader on that thread cannot deadlock. The
// destructor aborts a running download (the network library checks its own time-outs and MD5, and
// removes a file that fails them) and joins the pass; the page hears nothing more after that.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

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
    bool IsRunning() const { return m_running; }

    // The save folder below the temporary folder for a model and version.
    static std::wstring SaveDirFor(const std::wstring& strDeviceWebName, const std::wstring& strVersion);
    // Percent escapes and '+' decoded; a '%' without two hexadecimal digits after it stays as it is.
    static std::string UrlDecode(const char* pszText);
    // True when the path's extension is the entry's type, case ignored.
    static bool CheckFileType(const wchar_t* pszPath, const stNetUpgradeFile* pEntry);
    // True when the file's MD5 equals the text (case ignored).
    static bool CompareFileMD5(const std::string& strPath, const std::string& strMD5);

private:
    void LoopProcess();
    // True when the file must be downloaded; otherwise localPath is the complete file in place.
    bool IsNeedDownload(const wchar_t* pszUrl, std::wstring* localPath);
    void Fail(const wchar_t* pszCode, int line);
    HWND Window();
    // The pass's own window: the network library sends its progress there, on the pass's thread.
    static LRESULT CALLBACK RelayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    IFirmwareUpgradeWnd* m_pOwner;
    INet* m_pNet;
    std::mutex m_lock;
    HWND m_hWnd;
    std::wstring m_strDeviceWebName;
    std::wstring m_strVersion;
    std::wstring m_szSaveDir;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_abort{false};
};
