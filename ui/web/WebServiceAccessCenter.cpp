#include "web/WebServiceAccessCenter.h"

#include <algorithm>
#include <chrono>

#include "HttpSettings.h"
#include "Log.h"
#include "Md5.h"
#include "StaticPubFunc.h"
#include "Version.h"
#include "WindowMessages.h"

namespace {

// The version text is plain ASCII: widening each character is its conversion.
const std::wstring kAppVersion(kApplicationVersion,
                               kApplicationVersion + std::char_traits<char>::length(kApplicationVersion));

std::mutex g_instanceLock;
// Set once the center has been destroyed (the library's unload, or the exit handlers): a stop asked
// for after that has nothing left to stop.
std::atomic<bool> g_centerGone{false};


} // namespace

CWebServiceAccessCenter* CWebServiceAccessCenter::GetInstance() {
    std::lock_guard<std::mutex> lock(g_instanceLock);
    // Destroyed when the library is unloaded, which stops and joins the worker first.
    static struct Holder {
        CWebServiceAccessCenter center;
        ~Holder() {
            center.Stop();
            g_centerGone = true;
        }
    } holder;
    return &holder.center;
}

void CWebServiceAccessCenter::Shutdown() {
    if (g_centerGone) return;
    GetInstance()->Stop();
}

void CWebServiceAccessCenter::Restart() {
    CWebServiceAccessCenter* center = GetInstance();
    std::lock_guard<std::mutex> lock(center->m_lockMission);
    center->m_stopping = false;
    center->m_held = false;
    center->m_requests.abort = false;
    center->m_transfers.abort = false;
}

void CWebServiceAccessCenter::SetMainWindow(HWND hWnd) {
    CWebServiceAccessCenter* center = GetInstance();
    std::lock_guard<std::mutex> lock(center->m_lockMission);
    center->m_hMainWnd = hWnd;
}

void CWebServiceAccessCenter::Hold() {
    CWebServiceAccessCenter* center = GetInstance();
    std::lock_guard<std::mutex> lock(center->m_lockMission);
    center->m_held = true;
}

void CWebServiceAccessCenter::Release() {
    CWebServiceAccessCenter* center = GetInstance();
    std::lock_guard<std::mutex> lock(center->m_lockMission);
    center->m_held = false;
    if (center->m_stopping) return;
    for (Lane* lane : {&center->m_requests, &center->m_transfers})
        if (!lane->missions.empty() && !lane->thread.joinable())
            lane->thread = std::thread([center, lane] { center->Loop(*lane); });
}

void CWebServiceAccessCenter::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_lockMission);
        m_stopping = true;
        for (Lane* lane : {&m_requests, &m_transfers}) {
            lane->missions.clear();
            // A transfer under way ends within about a second instead of running to its time-out.
            lane->abort = true;
        }
    }
    for (Lane* lane : {&m_requests, &m_transfers}) {
        lane->wake.notify_all();
        if (lane->thread.joinable() && lane->thread.get_id() != std::this_thread::get_id()) lane->thread.join();
    }
}

bool CWebServiceAccessCenter::IsFileTransfer(WebServiceMissionKind kind) {
    // The installer's download reads the update check's result: both run on the same worker.
    return kind == GetUpdateInfo_Kind || kind == DownloadInstall_Kind || kind == DownloadToFile_Kind;
}

bool CWebServiceAccessCenter::Queue(std::string& strMissionGuid, WebServiceMissionKind kind, Step run) {
    CWebServiceAccessCenter* center = GetInstance();
    Lane& lane = IsFileTransfer(kind) ? center->m_transfers : center->m_requests;
    std::string guid = CStaticPubFunc::CreateGuidString();
    {
        std::lock_guard<std::mutex> lock(center->m_lockMission);
        if (center->m_stopping) {
            LogPrintfA("the web-service worker is stopped: a mission of kind %d refused", static_cast<int>(kind));
            strMissionGuid.clear();
            return false;
        }
        lane.missions.push_back({guid, kind, std::move(run)});
        if (!lane.thread.joinable() && !center->m_held)
            lane.thread = std::thread([center, &lane] { center->Loop(lane); });
    }
    strMissionGuid = guid;
    lane.wake.notify_all();
    return true;
}

void CWebServiceAccessCenter::Loop(Lane& lane) {
    LogPrintfA("%s", lane.name);
    common_http::SetThreadAbortFlag(&lane.abort);
    Lane& other = &lane == &m_requests ? m_transfers : m_requests;
    std::unique_lock<std::mutex> lock(m_lockMission);
    while (!m_stopping) {
        if (lane.missions.empty()) {
            // The all-missions notice comes from the worker that finds both queues empty.
            const bool allDone = !other.busy && other.missions.empty();
            lock.unlock();
            if (allDone) m_callbacksAllMissions.Notice();
            lock.lock();
            if (lane.missions.empty() && !m_stopping) lane.wake.wait_for(lock, std::chrono::seconds(60));
            continue;
        }
        Mission mission = std::move(lane.missions.front());
        lane.missions.pop_front();
        lane.busy = true;
        lock.unlock();
        LogPrintfA("stringMissionGUID: %s", mission.guid);
        stMission done;
        done.strMissionGUID = mission.guid;
        done.nMissionType = mission.kind;
        done.bMissionResult = mission.run(*this, mission.guid);
        LogPrintfA("stringMissionGUID: %s", done.strMissionGUID);
        m_callbacksSingleMission.Notice(done);
        lock.lock();
        lane.busy = false;
    }
    common_http::SetThreadAbortFlag(nullptr);
}

void CWebServiceAccessCenter::RemoveCallbacksOf(const void* pUser) {
    CScopeLog trace("CWebServiceAccessCenter::RemoveCallbacksOf");
    m_callbacksSingleMission.RemoveUser(pUser);
    m_callbacksAllMissions.RemoveUser(pUser);
#define WEB_REMOVE_USER(Kind, ...) m_callbacks##Kind.RemoveUser(pUser);
    WEB_KINDS_WITH_RECORD(WEB_REMOVE_USER)
    WEB_KINDS_WITHOUT_RECORD(WEB_REMOVE_USER)
#undef WEB_REMOVE_USER
}

bool CWebServiceAccessCenter::RegisterCallbackNoticeCompleteSingleWebServiceAccessCenterMission(
    std::string stringName, stNoticeCompleteCallback<PFN_NoticeCompleteSingleWebServiceAccessCenterMission> callback) {
    CScopeLog trace("CWebServiceAccessCenter::RegisterCallbackNoticeCompleteSingleWebServiceAccessCenterMission");
    LogPrintfA("stringName: %s, pfn_NoticeCompleteSingleWebServiceAccessCenterMission(0x%08X)", stringName,
               reinterpret_cast<void*>(callback.pfn));
    return m_callbacksSingleMission.Register(stringName, callback);
}

bool CWebServiceAccessCenter::RemoveCallbackNoticeCompleteSingleWebServiceAccessCenterMission(std::string stringName) {
    CScopeLog trace("CWebServiceAccessCenter::RemoveCallbackNoticeCompleteSingleWebServiceAccessCenterMission");
    LogPrintfA("stringName: %s", stringName);
    m_callbacksSingleMission.Remove(stringName);
    return true;
}

bool CWebServiceAccessCenter::RegisterCallbackNoticeCompleteAllWebServiceAccessCenterMission(
    std::string stringName, stNoticeCompleteCallback<PFN_NoticeCompleteAllWebServiceAccessCenterMission> callback) {
    CScopeLog trace("CWebServiceAccessCenter::RegisterCallbackNoticeCompleteAllWebServiceAccessCenterMission");
    LogPrintfA("stringName: %s, pfn_NoticeCompleteAllWebServiceAccessCenterMission(0x%08X)", stringName,
               reinterpret_cast<void*>(callback.pfn));
    return m_callbacksAllMissions.Register(stringName, callback);
}

bool CWebServiceAccessCenter::RemoveCallbackNoticeCompleteAllWebServiceAccessCenterMission(std::string stringName) {
    CScopeLog trace("CWebServiceAccessCenter::RemoveCallbackNoticeCompleteAllWebServiceAccessCenterMission");
    LogPrintfA("stringName: %s", stringName);
    m_callbacksAllMissions.Remove(stringName);
    return true;
}

// ---- callbacks

#define WEB_DEFINE_CALLBACKS(Kind, ...)                                                                      \
    bool CWebServiceAccessCenter::RegisterCallbackNoticeComplete##Kind(                                      \
        std::string stringName, stNoticeCompleteCallback<PFN_NoticeComplete##Kind> callback) {               \
        CScopeLog trace("CWebServiceAccessCenter::RegisterCallbackNoticeComplete" #Kind);                    \
        LogPrintfA("stringName: %s, pfn_NoticeComplete" #Kind "(0x%08X)", stringName,                        \
                   reinterpret_cast<void*>(callback.pfn));                                                   \
        const bool added = m_callbacks##Kind.Register(stringName, callback);                                 \
        if (!added) LogPrintfA("stringName: %s is taken: not registered", stringName);                       \
        return added;                                                                                        \
    }                                                                                                        \
    bool CWebServiceAccessCenter::RemoveCallbackNoticeComplete##Kind(std::string stringName) {               \
        CScopeLog trace("CWebServiceAccessCenter::RemoveCallbackNoticeComplete" #Kind);                      \
        LogPrintfA("stringName: %s", stringName);                                                            \
        m_callbacks##Kind.Remove(stringName);                                                                \
        return true;                                                                                         \
    }
WEB_KINDS_WITH_RECORD(WEB_DEFINE_CALLBACKS)
WEB_KINDS_WITHOUT_RECORD(WEB_DEFINE_CALLBACKS)
#undef WEB_DEFINE_CALLBACKS

// ---- requests of the common pattern: the call, then the kind's callbacks with 0 or 1

#define WEB_COMMON_REQUEST(Kind, Request, Call)                                                              \
    bool CWebServiceAccessCenter::Kind(Request request, std::string& strMissionGuid) {                       \
        CScopeLog trace("CWebServiceAccessCenter::" #Kind);                                                  \
        return Queue(strMissionGuid, Kind##_Kind,                                                            \
                     [request](CWebServiceAccessCenter& center, const std::string& guid) {                   \
                         CScopeLog step("CWebServiceAccessCenter::ExecuteMission_" #Kind);                   \
                         std::string error;                                                                  \
                         bool ok = CWebService::Kind(Call, &center.m_result##Kind, error);                   \
                         center.m_callbacks##Kind.Notice(guid, ok ? 0 : 1, center.m_result##Kind);           \
                         return ok;                                                                          \
                     });                                                                                                  \
    }
WEB_COMMON_REQUEST(GetFirmwareList, stStringPair, request)
WEB_COMMON_REQUEST(Regist, stRegistParam, request)
WEB_COMMON_REQUEST(UserLogin, stUserLoginParam, request)
WEB_COMMON_REQUEST(GetConfigList, stGetConfigListParam, request)
WEB_COMMON_REQUEST(RenameConfig, stIdTextParam, request)
WEB_COMMON_REQUEST(DeleteConfig, stIdParam, request.id)
WEB_COMMON_REQUEST(AddConfig, stAddConfigParam, request)
WEB_COMMON_REQUEST(ChangeConfig, stIdTextParam, request)
WEB_COMMON_REQUEST(ShareConfig, stShareConfigParam, request)
WEB_COMMON_REQUEST(ImportShareConfig, stImportShareConfigParam, request)
WEB_COMMON_REQUEST(GetMacroList, stGetMacroListParam, request)
WEB_COMMON_REQUEST(AddMacro, stAddMacroParam, request)
WEB_COMMON_REQUEST(DeleteMacro, stIdParam, request.id)
WEB_COMMON_REQUEST(ChangeMacro, stChangeMacroParam, request)
#undef WEB_COMMON_REQUEST

bool CWebServiceAccessCenter::GetIpInfo(std::string& strMissionGuid) {
    CScopeLog trace("CWebServiceAccessCenter::GetIpInfo");
    return Queue(strMissionGuid, GetIpInfo_Kind, [](CWebServiceAccessCenter& center, const std::string& guid) {
        CScopeLog step("CWebServiceAccessCenter::ExecuteMission_GetIpInfo");
        std::string error;
        bool ok = CWebService::GetIpInfo(&center.m_resultGetIpInfo, error);
        center.m_callbacksGetIpInfo.Notice(guid, ok ? 0 : 1, center.m_resultGetIpInfo);
        return ok;
    });
}

// ---- convenience forms

bool CWebServiceAccessCenter::GetFirmwareList(std::string deviceName, std::string& strMissionGuid,
                                              std::string versions) {
    return GetFirmwareList(stStringPair{deviceName, versions}, strMissionGuid);
}

bool CWebServiceAccessCenter::GetConfigList(std::string phoneUuid, std::string devUuid,
                                            std::string firmwareVersion, std::string& strMissionGuid,
                                            int configType) {
    stGetConfigListParam request;
    request.phoneUuid = phoneUuid;
    request.devUuid = devUuid;
    request.firmwareVersion = firmwareVersion;
    request.configType = configType;
    return GetConfigList(request, strMissionGuid);
}

bool CWebServiceAccessCenter::RenameConfig(int64_t id, std::string configName, std::string& strMissionGuid) {
    return RenameConfig(stIdTextParam{id, configName}, strMissionGuid);
}

bool CWebServiceAccessCenter::DeleteConfig(int64_t id, std::string& strMissionGuid) {
    return DeleteConfig(stIdParam{id}, strMissionGuid);
}

bool CWebServiceAccessCenter::AddConfig(std::string phoneUuid, std::string devUuid, std::string configName,
                                        std::string configJson, std::string firmwareVersion, int kvzrVersion,
                                        std::string& strMissionGuid, int configType) {
    stAddConfigParam request;
    request.phoneUuid = phoneUuid;
    request.devUuid = devUuid;
    request.configType = configType;
    request.configName = configName;
    request.configJson = configJson;
    request.firmwareVersion = firmwareVersion;
    request.kvzrVersion = std::to_string(kvzrVersion);
    request.kvzrVersionNumber = kvzrVersion;
    return AddConfig(request, strMissionGuid);
}

bool CWebServiceAccessCenter::ChangeConfig(int64_t id, std::string configJson, std::string& strMissionGuid) {
    return ChangeConfig(stIdTextParam{id, configJson}, strMissionGuid);
}

bool CWebServiceAccessCenter::ShareConfig(std::string phoneUuid, std::string devUuid, std::string configName,
                                          std::string configJson, std::string firmwareVersion,
                                          std::string deviceModel, std::string kvzrVersion,
                                          std::string& strMissionGuid, int configType) {
    return ShareConfig(stShareConfigParam{phoneUuid, devUuid, configType, configName, configJson,
                                          firmwareVersion, deviceModel, kvzrVersion},
                       strMissionGuid);
}

bool CWebServiceAccessCenter::ImportShareConfig(std::string phoneUuid, std::string devUuid,
                                                std::string shareCode, std::string& strMissionGuid) {
    return ImportShareConfig(stImportShareConfigParam{phoneUuid, devUuid, shareCode}, strMissionGuid);
}

bool CWebServiceAccessCenter::GetMacroList(std::string phoneUuid, std::string devUuid,
                                           std::string& strMissionGuid) {
    stGetMacroListParam request;
    request.phoneUuid = phoneUuid;
    request.devUuid = devUuid;
    return GetMacroList(request, strMissionGuid);
}

bool CWebServiceAccessCenter::DeleteMacro(int64_t id, std::string& strMissionGuid) {
    return DeleteMacro(stIdParam{id}, strMissionGuid);
}

// ---- the update check and the downloads

bool CWebServiceAccessCenter::GetUpdateInfo(std::string& strMissionGuid) {
    CScopeLog trace("CWebServiceAccessCenter::GetUpdateInfo");
    return Queue(strMissionGuid, GetUpdateInfo_Kind, [](CWebServiceAccessCenter& center, const std::string& guid) {
        return center.ExecuteGetUpdateInfo(guid);
    });
}

bool CWebServiceAccessCenter::ExecuteGetUpdateInfo(const std::string& guid) {
    CScopeLog step("CWebServiceAccessCenter::ExecuteMission_GetUpdateInfo");
    std::string error;
    stUpdateInfo& info = m_resultGetUpdateInfo;
    int result;
    if (!CWebService::GetUpdateInfo(&info, error)) {
        result = 1;
    } else if (CompareVersion(AnsiToUnicode(info.LastVersion), kAppVersion) < 1) {
        result = 2;
    } else {
        info.newVersion = true;
        if (CompareVersion(AnsiToUnicode(info.UserMinVersion), kAppVersion) >= 1) {
            info.mustUpdate = true;
            result = 3;
        } else {
            result = 4;
        }
    }
    m_callbacksGetUpdateInfo.Notice(guid, result, info);
    return result != 1;
}

bool CWebServiceAccessCenter::DownloadInstall(std::string& strMissionGuid) {
    CScopeLog trace("CWebServiceAccessCenter::DownloadInstall");
    return Queue(strMissionGuid, DownloadInstall_Kind, [](CWebServiceAccessCenter& center, const std::string& guid) {
        return center.ExecuteDownloadInstall(guid);
    });
}

bool CWebServiceAccessCenter::ExecuteDownloadInstall(const std::string& guid) {
    CScopeLog step("CWebServiceAccessCenter::ExecuteMission_DownloadInstall");
    std::string error;
    std::string path;
    if (!CWebService::DownloadSetupExe(&m_resultGetUpdateInfo, path, error) ||
        !CStaticPubFunc::FileIsExist(AnsiToUnicode(path))) {
        m_callbacksDownloadInstall.Notice(guid, 1);
        return false;
    }
    // Only an installer whose digest matched is ever started.
    if (!web_service::FileHasDigest(path, m_resultGetUpdateInfo.LastVersionMD5)) {
        DeleteFileW(AnsiToUnicode(path).c_str()); // a refused installer is never left to be run
        m_callbacksDownloadInstall.Notice(guid, 2);
        return false;
    }
    ShellExecuteW(nullptr, L"open", AnsiToUnicode(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    m_callbacksDownloadInstall.Notice(guid, 0);
    // The main window quits on its own thread; the worker never ends the process.
    HWND window;
    {
        std::lock_guard<std::mutex> lock(m_lockMission);
        window = m_hMainWnd;
    }
    if (window) PostMessageW(window, WM_QuitApp, 0, 0);
    return true;
}

bool CWebServiceAccessCenter::DownloadToFile(stDownloadToFileParam request, std::string& strMissionGuid) {
    CScopeLog trace("CWebServiceAccessCenter::DownloadToFile");
    return Queue(strMissionGuid, DownloadToFile_Kind,
                 [request](CWebServiceAccessCenter& center, const std::string& guid) {
                     return center.ExecuteDownloadToFile(guid, request);
                 });
}

bool CWebServiceAccessCenter::DownloadToFile(std::string url, std::string localFileName,
                                             std::string& strMissionGuid, std::string md5) {
    return DownloadToFile(stDownloadToFileParam{url, localFileName, md5}, strMissionGuid);
}

bool CWebServiceAccessCenter::ExecuteDownloadToFile(const std::string& guid,
                                                    const stDownloadToFileParam& request) {
    std::wstring path = AnsiToUnicode(request.localFileName);
    if (!request.md5.empty() && CStaticPubFunc::FileIsExist(path) &&
        web_service::FileHasDigest(request.localFileName, request.md5)) {
        m_callbacksDownloadToFile.Notice(guid, 0);
        return true;
    }
    std::string error;
    if (!CWebService::DownloadToFile(request.url, request.localFileName, error) ||
        !CStaticPubFunc::FileIsExist(path)) {
        m_callbacksDownloadToFile.Notice(guid, 2);
        return false;
    }
    const bool matched = request.md5.empty() || web_service::FileHasDigest(request.localFileName, request.md5);
    if (!matched) DeleteFileW(path.c_str()); // refused: never taken for the file asked for
    m_callbacksDownloadToFile.Notice(guid, matched ? 0 : 1);
    return matched;
}
