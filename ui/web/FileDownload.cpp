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
constexpr const wchar_t* kResultClass = L"KorvaneFileDownloadResult";
// What a pass posts to the downloader's window (wParam as named, lParam the pass's number); the
// window's own range, never seen by another window.
constexpr UINT kFileCountMessage = WM_APP + 1; // wParam: the number of files
constexpr UINT kReadyMessage = WM_APP + 2;     // every file present
constexpr UINT kProgressMessage = WM_APP + 3;  // wParam, lParam of WM_UPGRADE_PROGRESS (packed)
constexpr UINT kFailMessage = WM_APP + 4;      // wParam: the constant code text

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void RegisterWindowClass(const wchar_t* name, WNDPROC proc) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClassW(&wc);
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

// Every pass's thread until joined. Never destroyed: JoinAll may run from the exit handlers.
struct PassThreads {
    std::mutex lock;
    std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads; // thread, finished
};
PassThreads& Threads() {
    static auto* threads = new PassThreads;
    return *threads;
}

// Held by a pass for its whole run: the network library keeps one pass's state at a time, so a new
// pass waits (on its own thread) until one let go by a destroyed downloader has ended.
std::mutex& PassLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

// Joins the passes that have ended by themselves.
void ReapFinished() {
    std::vector<std::thread> done;
    {
        std::lock_guard<std::mutex> lock(Threads().lock);
        auto& list = Threads().threads;
        for (auto it = list.begin(); it != list.end();) {
            if (*it->second) {
                done.push_back(std::move(it->first));
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (std::thread& thread : done) thread.join();
}

} // namespace

struct CFileDownload::Pass {
    LONG_PTR number = 0;
    INet* net = nullptr;
    HWND resultWnd = nullptr; // the downloader's window; posts to it fail harmlessly once it is gone
    std::wstring deviceWebName;
    std::wstring version;
    std::wstring saveDir;
    std::atomic<bool> abort{false};
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
    // The files' records, and the list the page reads on its own thread once the pass is ready.
    std::vector<stNetUpgradeFile> files;
    std::vector<stNetUpgradeFile*> list;

    void Post(UINT message, WPARAM wParam) const {
        if (!abort) PostMessageW(resultWnd, message, wParam, number);
    }
};

CFileDownload::CFileDownload(IFirmwareUpgradeWnd* pOwner, HWND hWnd, INet* pNet)
    : m_pOwner(pOwner), m_pNet(pNet), m_hWnd(hWnd) {
    LogPrintfW(L"pOwner(0x%08X), hWnd(0x%08X)", static_cast<void*>(pOwner), static_cast<void*>(hWnd));
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterWindowClass(kRelayClass, &CFileDownload::RelayProc);
        RegisterWindowClass(kResultClass, &CFileDownload::ResultProc);
    });
    m_hResultWnd =
        CreateWindowExW(0, kResultClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (m_hResultWnd) SetWindowLongPtrW(m_hResultWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CFileDownload::~CFileDownload() {
    CScopeLog trace("CFileDownload::~CFileDownload");
    // The pass is let go, not waited for: it ends by itself at its next progress or check.
    if (m_pass) m_pass->abort = true;
    if (m_hResultWnd) {
        SetWindowLongPtrW(m_hResultWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hResultWnd);
    }
    ReapFinished();
}

void CFileDownload::JoinAll() {
    CScopeLog trace("CFileDownload::JoinAll");
    for (;;) {
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(Threads().lock);
            for (auto& entry : Threads().threads) threads.push_back(std::move(entry.first));
            Threads().threads.clear();
        }
        if (threads.empty()) return;
        for (std::thread& thread : threads)
            if (thread.joinable()) thread.join();
    }
}

bool CFileDownload::IsRunning() const {
    return m_pass && !*m_pass->finished;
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
    if (IsRunning()) return; // a running pass is not started twice
    ReapFinished();
    static std::atomic<LONG_PTR> passes{0};
    auto pass = std::make_shared<Pass>();
    pass->number = ++passes;
    pass->net = m_pNet;
    pass->resultWnd = m_hResultWnd;
    pass->deviceWebName = strDeviceWebName;
    pass->version = strVersion;
    pass->saveDir = SaveDirFor(strDeviceWebName, strVersion);
    m_pass = pass;
    LogPrintfA("call Start(), launch thread...");
    std::thread thread([pass] {
        LoopProcess(pass);
        *pass->finished = true;
    });
    {
        std::lock_guard<std::mutex> lock(Threads().lock);
        Threads().threads.emplace_back(std::move(thread), pass->finished);
    }
    LogPrintfW(L"m_szSaveDir(%s)", pass->saveDir);
}

LRESULT CALLBACK CFileDownload::RelayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* pass = reinterpret_cast<Pass*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_UPGRADE_PROGRESS && pass) {
        if (pass->abort) return kNetDownloadAbort;
        pass->Post(kProgressMessage, MAKEWPARAM(LOWORD(wParam), LOWORD(lParam)));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK CFileDownload::ResultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= kFileCountMessage && message <= kFailMessage) {
        if (auto* self = reinterpret_cast<CFileDownload*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            self->HandResult(message, wParam, lParam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void CFileDownload::HandResult(UINT message, WPARAM wParam, LPARAM lParam) {
    // News of an earlier pass is old news.
    if (!m_pass || m_pass->number != lParam || m_pass->abort) return;
    switch (message) {
    case kFileCountMessage:
        if (m_pOwner) m_pOwner->SetUpgradeFileNum(static_cast<int>(wParam));
        break;
    case kReadyMessage:
        // The pass has ended its work: the list is the page's to read on this thread.
        if (m_pOwner) m_pOwner->ReadyForUpgrade(m_pass->list);
        break;
    case kProgressMessage:
        // Handled now, not posted: the ready news behind it starts the device's steps, whose progress
        // is sent from their thread and so would overtake a posted one.
        SendMessageW(Window(), WM_UPGRADE_PROGRESS, LOWORD(wParam), HIWORD(wParam));
        break;
    case kFailMessage:
        PostMessageW(Window(), WM_UPGRADE_FAIL, 0, static_cast<LPARAM>(wParam));
        break;
    default:
        break;
    }
}

void CFileDownload::Fail(Pass& pass, const wchar_t* pszCode, int line) {
    if (pass.abort) return; // the page is going: it hears nothing more
    LogPrintfA("%s %d : SendMessage WM_UPGRADE_FAIL", "CFileDownload::LoopProcess", line);
    pass.Post(kFailMessage, reinterpret_cast<WPARAM>(pszCode));
}

void CFileDownload::LoopProcess(const std::shared_ptr<Pass>& pass) {
    CScopeLog trace("CFileDownload::LoopProcess");
    LogPrintfA("文件下载线程");
    LogPrintfA("file download thread");
    std::lock_guard<std::mutex> serial(PassLock());
    if (pass->abort) return;
    HWND relay = CreateWindowExW(0, kRelayClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(relay, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pass.get()));
    struct RelayGuard {
        HWND hwnd;
        ~RelayGuard() {
            if (hwnd) DestroyWindow(hwnd);
        }
    } guard{relay};

    INet* net = pass->net;
    // The model and the version name one folder below "Quelvar": a version text from the service with
    // a separator would reach outside it.
    const std::wstring folderName = pass->saveDir.substr(pass->saveDir.find(L'/') + 1);
    if (!IsPlainName(folderName)) {
        LogPrintfW(L"not a plain folder name: (%s)", folderName);
        Fail(*pass, kDownloadFailText, __LINE__);
        return;
    }

    stNetUpgradeFile* files = nullptr;
    int count = 0;
    if (!net || !relay ||
        !net->GetUpgradeFiles(pass->deviceWebName.c_str(), pass->version.c_str(), &files, &count) || !files ||
        count <= 0) {
        Fail(*pass, kDownloadFailText, __LINE__);
        return;
    }
    // The pass's own copies: the network library's records change with its next list.
    pass->files.assign(files, files + count);
    std::vector<stNetUpgradeFile*> list;
    for (stNetUpgradeFile& file : pass->files) list.push_back(&file);
    if (pass->abort) return;
    pass->Post(kFileCountMessage, static_cast<WPARAM>(count));

    for (int j = 0; j < count; ++j) {
        if (pass->abort) return;
        stNetUpgradeFile* entry = list[j];
        std::wstring localPath;
        if (IsNeedDownload(*pass, entry->strFileURL, &localPath)) {
            if (pass->abort) return;
            wchar_t chFileName[MAX_PATH + 1] = {};
            if (!net->HttpDownload(relay, UnicodeToAnsi(entry->strFileURL), UnicodeToAnsi(pass->saveDir), j + 1,
                                   chFileName, MAX_PATH)) {
                Fail(*pass, kDownloadFailText, __LINE__);
                return;
            }
            SetFileUrl(entry, chFileName);
        } else {
            SetFileUrl(entry, localPath);
            pass->Post(kProgressMessage, MAKEWPARAM(100, (j + 1) & 0xFFFF));
        }
        if (!CheckFileType(entry->strFileURL, entry)) {
            Fail(*pass, kFileTypeFailText, __LINE__);
            return;
        }
    }
    pass->list = std::move(list);
    // Posted last: the page reads the list only after the pass is done with it.
    pass->Post(kReadyMessage, 0);
}

bool CFileDownload::IsNeedDownload(Pass& pass, const wchar_t* pszUrl, std::wstring* localPath) {
    CScopeLog trace("CFileDownload::IsNeedDownload");
    const std::string url = UnicodeToAnsi(pszUrl);
    // The network library names the file after the address's path, without its query.
    const std::string decoded = UrlDecode(url.substr(0, url.find_first_of("?#")).c_str());
    const size_t slash = decoded.rfind('/');
    const std::wstring name = AnsiToUnicode(slash == std::string::npos ? decoded : decoded.substr(slash + 1));
    const char* md5 = nullptr;
    unsigned long long size = 0;
    if (!pass.net->GetHttpFileInfo(url, &md5, &size) || !md5) return true;
    if (!IsPlainName(name)) return true; // the network library names the file itself
    const std::wstring folder = GetTempDir() + pass.saveDir;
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
