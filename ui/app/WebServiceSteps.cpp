#include "app/WebServiceSteps.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Ini.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "app/OperatingSystemName.h"
#include "app/SupportPackage.h"
#include "app/UpdateDlg.h"
#include "controls/Toast.h"
#include "core/Global.h"
#include "web/MacAddress.h"
#include "web/WebServiceAccessCenter.h"

namespace main_wnd {
namespace {

// One window's missions: the ids it started, what their completions kept, and the handle their
// messages go to. The lock orders the id written on the window's thread before the mission is
// queued with the worker's comparison.
struct stWebServiceSlots {
    explicit stWebServiceSlots(Layout l) : layout(l) {}

    Layout layout;
    std::atomic<HWND> hWnd{nullptr};
    std::mutex lock;
    std::string updateMission, ipMission, loginMission, registMission;
    int updateCode = 0, ipCode = 0, loginCode = 0, registCode = 0;
    stUpdateInfo updateInfo;
    stIpInfo ipInfo;
    stUserLoginResult loginResult;
    stCommonResult registResult;
    CSupportPackageUpdater burnTool{kBurnToolPackage};
    CSupportPackageUpdater requiredInfo{kRequiredInfoPackage};
    int burnToolVersionCode = 0, burnToolCode = 0, requiredInfoVersionCode = 0, requiredInfoCode = 0;

    std::string Name(const char* callback) const {
        return std::string(layout == Layout::Classic ? "CMainWnd::" : "CMainWndModern::") + callback;
    }
    void Post(UINT uMsg) const {
        if (HWND target = hWnd.load()) PostMessageW(target, uMsg, 0, 0);
    }
};

std::atomic<UpdateDialogOpener> g_openUpdateDialog{&CUpdateDlg::ShowUpdateDlg};

std::mutex g_windowsLock;
std::map<const DuiLib::WindowImplBase*, std::unique_ptr<stWebServiceSlots>> g_windows;

stWebServiceSlots* SlotsOf(const DuiLib::WindowImplBase& window) {
    std::lock_guard<std::mutex> lock(g_windowsLock);
    auto found = g_windows.find(&window);
    return found == g_windows.end() ? nullptr : found->second.get();
}

// Keeps the code and record of a completion whose id is the slot's own, then posts the slot's message.
template <typename Record>
bool Keep(const std::string& guid, const std::string& mine, int& code, int nCode,
          Record& kept, const Record& result) {
    if (guid.empty() || guid != mine) return false;
    code = nCode;
    kept = result;
    return true;
}

void OnGetUpdateInfo(std::string guid, int nCode, stUpdateInfo info, void* pUser) {
    auto* slots = static_cast<stWebServiceSlots*>(pUser);
    if (!slots) return;
    CScopeLog trace(slots->Name("OnNoticeCompleteGetUpdateInfo"));
    std::lock_guard<std::mutex> lock(slots->lock);
    if (Keep(guid, slots->updateMission, slots->updateCode, nCode, slots->updateInfo, info))
        slots->Post(WM_NoticeCompleteGetUpdateInfo);
}

// The installer belongs to the update dialog: no mission of the window's matches.
void OnDownloadInstall(std::string, int, void* pUser) {
    auto* slots = static_cast<stWebServiceSlots*>(pUser);
    if (!slots) return;
    CScopeLog trace(slots->Name("OnNoticeCompleteDownloadInstall"));
}

void OnDownloadToFile(std::string guid, int nCode, void* pUser) {
    auto* slots = static_cast<stWebServiceSlots*>(pUser);
    if (!slots || guid.empty()) return;
    CScopeLog trace(slots->Name("OnNoticeCompleteDownloadToFile"));
    std::lock_guard<std::mutex> lock(slots->lock);
    const struct {
        const std::string& mission;
        int& code;
        UINT message;
    } downloads[] = {
        {slots->burnTool.VersionMission(), slots->burnToolVersionCode, WM_NoticeCompleteDownloadToFile_BurnTool_LastVersionNo},
        {slots->burnTool.ArchiveMission(), slots->burnToolCode, WM_NoticeCompleteDownloadToFile_BurnTool},
        {slots->requiredInfo.VersionMission(), slots->requiredInfoVersionCode,
         WM_NoticeCompleteDownloadToFile_Informaiton_Client_Required_LastVersionNo},
        {slots->requiredInfo.ArchiveMission(), slots->requiredInfoCode,
         WM_NoticeCompleteDownloadToFile_Informaiton_Client_Required},
    };
    for (const auto& download : downloads) {
        if (download.mission != guid) continue;
        download.code = nCode;
        slots->Post(download.message);
        return;
    }
}

void OnGetIpInfo(std::string guid, int nCode, stIpInfo info, void* pUser) {
    auto* slots = static_cast<stWebServiceSlots*>(pUser);
    if (!slots) return;
    CScopeLog trace(slots->Name("OnNoticeCompleteGetIpInfo"));
    std::lock_guard<std::mutex> lock(slots->lock);
    if (!Keep(guid, slots->ipMission, slots->ipCode, nCode, slots->ipInfo, info)) return;
    const std::wstring iniPath = GetProgramIniPath();
    LogPrintfW(L"ini file: %s", iniPath.c_str());
    CIni ini(iniPath.c_str());
    // A failed look-up delivers empty texts, which must not wipe what an earlier one stored.
    if (!info.wstrIP.empty()) ini.WriteString(L"General", L"IP", info.wstrIP.c_str());
    if (!info.wstrLocation.empty()) ini.WriteString(L"General", L"Location", info.wstrLocation.c_str());
    slots->Post(WM_NoticeCompleteGetIpInfo);
}

void OnUserLogin(std::string guid, int nCode, stUserLoginResult result, void* pUser) {
    auto* slots = static_cast<stWebServiceSlots*>(pUser);
    if (!slots) return;
    CScopeLog trace(slots->Name("OnNoticeCompleteUserLogin"));
    std::lock_guard<std::mutex> lock(slots->lock);
    if (Keep(guid, slots->loginMission, slots->loginCode, nCode, slots->loginResult, result))
        slots->Post(WM_NoticeCompleteUserLogin);
}

void OnRegist(std::string guid, int nCode, stCommonResult result, void* pUser) {
    auto* slots = static_cast<stWebServiceSlots*>(pUser);
    if (!slots) return;
    CScopeLog trace(slots->Name("OnNoticeCompleteRegist"));
    std::lock_guard<std::mutex> lock(slots->lock);
    if (Keep(guid, slots->registMission, slots->registCode, nCode, slots->registResult, result))
        slots->Post(WM_NoticeCompleteRegist);
}

std::wstring ReadGeneral(const wchar_t* key) {
    wchar_t buffer[260] = {};
    CIni(GetProgramIniPath().c_str()).GetString(L"General", key, buffer, 260, L"");
    return buffer;
}

stUserLoginParam BuildLoginRequest() {
    stUserLoginParam request;
    request.phoneUuid = CMacAddress::GetMacAddressEx();
    request.phoneVersion = UnicodeToAnsi(GetOperatingSystemName());
    request.phoneLocation =
        AnsiToUtf8(UnicodeToAnsi(ReadGeneral(L"IP")) + " " + UnicodeToAnsi(ReadGeneral(L"Location")));
    return request;
}

int CodeOf(stWebServiceSlots& slots, int stWebServiceSlots::*code) {
    std::lock_guard<std::mutex> lock(slots.lock);
    return slots.*code;
}

// A package's archive has arrived or failed. The modern window tells the user of a failed or damaged
// download; the toast is modal, so it is shown without holding the slots' lock, which the worker's
// callbacks take meanwhile.
void OnArchiveMessage(DuiLib::WindowImplBase& window, stWebServiceSlots& slots,
                      CSupportPackageUpdater& package, int stWebServiceSlots::*code) {
    int nCode = 0;
    {
        std::lock_guard<std::mutex> lock(slots.lock);
        nCode = slots.*code;
        package.OnArchiveComplete(nCode);
    }
    if (slots.layout == Layout::Modern && (nCode == 1 || nCode == 2))
        CToast::ShowToast(window.GetHWND(), L"download_failed_text", L"", 0x40, 1500);
}

} // namespace

void SetUpdateDialogOpener(UpdateDialogOpener opener) {
    g_openUpdateDialog = opener ? opener : &CUpdateDlg::ShowUpdateDlg;
}

void StartWebService(DuiLib::WindowImplBase& window, Layout layout) {
    auto owned = std::make_unique<stWebServiceSlots>(layout);
    stWebServiceSlots* slots = owned.get();
    {
        std::lock_guard<std::mutex> lock(g_windowsLock);
        g_windows[&window] = std::move(owned);
    }
    if (CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance()) {
        center->RegisterCallbackNoticeCompleteGetUpdateInfo(slots->Name("OnNoticeCompleteGetUpdateInfo"),
                                                            {&OnGetUpdateInfo, slots});
        center->RegisterCallbackNoticeCompleteDownloadInstall(slots->Name("OnNoticeCompleteDownloadInstall"),
                                                              {&OnDownloadInstall, slots});
        center->RegisterCallbackNoticeCompleteDownloadToFile(slots->Name("OnNoticeCompleteDownloadToFile"),
                                                             {&OnDownloadToFile, slots});
        center->RegisterCallbackNoticeCompleteGetIpInfo(slots->Name("OnNoticeCompleteGetIpInfo"), {&OnGetIpInfo, slots});
        center->RegisterCallbackNoticeCompleteUserLogin(slots->Name("OnNoticeCompleteUserLogin"), {&OnUserLogin, slots});
        center->RegisterCallbackNoticeCompleteRegist(slots->Name("OnNoticeCompleteRegist"), {&OnRegist, slots});
    }
    std::lock_guard<std::mutex> lock(slots->lock);
    CWebServiceAccessCenter::GetIpInfo(slots->ipMission);
}

void StopWebService(DuiLib::WindowImplBase& window) {
    stWebServiceSlots* slots = SlotsOf(window);
    if (!slots) return;
    if (CWebServiceAccessCenter* center = CWebServiceAccessCenter::GetInstance()) {
        // Each removal waits for a running callback of its kind.
        center->RemoveCallbackNoticeCompleteGetUpdateInfo(slots->Name("OnNoticeCompleteGetUpdateInfo"));
        center->RemoveCallbackNoticeCompleteDownloadInstall(slots->Name("OnNoticeCompleteDownloadInstall"));
        center->RemoveCallbackNoticeCompleteDownloadToFile(slots->Name("OnNoticeCompleteDownloadToFile"));
        center->RemoveCallbackNoticeCompleteGetIpInfo(slots->Name("OnNoticeCompleteGetIpInfo"));
        center->RemoveCallbackNoticeCompleteUserLogin(slots->Name("OnNoticeCompleteUserLogin"));
        center->RemoveCallbackNoticeCompleteRegist(slots->Name("OnNoticeCompleteRegist"));
    }
    if (slots->hWnd) CWebServiceAccessCenter::SetMainWindow(nullptr);
    std::lock_guard<std::mutex> lock(g_windowsLock);
    g_windows.erase(&window);
}

void QueueStartupRequests(DuiLib::WindowImplBase& window, Layout) {
    stWebServiceSlots* slots = SlotsOf(window);
    if (!slots) return;
    slots->hWnd = window.GetHWND();
    // Once the installer of an update has started, the center asks this window to end the program.
    CWebServiceAccessCenter::SetMainWindow(slots->hWnd);
    stUserLoginParam login = BuildLoginRequest();
    std::lock_guard<std::mutex> lock(slots->lock);
    CWebServiceAccessCenter::GetUpdateInfo(slots->updateMission);
    CWebServiceAccessCenter::UserLogin(login, slots->loginMission);
    slots->requiredInfo.StartVersionFileDownload();
}

void QueueDeviceRegistration(DuiLib::WindowImplBase& window) {
    stWebServiceSlots* slots = SlotsOf(window);
    if (!slots) return;
    CGlobal& global = *CGlobal::GetInstance();
    stRegistParam request;
    request.devUuid = global.GetDeviceUUID();
    request.devModel = UnicodeToAnsi(global.GetDeviceShareName());
    request.currentVersion = UnicodeToAnsi(global.GetDeviceVer());
    std::lock_guard<std::mutex> lock(slots->lock);
    CWebServiceAccessCenter::Regist(request, slots->registMission);
}

void StartBurnToolVersionDownload(DuiLib::WindowImplBase& window) {
    stWebServiceSlots* slots = SlotsOf(window);
    if (!slots) return;
    std::lock_guard<std::mutex> lock(slots->lock);
    slots->burnTool.StartVersionFileDownload();
}

bool ActOnWebServiceMessage(DuiLib::WindowImplBase& window, UINT uMsg) {
    stWebServiceSlots* slots = SlotsOf(window);
    if (!slots) return false;
    switch (uMsg) {
    case WM_NoticeCompleteGetUpdateInfo: {
        CScopeLog trace(slots->Name("OnNoticeCompleteGetUpdateInfo"));
        // Only a version the program may no longer be used with is announced at start-up.
        if (CodeOf(*slots, &stWebServiceSlots::updateCode) == 3) g_openUpdateDialog.load()(window.GetHWND());
        return true;
    }
    case WM_NoticeCompleteDownloadToFile_BurnTool_LastVersionNo: {
        std::lock_guard<std::mutex> lock(slots->lock);
        slots->burnTool.OnVersionFileComplete(slots->burnToolVersionCode);
        return true;
    }
    case WM_NoticeCompleteDownloadToFile_BurnTool:
        OnArchiveMessage(window, *slots, slots->burnTool, &stWebServiceSlots::burnToolCode);
        return true;
    case WM_NoticeCompleteDownloadToFile_Informaiton_Client_Required_LastVersionNo: {
        std::lock_guard<std::mutex> lock(slots->lock);
        slots->requiredInfo.OnVersionFileComplete(slots->requiredInfoVersionCode);
        return true;
    }
    case WM_NoticeCompleteDownloadToFile_Informaiton_Client_Required:
        OnArchiveMessage(window, *slots, slots->requiredInfo, &stWebServiceSlots::requiredInfoCode);
        return true;
    default:
        return false;
    }
}

} // namespace main_wnd
