#include "web/FileDownload.h"

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <vector>

#include "Log.h"
#include "Md5.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "web/WebService.h"

const wchar_t* const kDownloadFailText = L"80000017";
const wchar_t* const kFileTypeFailText = L"80000018";

namespace {

constexpr const wchar_t* kRelayClass = L"KorvaneFileDownloadRelay";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void RegisterRelayClass(WNDPROC proc) {
    static std::once_flag once;
    std::call_once(once, [proc] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = kRelayClass;
        RegisterClassW(&wc);
    });
}

// A name taken from data (an address, a version text): used only when it is a plain name in the
// chosen folder.
bool IsPlainName(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(std::wstring(L"/\\\0", 3)) == std::wstring::npos;
}

void SetFileUrl(stNetUpgradeFile* entry, const std::wstring& path) {
    std::fill(std::begin(entry->strFileURL), std::end(entry->strFileURL), L'\0');
    const size_t n = std::min(path.size(), std::size(entry->strFileURL) - 1);
    std::copy_n(path.begin(), n, entry->strFileURL);
}

} // namespace

CFileDownload::CFileDownload(IFirmwareUpgradeWnd* pOwner, HWND hWnd, INet* pNet)
    : m_pOwner(pOwner), m_pNet(pNet), m_hWnd(hWnd) {
    LogPrintfW(L"pOwner(0x%08X), hWnd(0x%08X)", static_cast<void*>(pOwner), static_cast<void*>(hWnd));
}

CFileDownload::~CFileDownload() {
    CScopeLog trace("CFileDownload::~CFileDownload");
    m_abort = true;
    if (m_thread.joinable()) m_thread.join();
}

void CFileDownload::SetWindowHandle(HWND hWnd) {
    LogPrintfW(L"hWnd(0x%08X)", static_cast<void*>(hWnd));
    std::lock_guard<std::mutex> lock(m_lock);
    m_hWnd = hWnd;
}

HWND CFileDownload::Window() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_hWnd;
}

std::wstring CFileDownload::SaveDirFor(const std::wstring& strDeviceWebName, const std::wstring& strVersion) {
    return L"Quelvar/" + strDeviceWebName + L"_V" + strVersion;
}

void CFileDownload::Download(const std::wstring& strDeviceWebName, const std::wstring& strVersion) {
    CScopeLog trace("CFileDownload::Download");
    LogPrintfW(L"version(%s)", strVersion);
    if (m_running) return; // a running pass is not started twice
    if (m_thread.joinable()) m_thread.join();
    m_strDeviceWebName = strDeviceWebName;
    m_strVersion = strVersion;
    m_szSaveDir = SaveDirFor(strDeviceWebName, strVersion);
    m_abort = false;
    m_running = true;
    LogPrintfA("call Start(), launch thread...");
    m_thread = std::thread([this] {
        LoopProcess();
        m_running = false;
    });
    LogPrintfW(L"m_szSaveDir(%s)", m_szSaveDir);
}

LRESULT CALLBACK CFileDownload::RelayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CFileDownload*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_UPGRADE_PROGRESS && self) {
        if (self->m_abort) return kNetDownloadAbort;
        PostMessageW(self->Window(), WM_UPGRADE_PROGRESS, wParam, lParam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void CFileDownload::Fail(const wchar_t* pszCode, int line) {
    if (m_abort) return; // the page is going: it hears nothing more
    LogPrintfA("%s %d : SendMessage WM_UPGRADE_FAIL", "CFileDownload::LoopProcess", line);
    PostMessageW(Window(), WM_UPGRADE_FAIL, 0, reinterpret_cast<LPARAM>(pszCode));
}

void CFileDownload::LoopProcess() {
    CScopeLog trace("CFileDownload::LoopProcess");
    LogPrintfA("文件下载线程");
    LogPrintfA("file download thread");
    RegisterRelayClass(&CFileDownload::RelayProc);
    HWND relay = CreateWindowExW(0, kRelayClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(relay, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    struct RelayGuard {
        HWND hwnd;
        ~RelayGuard() {
            if (hwnd) DestroyWindow(hwnd);
        }
    } guard{relay};

    // The model and the version name one folder below "Quelvar": a version text from the service with
    // a separator would reach outside it.
    const std::wstring folderName = m_szSaveDir.substr(m_szSaveDir.find(L'/') + 1);
    if (!IsPlainName(folderName)) {
        LogPrintfW(L"not a plain folder name: (%s)", folderName);
        Fail(kDownloadFailText, __LINE__);
        return;
    }

    stNetUpgradeFile* files = nullptr;
    int count = 0;
    if (!m_pNet || !relay ||
        !m_pNet->GetUpgradeFiles(m_strDeviceWebName.c_str(), m_strVersion.c_str(), &files, &count) || !files ||
        count <= 0) {
        Fail(kDownloadFailText, __LINE__);
        return;
    }
    std::vector<stNetUpgradeFile*> list;
    for (int i = 0; i < count; ++i) list.push_back(&files[i]);
    if (m_abort) return;
    if (m_pOwner) m_pOwner->SetUpgradeFileNum(count);

    for (int j = 0; j < count; ++j) {
        if (m_abort) return;
        stNetUpgradeFile* entry = list[j];
        std::wstring localPath;
        if (IsNeedDownload(entry->strFileURL, &localPath)) {
            if (m_abort) return;
            wchar_t chFileName[MAX_PATH + 1] = {};
            if (!m_pNet->HttpDownload(relay, UnicodeToAnsi(entry->strFileURL), UnicodeToAnsi(m_szSaveDir), j + 1,
                                      chFileName, MAX_PATH)) {
                Fail(kDownloadFailText, __LINE__);
                return;
            }
            SetFileUrl(entry, chFileName);
        } else {
            SetFileUrl(entry, localPath);
            PostMessageW(Window(), WM_UPGRADE_PROGRESS, 100, (j + 1) & 0xFFFF);
        }
        if (!CheckFileType(entry->strFileURL, entry)) {
            Fail(kFileTypeFailText, __LINE__);
            return;
        }
    }
    if (!m_abort && m_pOwner) m_pOwner->ReadyForUpgrade(list);
}

bool CFileDownload::IsNeedDownload(const wchar_t* pszUrl, std::wstring* localPath) {
    CScopeLog trace("CFileDownload::IsNeedDownload");
    const std::string url = UnicodeToAnsi(pszUrl);
    // The network library names the file after the address's path, without its query.
    const std::string decoded = UrlDecode(url.substr(0, url.find_first_of("?#")).c_str());
    const size_t slash = decoded.rfind('/');
    const std::wstring name = AnsiToUnicode(slash == std::string::npos ? decoded : decoded.substr(slash + 1));
    const char* md5 = nullptr;
    unsigned long long size = 0;
    if (!m_pNet->GetHttpFileInfo(url, &md5, &size) || !md5) return true;
    if (!IsPlainName(name)) return true; // the network library names the file itself
    const std::wstring folder = GetTempDir() + m_szSaveDir;
    if (!IsPathExist(folder)) CreateDirTree(folder);
    *localPath = folder + L"/" + name;
    return !(IsFileExistByFind(*localPath) && static_cast<unsigned long long>(GetFileSizeOfPath(*localPath)) == size &&
             CompareFileMD5(UnicodeToAnsi(*localPath), md5));
}

std::string CFileDownload::UrlDecode(const char* pszText) {
    std::string out;
    for (const char* p = pszText; p && *p; ++p) {
        if (*p == '%' && p[1] && p[2] && HexValue(p[1]) >= 0 && HexValue(p[2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(p[1]) * 16 + HexValue(p[2])));
            p += 2;
        } else if (*p == '+') {
            out.push_back(' ');
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

bool CFileDownload::CheckFileType(const wchar_t* pszPath, const stNetUpgradeFile* pEntry) {
    std::wstring ext = GetFileExtOfPath(pszPath, false);
    std::wstring type = pEntry->strFileType;
    auto lower = [](std::wstring text) {
        for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
        return text;
    };
    return !ext.empty() && lower(ext) == lower(type);
}

bool CFileDownload::CompareFileMD5(const std::string& strPath, const std::string& strMD5) {
    return web_service::FileHasDigest(strPath, strMD5);
}
