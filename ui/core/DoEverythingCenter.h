#pragma once
// The process-wide worker for slow local tasks the user-interface thread must not wait for: unpacking
// an archive with the outside program 7za (beside the program) and opening a file, folder or address
// with the shell. Any thread queues a mission and gets its id at once; one worker thread runs the
// missions one after another in queue order and then calls the registered callbacks (on the worker
// thread, with the list's lock held: a callback hands work for a window over by posting a message).
//
// The thread waits for work once started, so a mission queued while it finishes a drain is never
// left behind; it is stopped and joined with the library's other threads (WorkerThreads.h). Each run
// of the worker has its own stop flag: a callback that shuts the worker down ends its own run, which
// the next start (or the final stop) joins, and a mission it queues afterwards resumes that run.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <windows.h>

#include "core/MissionRecords.h"

enum DoEverythingMissionKind {
    Uncompress_Kind = 0,
    LaunchNoWait_Kind = 2,
};

class CDoEverythingCenter {
public:
    using pfn_NoticeCompleteUncompress = CNoticeCallbackList<>::Pfn;
    using pfn_NoticeCompleteLaunchNoWait = CNoticeCallbackList<>::Pfn;
    using pfn_NoticeCompleteSingleDoEverythingCenterMission = CNamedCallbackList<stMission>::Pfn;
    using pfn_NoticeCompleteAllDoEverythingCenterMission = CNamedCallbackList<>::Pfn;

    static CDoEverythingCenter* GetInstance();

    // Unpacks the archive below the destination folder, overwriting what is there.
    static bool Uncompress(std::string strArchive, std::string strDestination, std::string* pstrMissionGuid);
    static bool Uncompress(stStringPair pair, std::string* pstrMissionGuid);
    // Opens the file, folder, program or address; never waits for what it opened.
    static bool LaunchNoWait(std::string strFile, std::string* pstrMissionGuid, std::string strParameters = "",
                             int nShowCmd = SW_SHOWNORMAL);
    static bool LaunchNoWait(stLaunchParam param, std::string* pstrMissionGuid);
    // Opens an address read from data (an ini file, a server reply): anything but http and https fails.
    static bool LaunchWebAddressNoWait(std::string strAddress, std::string* pstrMissionGuid);
    // False, queuing nothing, when there is no instance or the worker cannot be started; the queuing
    // forms above then give out no mission id.
    static bool AddMissionToDoEverythingCenter(stMission mission);

    // Stops the worker after the running mission, drops the queued ones and joins the thread (called
    // from a callback, the thread ends once the callback returns); a later mission starts it again.
    static void Shutdown();
    // How long 7za may run before it is ended and the unzip fails (ten minutes unless changed).
    static void SetUncompressTimeout(DWORD dwMilliseconds);

    bool RegisterCallbackNoticeCompleteUncompress(std::string stringName, pfn_NoticeCompleteUncompress pfn,
                                                  void* pUser);
    bool RegisterCallbackNoticeCompleteLaunchNoWait(std::string stringName, pfn_NoticeCompleteLaunchNoWait pfn,
                                                    void* pUser);
    bool RegisterCallbackNoticeCompleteSingleDoEverythingCenterMission(
        std::string stringName, pfn_NoticeCompleteSingleDoEverythingCenterMission pfn, void* pUser);
    bool RegisterCallbackNoticeCompleteAllDoEverythingCenterMission(
        std::string stringName, pfn_NoticeCompleteAllDoEverythingCenterMission pfn, void* pUser);
    bool RemoveCallbackNoticeCompleteUncompress(std::string stringName);
    bool RemoveCallbackNoticeCompleteLaunchNoWait(std::string stringName);
    bool RemoveCallbackNoticeCompleteSingleDoEverythingCenterMission(std::string stringName);
    bool RemoveCallbackNoticeCompleteAllDoEverythingCenterMission(std::string stringName);

private:
    CDoEverythingCenter() = default;
    ~CDoEverythingCenter();
    friend struct DoEverythingCenterHolder;

    // One run of the worker thread; its flag is read and written under m_lockMission.
    struct Run {
        bool stop = false;
    };

    bool AddMissionToDoEverythingCenterToExecute(const stMission& mission);
    void Stop();
    void LoopProcess(std::shared_ptr<Run> run);
    // Runs the queued missions until the queue is empty or the run is stopped, then the all-missions
    // notice. The lock is held by the caller on entry and on return.
    void StartExecute(std::unique_lock<std::mutex>& lock, const Run& run);
    bool ExecuteMission_Uncompress(stMission mission);
    bool ExecuteMission_LaunchNoWait(stMission mission);

    std::mutex m_lockMission;
    std::condition_variable m_wake;
    std::deque<stMission> m_vecMission;
    stMission m_currentMission;
    std::shared_ptr<Run> m_run;  // the run of m_thread
    std::thread m_thread;
    DWORD m_dwUncompressTimeout = 10 * 60 * 1000;

    CNoticeCallbackList<> m_callbacksUncompress;
    CNoticeCallbackList<> m_callbacksLaunchNoWait;
    CNamedCallbackList<stMission> m_callbacksSingleMission;
    CNamedCallbackList<> m_callbacksAllMissions;
};
