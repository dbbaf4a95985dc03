#include "core/DoEverythingCenter.h"

#include <system_error>
#include <vector>

#include "CmdLineExecuter.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "core/SupportUrls.h"
#include "core/WorkerThreads.h"

namespace {

std::mutex g_instanceLock;
constexpr const char* kWorkerName = "task worker";

bool Contains(const std::wstring& text, const wchar_t* part) {
    return text.find(part) != std::wstring::npos;
}

} // namespace

// Destroyed when the library is unloaded, which stops and joins the worker first.
struct DoEverythingCenterHolder {
    CDoEverythingCenter center;
};

CDoEverythingCenter::~CDoEverythingCenter() {
    Stop();
}

CDoEverythingCenter* CDoEverythingCenter::GetInstance() {
    CScopeLog trace("CDoEverythingCenter::GetInstance");
    std::lock_guard<std::mutex> lock(g_instanceLock);
    static DoEverythingCenterHolder holder;
    return &holder.center;
}

void CDoEverythingCenter::Shutdown() {
    GetInstance()->Stop();
}

void CDoEverythingCenter::SetUncompressTimeout(DWORD dwMilliseconds) {
    CDoEverythingCenter* center = GetInstance();
    std::lock_guard<std::mutex> lock(center->m_lockMission);
    center->m_dwUncompressTimeout = dwMilliseconds;
}

void CDoEverythingCenter::Stop() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(m_lockMission);
        m_vecMission.clear();
        if (m_run) m_run->stop = true;
        // A callback stopping its own worker: the run ends once the callback returns, and the thread
        // stays here for the next start or the final stop to join.
        if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id()) {
            m_wake.notify_all();
            return;
        }
        worker = std::move(m_thread);
        m_run.reset();
    }
    m_wake.notify_all();
    if (worker.joinable()) worker.join();
}

// ---- queuing

// A new mission of the kind with its argument; its id goes out before it is queued (a callback may
// come before this returns), and is taken back when the mission could not be queued.
template <typename Param> static bool Queue(int kind, Param param, std::string* pstrMissionGuid) {
    stMission mission;
    if (pstrMissionGuid) *pstrMissionGuid = mission.strMissionGUID;
    mission.nMissionType = kind;
    mission.param = std::move(param);
    if (CDoEverythingCenter::AddMissionToDoEverythingCenter(mission)) return true;
    if (pstrMissionGuid) pstrMissionGuid->clear();
    return false;
}

bool CDoEverythingCenter::Uncompress(std::string strArchive, std::string strDestination,
                                     std::string* pstrMissionGuid) {
    CScopeLog trace("CDoEverythingCenter::Uncompress");
    return Uncompress(stStringPair{strArchive, strDestination}, pstrMissionGuid);
}

bool CDoEverythingCenter::Uncompress(stStringPair pair, std::string* pstrMissionGuid) {
    CScopeLog trace("CDoEverythingCenter::Uncompress");
    return Queue(Uncompress_Kind, std::move(pair), pstrMissionGuid);
}

bool CDoEverythingCenter::LaunchNoWait(std::string strFile, std::string* pstrMissionGuid,
                                       std::string strParameters, int nShowCmd) {
    CScopeLog trace("CDoEverythingCenter::LaunchNoWait");
    stLaunchParam param;
    param.strFile = strFile;
    param.strParameters = strParameters;
    param.nShowCmd = nShowCmd;
    return LaunchNoWait(param, pstrMissionGuid);
}

bool CDoEverythingCenter::LaunchNoWait(stLaunchParam param, std::string* pstrMissionGuid) {
    CScopeLog trace("CDoEverythingCenter::LaunchNoWait");
    return Queue(LaunchNoWait_Kind, std::move(param), pstrMissionGuid);
}

bool CDoEverythingCenter::LaunchWebAddressNoWait(std::string strAddress, std::string* pstrMissionGuid) {
    stLaunchParam param;
    param.strFile = strAddress;
    param.bAddressFromData = true;
    return LaunchNoWait(param, pstrMissionGuid);
}

bool CDoEverythingCenter::AddMissionToDoEverythingCenter(stMission mission) {
    CScopeLog trace("CDoEverythingCenter::AddMissionToDoEverythingCenter");
    CDoEverythingCenter* center = GetInstance();
    if (!center) return false;
    return center->AddMissionToDoEverythingCenterToExecute(mission);
}

bool CDoEverythingCenter::AddMissionToDoEverythingCenterToExecute(const stMission& mission) {
    bool started = false;
    {
        std::unique_lock<std::mutex> lock(m_lockMission);
        if (m_run && m_run->stop && m_thread.joinable()) {
            if (m_thread.get_id() == std::this_thread::get_id()) {
                // Queued by a callback after it shut its own worker down: that run goes on.
                m_run->stop = false;
            } else {
                // A run that a callback stopped is ending: it is joined before the next one starts.
                std::thread ending = std::move(m_thread);
                m_run.reset();
                lock.unlock();
                ending.join();
                lock.lock();
            }
        }
        if (!m_thread.joinable()) {
            auto run = std::make_shared<Run>();
            try {
                m_thread = std::thread([this, run] { LoopProcess(run); });
            } catch (const std::system_error& e) {
                LogPrintfA("the task worker did not start: %s", e.what());
                return false;
            }
            m_run = std::move(run);
            started = true;
        }
        m_vecMission.push_back(mission);
    }
    m_wake.notify_all();
    if (started) RegisterWorkerStop(kWorkerName, [] { Shutdown(); });
    return true;
}

// ---- the worker

void CDoEverythingCenter::LoopProcess(std::shared_ptr<Run> run) {
    LogPrintfA("DoEverything 线程");
    LogPrintfA("DoEverything thread");
    std::unique_lock<std::mutex> lock(m_lockMission);
    while (!run->stop) {
        if (m_vecMission.empty()) {
            m_wake.wait(lock);
            continue;
        }
        StartExecute(lock, *run);
    }
}

void CDoEverythingCenter::StartExecute(std::unique_lock<std::mutex>& lock, const Run& run) {
    CScopeLog trace("CDoEverythingCenter::StartExecute");
    while (!m_vecMission.empty() && !run.stop) {
        stMission mission = std::move(m_vecMission.front());
        m_vecMission.pop_front();
        m_currentMission = mission;
        lock.unlock();
        if (mission.nMissionType == Uncompress_Kind)
            mission.bMissionResult = ExecuteMission_Uncompress(mission);
        else if (mission.nMissionType == LaunchNoWait_Kind)
            mission.bMissionResult = ExecuteMission_LaunchNoWait(mission);
        LogPrintfA("stringMissionGUID: %s", mission.strMissionGUID);
        m_callbacksSingleMission.Notice(mission);
        lock.lock();
    }
    lock.unlock();
    m_callbacksAllMissions.Notice();
    lock.lock();
}

bool CDoEverythingCenter::ExecuteMission_Uncompress(stMission mission) {
    CScopeLog trace("CDoEverythingCenter::ExecuteMission_Uncompress");
    const std::string guid = mission.strMissionGUID;
    const stStringPair* pair = std::get_if<stStringPair>(&mission.param);
    if (!pair) return false;
    DWORD timeout;
    {
        std::lock_guard<std::mutex> lock(m_lockMission);
        timeout = m_dwUncompressTimeout;
    }
    // Every piece quoted as the system splits command lines, so blanks stay inside their argument.
    std::wstring cmdLine;
    bool ok = CCmdLineExecuter::MakeCommandLine({CStaticPubFunc::GetExeDirectory() + L"7za", L"x", L"-aoa",
                                                 AnsiToUnicode(pair->strFirst),
                                                 L"-o" + AnsiToUnicode(pair->strSecond)},
                                                cmdLine);
    std::wstring output, error;
    // A 7za that hangs is ended at the time-out, whatever it printed before; the run then reports
    // its reason in the error text.
    ok = ok && CCmdLineExecuter::ExecuteAndGetStdOutput(cmdLine, output, error, timeout, false, true) &&
         error.empty();
    if (!ok) LogPrintfW(L"7za did not finish: %s", error);
    ok = ok && Contains(output, L"Everything is Ok") && !Contains(output, L"ERROR:");
    LogPrintfA("stringMissionGUID: %s", guid);
    m_callbacksUncompress.Notice(guid, ok ? 0 : 1);
    return ok;
}

bool CDoEverythingCenter::ExecuteMission_LaunchNoWait(stMission mission) {
    CScopeLog trace("CDoEverythingCenter::ExecuteMission_LaunchNoWait");
    const std::string guid = mission.strMissionGUID;
    const stLaunchParam* param = std::get_if<stLaunchParam>(&mission.param);
    if (!param) return false;
    bool ok;
    if (param->bAddressFromData && !IsWebAddress(param->strFile)) {
        LogPrintfA("not opened: not an http or https address: %s", param->strFile);
        ok = false;
    } else {
        const std::wstring file = AnsiToUnicode(param->strFile);
        const std::wstring parameters = AnsiToUnicode(param->strParameters);
        HINSTANCE result = ShellExecuteW(nullptr, L"open", file.c_str(),
                                         parameters.empty() ? nullptr : parameters.c_str(), nullptr,
                                         param->nShowCmd);
        ok = reinterpret_cast<INT_PTR>(result) > 32;
    }
    LogPrintfA("stringMissionGUID: %s", guid);
    m_callbacksLaunchNoWait.Notice(guid, ok ? 0 : 1);
    return ok;
}

// ---- callbacks

#define DOEVERYTHING_CALLBACKS(Kind, List)                                                                   \
    bool CDoEverythingCenter::RegisterCallbackNoticeComplete##Kind(std::string stringName,                   \
                                                                   pfn_NoticeComplete##Kind pfn, void* pUser) { \
        CScopeLog trace("CDoEverythingCenter::RegisterCallbackNoticeComplete" #Kind);                        \
        LogPrintfA("stringName: %s, pfn_NoticeComplete" #Kind "(0x%08X)", stringName,                        \
                   reinterpret_cast<void*>(pfn));                                                            \
        List.Register(stringName, {pfn, pUser});                                                             \
        return true;                                                                                         \
    }                                                                                                        \
    bool CDoEverythingCenter::RemoveCallbackNoticeComplete##Kind(std::string stringName) {                   \
        CScopeLog trace("CDoEverythingCenter::RemoveCallbackNoticeComplete" #Kind);                          \
        LogPrintfA("stringName: %s", stringName);                                                            \
        List.Remove(stringName);                                                                             \
        return true;                                                                                         \
    }
DOEVERYTHING_CALLBACKS(Uncompress, m_callbacksUncompress)
DOEVERYTHING_CALLBACKS(LaunchNoWait, m_callbacksLaunchNoWait)
DOEVERYTHING_CALLBACKS(SingleDoEverythingCenterMission, m_callbacksSingleMission)
DOEVERYTHING_CALLBACKS(AllDoEverythingCenterMission, m_callbacksAllMissions)
#undef DOEVERYTHING_CALLBACKS
