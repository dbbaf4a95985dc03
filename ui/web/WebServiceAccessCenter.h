#pragma once
// The process-wide web-service request workers. Any thread queues a request and gets its mission id (a
// GUID text) back at once. Two workers run the missions, each its own queue in order: one the short
// calls (the JSON service, the IP look-up), one the file transfers (the version file, the installer,
// DownloadToFile), so that a slow download never holds a login or a list. After a mission a worker
// calls every completion callback registered for the mission's kind, in name order, each with its own
// copy of the result. Callbacks recognise their own missions by the id; an object that may live twice
// at once registers under names of its own (InstanceCallbackName).
//
// A callback list's lock is held while its callbacks run: a removal from another thread waits until
// they have returned, so an object that removes its callbacks before it goes is never called after.
// Shutdown() aborts the running transfers, stops and joins both workers; it runs at the latest when
// this library is unloaded.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <windows.h>

#include "core/MissionRecords.h"
#include "web/WebRequestRecords.h"
#include "web/WebResults.h"
#include "web/WebService.h"

// The kinds of mission, in their fixed numbering.
enum WebServiceMissionKind {
    GetUpdateInfo_Kind = 0,
    DownloadInstall_Kind,
    DownloadToFile_Kind,
    GetFirmwareList_Kind,
    GetIpInfo_Kind,
    Regist_Kind,
    UserLogin_Kind,
    GetConfigList_Kind,
    RenameConfig_Kind,
    DeleteConfig_Kind,
    AddConfig_Kind,
    ChangeConfig_Kind,
    ShareConfig_Kind,
    ImportShareConfig_Kind,
    GetMacroList_Kind,
    AddMacro_Kind,
    DeleteMacro_Kind,
    ChangeMacro_Kind,
};

#define WEB_KINDS_WITH_RECORD(X)                                                                             \
    X(GetUpdateInfo, stUpdateInfo)                                                                           \
    X(GetFirmwareList, stFirmwareListInfo)                                                                   \
    X(GetIpInfo, stIpInfo)                                                                                   \
    X(Regist, stCommonResult)                                                                                \
    X(UserLogin, stUserLoginResult)                                                                          \
    X(GetConfigList, stConfigListInfo)                                                                       \
    X(RenameConfig, stCommonResult)                                                                          \
    X(DeleteConfig, stCommonResult)                                                                          \
    X(AddConfig, stAddConfigResult)                                                                          \
    X(ChangeConfig, stCommonResult)                                                                          \
    X(ShareConfig, stShareConfigResult)                                                                      \
    X(ImportShareConfig, stImportShareConfigResult)                                                          \
    X(GetMacroList, stMacroListInfo)                                                                         \
    X(AddMacro, stAddMacroResult)                                                                            \
    X(DeleteMacro, stCommonResult)                                                                           \
    X(ChangeMacro, stCommonResult)
#define WEB_KINDS_WITHOUT_RECORD(X)                                                                          \
    X(DownloadInstall)                                                                                       \
    X(DownloadToFile)

// The callback types, PFN_NoticeComplete<Kind>.
#define WEB_DECLARE_PFN(Kind, Record) using PFN_NoticeComplete##Kind = CNoticeCallbackList<Record>::Pfn;
#define WEB_DECLARE_PFN_PLAIN(Kind) using PFN_NoticeComplete##Kind = CNoticeCallbackList<>::Pfn;
WEB_KINDS_WITH_RECORD(WEB_DECLARE_PFN)
WEB_KINDS_WITHOUT_RECORD(WEB_DECLARE_PFN_PLAIN)
#undef WEB_DECLARE_PFN
#undef WEB_DECLARE_PFN_PLAIN

class CWebServiceAccessCenter {
public:
    // The process-wide center, made on first use; its thread starts with the first mission.
    static CWebServiceAccessCenter* GetInstance();
    // Stops the workers (a running transfer is aborted, its mission ends with its failure notice),
    // drops the missions still queued and joins the threads. Later requests are refused until
    // Restart. Called before the library's unload at the latest.
    static void Shutdown();
    // Takes requests again after a Shutdown; the workers start with the next mission.
    static void Restart();
    // The window that gets WM_QuitApp after the installer was started.
    static void SetMainWindow(HWND hWnd);
    // While held, missions are queued but no worker starts; Release starts the workers of the missions
    // that wait. The main window's start holds them until its first paint is on the screen: a worker's
    // first mission loads libcurl, and the loader lets one thread load at a time.
    static void Hold();
    static void Release();

    // ---- requests: true when queued, with the mission's id in strMissionGuid; false, with an empty id,
    // once the center is shut down
    static bool GetUpdateInfo(std::string& strMissionGuid);
    static bool DownloadInstall(std::string& strMissionGuid);
    static bool DownloadToFile(std::string url, std::string localFileName, std::string& strMissionGuid,
                               std::string md5);
    static bool DownloadToFile(stDownloadToFileParam request, std::string& strMissionGuid);
    static bool GetFirmwareList(std::string deviceName, std::string& strMissionGuid, std::string versions);
    static bool GetFirmwareList(stStringPair request, std::string& strMissionGuid);
    static bool GetIpInfo(std::string& strMissionGuid);
    static bool Regist(stRegistParam request, std::string& strMissionGuid);
    static bool UserLogin(stUserLoginParam request, std::string& strMissionGuid);
    static bool GetConfigList(std::string phoneUuid, std::string devUuid, std::string firmwareVersion,
                              std::string& strMissionGuid, int configType);
    static bool GetConfigList(stGetConfigListParam request, std::string& strMissionGuid);
    static bool RenameConfig(int64_t id, std::string configName, std::string& strMissionGuid);
    static bool RenameConfig(stIdTextParam request, std::string& strMissionGuid);
    static bool DeleteConfig(int64_t id, std::string& strMissionGuid);
    static bool DeleteConfig(stIdParam request, std::string& strMissionGuid);
    static bool AddConfig(std::string phoneUuid, std::string devUuid, std::string configName,
                          std::string configJson, std::string firmwareVersion, int kvzrVersion,
                          std::string& strMissionGuid, int configType);
    static bool AddConfig(stAddConfigParam request, std::string& strMissionGuid);
    static bool ChangeConfig(int64_t id, std::string configJson, std::string& strMissionGuid);
    static bool ChangeConfig(stIdTextParam request, std::string& strMissionGuid);
    static bool ShareConfig(std::string phoneUuid, std::string devUuid, std::string configName,
                            std::string configJson, std::string firmwareVersion, std::string deviceModel,
                            std::string kvzrVersion, std::string& strMissionGuid, int configType);
    static bool ShareConfig(stShareConfigParam request, std::string& strMissionGuid);
    static bool ImportShareConfig(std::string phoneUuid, std::string devUuid, std::string shareCode,
                                  std::string& strMissionGuid);
    static bool ImportShareConfig(stImportShareConfigParam request, std::string& strMissionGuid);
    static bool GetMacroList(std::string phoneUuid, std::string devUuid, std::string& strMissionGuid);
    static bool GetMacroList(stGetMacroListParam request, std::string& strMissionGuid);
    static bool AddMacro(stAddMacroParam request, std::string& strMissionGuid);
    static bool DeleteMacro(int64_t id, std::string& strMissionGuid);
    static bool DeleteMacro(stIdParam request, std::string& strMissionGuid);
    static bool ChangeMacro(stChangeMacroParam request, std::string& strMissionGuid);

    // ---- callbacks: RegisterCallbackNoticeComplete<Kind>, RemoveCallbackNoticeComplete<Kind>
    // The notices after every mission (a copy of it with its result flag) and each time the worker has
    // found the queue empty.
    using PFN_NoticeCompleteSingleWebServiceAccessCenterMission = CNamedCallbackList<stMission>::Pfn;
    using PFN_NoticeCompleteAllWebServiceAccessCenterMission = CNamedCallbackList<>::Pfn;
    bool RegisterCallbackNoticeCompleteSingleWebServiceAccessCenterMission(
        std::string stringName, stNoticeCompleteCallback<PFN_NoticeCompleteSingleWebServiceAccessCenterMission> callback);
    bool RemoveCallbackNoticeCompleteSingleWebServiceAccessCenterMission(std::string stringName);
    bool RegisterCallbackNoticeCompleteAllWebServiceAccessCenterMission(
        std::string stringName, stNoticeCompleteCallback<PFN_NoticeCompleteAllWebServiceAccessCenterMission> callback);
    bool RemoveCallbackNoticeCompleteAllWebServiceAccessCenterMission(std::string stringName);
    // Withdraws every registration, of any kind, whose user pointer is pUser.
    void RemoveCallbacksOf(const void* pUser);

#define WEB_DECLARE_CALLBACKS(Kind, ...)                                                                     \
    bool RegisterCallbackNoticeComplete##Kind(std::string stringName,                                        \
                                              stNoticeCompleteCallback<PFN_NoticeComplete##Kind> callback);  \
    bool RemoveCallbackNoticeComplete##Kind(std::string stringName);
    WEB_KINDS_WITH_RECORD(WEB_DECLARE_CALLBACKS)
    WEB_KINDS_WITHOUT_RECORD(WEB_DECLARE_CALLBACKS)
#undef WEB_DECLARE_CALLBACKS

private:
    // A mission's work: true when its step succeeded.
    using Step = std::function<bool(CWebServiceAccessCenter&, const std::string&)>;
    struct Mission {
        std::string guid;
        WebServiceMissionKind kind;
        Step run;
    };

    // One worker: its queue, its thread and the flag that aborts its running transfer.
    struct Lane {
        explicit Lane(const char* pszName) : name(pszName) {}
        const char* name;
        std::deque<Mission> missions;
        std::condition_variable wake;
        std::thread thread;
        bool busy = false;
        std::atomic<bool> abort{false};
    };

    CWebServiceAccessCenter() = default;
    // Queues the mission's work under a new id; false, with an empty id, when the center is shut down.
    static bool Queue(std::string& strMissionGuid, WebServiceMissionKind kind, Step run);
    static bool IsFileTransfer(WebServiceMissionKind kind);
    void Loop(Lane& lane);
    void Stop();

    bool ExecuteGetUpdateInfo(const std::string& guid);
    bool ExecuteDownloadInstall(const std::string& guid);
    bool ExecuteDownloadToFile(const std::string& guid, const stDownloadToFileParam& request);

    std::mutex m_lockMission;
    Lane m_requests{"WebService Access thread"};
    Lane m_transfers{"WebService file transfer thread"};
    bool m_stopping = false;
    bool m_held = false;
    HWND m_hMainWnd = nullptr;
    CNamedCallbackList<stMission> m_callbacksSingleMission;
    CNamedCallbackList<> m_callbacksAllMissions;

#define WEB_DECLARE_LIST(Kind, Record)                                                                       \
    CNoticeCallbackList<Record> m_callbacks##Kind;                                                           \
    Record m_result##Kind;
#define WEB_DECLARE_LIST_PLAIN(Kind) CNoticeCallbackList<> m_callbacks##Kind;
    WEB_KINDS_WITH_RECORD(WEB_DECLARE_LIST)
    WEB_KINDS_WITHOUT_RECORD(WEB_DECLARE_LIST_PLAIN)
#undef WEB_DECLARE_LIST
#undef WEB_DECLARE_LIST_PLAIN
};
