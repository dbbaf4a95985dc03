// The device manager's part of a firmware upgrade: it keeps the steps the device object grouped and runs
// them in order on the step threads; the upgrade-disk steps follow the controller through its changes
// of USB identity in DeviceMgrUpgradeDisk.cpp.
#include "DeviceMgr.h"

#include "DeviceTypes.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "models/SentMessageWait.h"

namespace {

constexpr DWORD kSwitchWait = 10000;
constexpr DWORD kPollInterval = 1000;
constexpr int kPolls = 30;

} // namespace

CDeviceMgr::UpgradeEvents::UpgradeEvents(HANDLE& waitUDisk, HANDLE& stop, HANDLE& ufwReturned)
    : m_waitUDisk(waitUDisk), m_stop(stop), m_ufwReturned(ufwReturned) {
    m_waitUDisk = CreateEventW(nullptr, FALSE, FALSE, L"WAIT_UDISK");
    m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_ufwReturned = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

CDeviceMgr::UpgradeEvents::~UpgradeEvents() {
    for (HANDLE* event : {&m_waitUDisk, &m_stop, &m_ufwReturned}) {
        if (*event) CloseHandle(*event);
        *event = nullptr;
    }
}

void CDeviceMgr::StopUpgrade() {
    CScopeLog trace("CDeviceMgr::StopUpgrade");
    m_bUpgradeStopping = true;
    if (m_hUpgradeStop) SetEvent(m_hUpgradeStop);
    // A step or task that read the flag just before it was set may still start a step or queue a task:
    // the round is repeated until one saw nothing start.
    for (;;) {
        const uint32_t starts = m_nUpgradeStarts.load();
        DrainUpgradeTasks();
        m_upgradeUFW.Cancel();
        m_upgradeFOT.Cancel();
        m_upgradeNearLink.Cancel();
        m_upgradeMCU.Cancel();
        if (m_nUpgradeStarts.load() == starts) break;
    }
}

void CDeviceMgr::DrainUpgradeTasks() {
    // The tasks run in order: once this one ran, those before it ended. They may be sending to the
    // window of this thread meanwhile.
    HANDLE drained = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!drained) return;
    m_upgradeDelegate.commit([drained] { SetEvent(drained); });
    WaitHandlingSentMessages(drained);
    CloseHandle(drained);
}

bool CDeviceMgr::IsDevicePresent() { return CurrentDevice() != nullptr; }

bool CDeviceMgr::UpgradePause(DWORD milliseconds) {
    return !m_bUpgradeStopping && WaitForSingleObject(m_hUpgradeStop, milliseconds) == WAIT_TIMEOUT;
}

void CDeviceMgr::SendUpgradeFail(const char* where, int line) {
    LogPrintfA("%s %d : SendMessage WM_UPGRADE_FAIL", where, line);
    if (!m_bUpgradeStopping) SendMessageW(m_hWnd, WM_UPGRADE_FAIL, 0, 0);
}

bool CDeviceMgr::FrontStep(int32_t& type, UpgradeFileInfo*& entry) {
    std::lock_guard<std::mutex> guard(m_upgradeLock);
    if (m_mapUpgradeSteps.empty()) return false;
    type = m_mapUpgradeSteps.front().first;
    const auto& entries = m_mapUpgradeSteps.front().second;
    entry = entries.empty() ? nullptr : entries.front();
    return true;
}

void CDeviceMgr::PrepareUpgradeSteps(const UpgradeStepList& steps) {
    CScopeLog trace("CDeviceMgr::PrepareUpgradeSteps");
    {
        std::lock_guard<std::mutex> guard(m_upgradeLock);
        // The caller's array may go as soon as the upgrade has started: the steps point at copies.
        m_mapUpgradeSteps = steps;
        for (auto& [type, entries] : m_mapUpgradeSteps) {
            for (UpgradeFileInfo*& entry : entries)
                if (entry) entry = &m_upgradeEntries.emplace_back(*entry);
        }
        m_nStepCount = int32_t(m_mapUpgradeSteps.size());
    }
    LogPrintfA("m_mapUpgradeSteps.size(%d)", m_nStepCount);
    SendMessageW(m_hWnd, WM_NOTIFY_UPGRADE_STEPS, WPARAM(m_nStepCount), 0);
}

bool CDeviceMgr::WaitForDevicePresence(int needed, const char* traceName) {
    int present = 0;
    bool seen = false;
    for (int poll = 0; poll < kPolls; ++poll) {
        if (!UpgradePause(kPollInterval)) return false;
        seen = IsDevicePresent();
        if (seen) {
            if (++present > needed) return true;
        } else {
            present = 0;
            if (traceName) {
                std::string text;
                platform::win32::AppendFormat(text, "%s %d NULL == m_pDevice.get() %d\r\n", traceName, __LINE__, poll);
                OutputDebugStringA(text.c_str());
            }
        }
    }
    return seen;
}

bool CDeviceMgr::StartNearLinkStep() {
    int32_t type = 0;
    UpgradeFileInfo* entry = nullptr;
    if (!FrontStep(type, entry)) return false;
    LogPrintfA("current UpgradeThread is CUpgradeNearLink..................");
    m_upgradeNearLink.SetStepIndex(m_nCurStep);
    return StartStep(m_upgradeNearLink, entry);
}

bool CDeviceMgr::StartStep(CUpgradeThread& step, UpgradeFileInfo* entry) {
    if (m_bUpgradeStopping) return false;
    ++m_nUpgradeStarts;
    if (step.Upgrade(CurrentDevice(), entry)) return true;
    SendUpgradeFail("CDeviceMgr::StartStep", __LINE__);
    return false;
}

bool CDeviceMgr::LaunchUpgrade() {
    static const char kWhere[] = "CDeviceMgr::LaunchUpgrade";
    CScopeLog trace(kWhere);
    m_nLaunchDevType = GetDevType();
    if (m_nLaunchDevType == 0) m_nLaunchVexoType = GetVexoDevType();

    if (m_nLaunchDevType == 0 && m_nLaunchVexoType == VEXO_TORVY2) {
        // The controller changes its connection first and comes back with a short version text. The
        // wait runs on the upgrade's task thread: the caller is the window's thread, which must go on
        // answering (the controller's return reaches the manager through it).
        if (m_bUpgradeStopping) return false;
        ++m_nUpgradeStarts;
        m_upgradeDelegate.commit([this] {
            static const char kTask[] = "CDeviceMgr::LaunchUpgrade switch";
            CScopeLog taskTrace(kTask);
            SetUsbSwitchStatus_Asynchronization(0);
            if (!UpgradePause(kSwitchWait) || !WaitForDevicePresence(3, nullptr) ||
                std::wstring(GetDeviceVersion()).size() != 4) {
                SendUpgradeFail(kTask, __LINE__);
                return;
            }
            StartFirstUpgradeStep();
        });
        return true;
    }
    return StartFirstUpgradeStep();
}

bool CDeviceMgr::StartFirstUpgradeStep() {
    static const char kWhere[] = "CDeviceMgr::StartFirstUpgradeStep";
    CScopeLog trace(kWhere);
    if (m_bUpgradeStopping) return false;
    m_nCurStep = 1;
    int32_t type = 0;
    UpgradeFileInfo* entry = nullptr;
    if (!FrontStep(type, entry)) {
        // Nothing usable to write: the window waiting for the upgrade's end must hear that it failed.
        SendUpgradeFail(kWhere, __LINE__);
        return false;
    }

    SendMessageW(m_hWnd, WM_UPGRADE_START, 0, 0);
    PostMessageW(m_hWnd, WM_NOTIFY_FIRMWARE_UPGRADE_CURRENT_STEP, WPARAM(1), LPARAM(m_nStepCount));
    switch (type) {
    case UPGRADE_FILE_BIN:
        LogPrintfA(" UPGRADE_STEP_BIN");
        LogPrintfA("current UpgradeThread is CUpgradeMCU..................");
        m_upgradeMCU.SetStepIndex(m_nCurStep);
        LogPrintfA("m_nStepIndex(%d)", m_upgradeMCU.StepIndex());
        return StartStep(m_upgradeMCU, entry);
    case UPGRADE_FILE_FOT:
        LogPrintfA("UPGRADE_STEP_FOT");
        if (m_nLaunchDevType == 0 && (m_nLaunchVexoType == VEXO_TORVY2 || m_nLaunchVexoType == VEXO_TORVY2_DONGLE))
            return StartNearLinkStep();
        return ReadyForFot_UDisk_Delegate(m_nCurStep);
    case UPGRADE_FILE_UFW:
        LogPrintfA("UPGRADE_STEP_UFW");
        return ReadyForUfw_UDisk_Delegate(m_nCurStep);
    default:
        // The window was told the upgrade started: it must hear that it ended.
        LogPrintfA("return false");
        SendUpgradeFail(kWhere, __LINE__);
        return false;
    }
}

bool CDeviceMgr::ReadyForNextUpgradeStep() {
    static const char kWhere[] = "CDeviceMgr::ReadyForNextUpgradeStep";
    CScopeLog trace(kWhere);
    if (m_bUpgradeStopping) return false;
    int32_t finished = -1;
    bool left = false;
    {
        std::lock_guard<std::mutex> guard(m_upgradeLock);
        if (!m_mapUpgradeSteps.empty()) {
            finished = m_mapUpgradeSteps.front().first;
            m_mapUpgradeSteps.erase(m_mapUpgradeSteps.begin());
        }
        left = !m_mapUpgradeSteps.empty();
    }
    if (!left) {
        SendMessageW(m_hWnd, WM_UPGRADE_SUCCESS, 0, 0);
        return true;
    }
    m_nCurStep += 1;
    PostMessageW(m_hWnd, WM_NOTIFY_FIRMWARE_UPGRADE_CURRENT_STEP, WPARAM(m_nCurStep.load()), LPARAM(m_nStepCount));

    int32_t type = 0;
    UpgradeFileInfo* entry = nullptr;
    if (!FrontStep(type, entry)) return false;
    switch (type) {
    case UPGRADE_FILE_FOT:
        if (m_nLaunchDevType != 0) return ReadyForFot_UDisk_Delegate(m_nCurStep);
        if (m_nLaunchVexoType == VEXO_TORVY2) {
            // The controller restarts after the step before; it must be back and stay.
            if (!UpgradePause(kSwitchWait) || !WaitForDevicePresence(6, kWhere)) {
                SendUpgradeFail(kWhere, __LINE__);
                return false;
            }
            return StartNearLinkStep();
        }
        if (m_nLaunchVexoType == VEXO_TORVY2_DONGLE) return StartNearLinkStep();
        return ReadyForFot_UDisk_Delegate(m_nCurStep);
    case UPGRADE_FILE_UFW:
        if (finished == UPGRADE_FILE_FOT && !m_upgradeFOT.Skipped()) {
            // The controller leaves its upgrade disk after the FOT write; its next arrival starts
            // the step.
            AwaitReturnForUfw();
            return true;
        }
        return ReadyForUfw_UDisk_Delegate(m_nCurStep);
    case UPGRADE_FILE_BIN:
        LogPrintfA("current UpgradeThread is CUpgradeMCU..................");
        m_upgradeMCU.SetStepIndex(m_nCurStep);
        return StartStep(m_upgradeMCU, entry);
    default:
        SendUpgradeFail(kWhere, __LINE__);
        return false;
    }
}

bool CDeviceMgr::DoNextUpgradeStep() {
    static const char kWhere[] = "CDeviceMgr::DoNextUpgradeStep";
    CScopeLog trace(kWhere);
    if (m_bUpgradeStopping) return false;
    int32_t type = 0;
    UpgradeFileInfo* entry = nullptr;
    // Called only for a FOT or UFW step that is ready: anything else ends the upgrade.
    if (!FrontStep(type, entry)) {
        SendUpgradeFail(kWhere, __LINE__);
        return false;
    }
    if (type == UPGRADE_FILE_FOT) {
        LogPrintfA("current UpgradeThread is CUpgradeFOT..................");
        return StartStep(m_upgradeFOT, entry);
    }
    if (type == UPGRADE_FILE_UFW) {
        LogPrintfA("current UpgradeThread is CUpgradeUFW..................");
        return StartStep(m_upgradeUFW, entry);
    }
    SendUpgradeFail(kWhere, __LINE__);
    return false;
}
