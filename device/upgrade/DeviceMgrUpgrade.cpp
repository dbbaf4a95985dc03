// The device manager's part of a firmware upgrade: it keeps the steps the device object grouped, runs
// them in order on the step threads, and follows the controller through its changes of USB identity
// with the upgrade delegate thread and the arrival handling.
#include "DeviceMgr.h"

#include <cwctype>

#include <cfgmgr32.h>

#include "DeviceTypes.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"

namespace {

constexpr DWORD kUDiskWait = 15000;
constexpr DWORD kSwitchWait = 10000;
constexpr DWORD kPollInterval = 1000;
constexpr int kPolls = 30;

// Device types that arrive as a device of their own class in upgrade-disk mode.
bool IsUpgradeDiskType(int32_t type) {
    return (type >= DT_AMBRIEL2_PRO_UDISK && type <= DT_AMBRIEL2_SE_DONGLE) ||
           (type >= DT_TOLK_UDISK && type <= DT_VANDREL_DONGLE);
}

// The hexadecimal number at the start of the text; false when it starts with no hexadecimal digit.
bool ReadHex(const std::wstring& text, uint32_t& value) {
    value = 0;
    size_t i = 0;
    for (; i < text.size() && std::iswxdigit(text[i]); ++i) {
        const wchar_t c = text[i];
        value = (value << 4) | uint32_t(c <= L'9' ? c - L'0' : (c | 0x20) - L'a' + 10);
    }
    return i > 0;
}

} // namespace

CDeviceMgr::UpgradeEvents::UpgradeEvents(HANDLE& waitUDisk, HANDLE& stop) : m_waitUDisk(waitUDisk), m_stop(stop) {
    m_waitUDisk = CreateEventW(nullptr, FALSE, FALSE, L"WAIT_UDISK");
    m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

CDeviceMgr::UpgradeEvents::~UpgradeEvents() {
    if (m_waitUDisk) CloseHandle(m_waitUDisk);
    if (m_stop) CloseHandle(m_stop);
    m_waitUDisk = m_stop = nullptr;
}

void CDeviceMgr::StopUpgrade() {
    CScopeLog trace("CDeviceMgr::StopUpgrade");
    m_bUpgradeStopping = true;
    if (m_hUpgradeStop) SetEvent(m_hUpgradeStop);
    m_upgradeUFW.Cancel();
    m_upgradeFOT.Cancel();
    m_upgradeNearLink.Cancel();
    m_upgradeMCU.Cancel();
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
        m_mapUpgradeSteps = steps;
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
        // The controller changes its connection first and comes back with a short version text.
        SetUsbSwitchStatus_Asynchronization(0);
        if (!UpgradePause(kSwitchWait) || !WaitForDevicePresence(3, nullptr)) return false;
        if (std::wstring(GetDeviceVersion()).size() != 4) return false;
    }
    m_nCurStep = 1;
    int32_t type = 0;
    UpgradeFileInfo* entry = nullptr;
    if (!FrontStep(type, entry)) return true;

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
            m_bUfwPending = true;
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

bool CDeviceMgr::ReadyForFot_UDisk_Delegate(int32_t nStepIndex) {
    CScopeLog trace("CDeviceMgr::ReadyForFot_UDisk_Delegate");
    LogPrintfA("nStepIndex(%d)", nStepIndex);
    uint32_t version = 0;
    const uint8_t fotVersion = GetFotFileVersion();
    if (fotVersion != 255 && ReadHex(GetDeviceVersion(), version) && fotVersion == (version & 0xFF)) {
        // The controller already runs this FOT file.
        m_upgradeFOT.SetStepIndex(nStepIndex);
        m_upgradeFOT.SetSkip(true);
        LogPrintfA("m_nStepIndex(%d), m_bSkip(%s)", nStepIndex, "true");
        DoNextUpgradeStep();
        LogPrintfA("Exit 1");
        return true;
    }
    LogPrintfA("call m_upgradeDelegate ThreadDelegate.commit(func 4...");
    if (!m_bUpgradeStopping) m_upgradeDelegate.commit([this, nStepIndex] { FotPreparationTask(nStepIndex); });
    LogPrintfA("Exit 2");
    return true;
}

bool CDeviceMgr::WaitForUpgradeDisk() {
    HANDLE events[2] = {m_hWaitUDisk, m_hUpgradeStop};
    const bool arrived = WaitForMultipleObjects(2, events, FALSE, kUDiskWait) == WAIT_OBJECT_0 && !m_bUpgradeStopping;
    // A wait given up must not go on hiding removals from the window.
    if (!arrived) m_nWaitUDiskStep = -1;
    return arrived;
}

void CDeviceMgr::FotPreparationTask(int32_t nStepIndex) {
    static const char kWhere[] = "CDeviceMgr::FotPreparationTask";
    CScopeLog trace(kWhere);
    LogPrintfA("thread func 4");
    if (m_bUpgradeStopping) return;
    m_nWaitUDiskStep = 0;
    if (!Switch2UDisk(false)) {
        m_nWaitUDiskStep = -1;
        // Nothing else would tell the window that the upgrade ended.
        LogPrintfA("Exit 1");
        SendUpgradeFail(kWhere, __LINE__);
        return;
    }
    ScanSysDeviceMgr();
    if (!WaitForUpgradeDisk() || m_matchedDevice.m_nType == -1) {
        LogPrintfW(L"切换U盘模式失败,无法识别设备!\n");
        SendUpgradeFail(kWhere, __LINE__);
        LogPrintfA("Exit 2");
        return;
    }
    bool libraryFailed = false;
    if (m_upgradeFOT.PrepareForUpgrade(libraryFailed)) {
        m_upgradeFOT.SetSkip(false);
        m_upgradeFOT.SetStepIndex(nStepIndex);
        LogPrintfA("m_nStepIndex(%d), m_bSkip(%s)", nStepIndex, "false");
        DoNextUpgradeStep();
        LogPrintfA("Exit 3");
        return;
    }
    // A library that failed has reported with its code already.
    if (!libraryFailed) SendUpgradeFail(kWhere, __LINE__);
}

bool CDeviceMgr::ReadyForUfw_UDisk_Delegate(int32_t nStepIndex) {
    CScopeLog trace("CDeviceMgr::ReadyForUfw_UDisk_Delegate");
    LogPrintfA("nStepIndex(%d)", nStepIndex);
    LogPrintfA("call m_upgradeDelegate ThreadDelegate.commit(func 5...");
    if (!m_bUpgradeStopping) m_upgradeDelegate.commit([this, nStepIndex] { UfwPreparationTask(nStepIndex); });
    return true;
}

void CDeviceMgr::UfwPreparationTask(int32_t nStepIndex) {
    static const char kWhere[] = "CDeviceMgr::UfwPreparationTask";
    CScopeLog trace(kWhere);
    LogPrintfA("thread func 5");
    if (m_bUpgradeStopping) return;
    for (int pause = 0; pause < 31 && !IsDevicePresent(); ++pause)
        if (!UpgradePause(kPollInterval)) return;
    std::shared_ptr<IDevice> device = CurrentDevice();
    if (!device || !UpgradePause(2000)) {
        SendUpgradeFail(kWhere, __LINE__);
        return;
    }
    int32_t type = device->GetDevType();
    device.reset();
    if (IsUpgradeDiskType(type)) {
        m_nWaitUDiskStep = -1;
    } else {
        m_nWaitUDiskStep = 0;
        if (!Switch2UDisk(true)) {
            m_nWaitUDiskStep = -1;
            LogPrintfA("Exit 1");
            SendUpgradeFail(kWhere, __LINE__);
            return;
        }
        ScanSysDeviceMgr();
        // The arrival handling identified the device of the new identity before it signalled.
        type = WaitForUpgradeDisk() ? m_matchedDevice.m_nType : -1;
        if (type == -1) {
            LogPrintfW(L"切换U盘模式失败,无法识别设备!\n");
            SendUpgradeFail(kWhere, __LINE__);
            LogPrintfA("Exit 2");
            return;
        }
    }

    const wchar_t* library = nullptr;
    int32_t ufwType = 0;
    if (type == DT_QUELVAR_UDISK || type == DT_KQ7H_UDISK || (type >= DT_AMBRIEL2_PRO_UDISK && type <= DT_PRILL_UDISK) ||
        (type >= DT_TOLK_UDISK && type <= DT_VANDREL_DONGLE)) {
        library = L"libBTUpgrade_HX.so";
        ufwType = 1;
    } else if (type == DT_KQ7R_UDISK) {
        library = L"libBTUpgrade.so";
        ufwType = 2;
    }
    if (!library) {
        // No vendor library serves this device: the upgrade cannot go on.
        SendUpgradeFail(kWhere, __LINE__);
        return;
    }
    LogPrintfW(L"Select the interface: [%s]\n", library);

    UpgradeFileInfo* entry = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_upgradeLock);
        if (!m_mapUpgradeSteps.empty()) {
            auto& entries = m_mapUpgradeSteps.front().second;
            for (UpgradeFileInfo* candidate : entries) {
                if (candidate && candidate->file_type == UPGRADE_FILE_UFW && candidate->ufw_type == ufwType) {
                    entry = candidate;
                    break;
                }
            }
            entries.assign(entry ? 1 : 0, entry);
        }
    }
    if (!entry) LogPrintfA("no UFW file of sub-type %d", ufwType);
    if (entry && m_upgradeUFW.PrepareForUpgrade(nStepIndex, library, entry->strFilePath)) {
        DoNextUpgradeStep();
        return;
    }
    SendUpgradeFail(kWhere, __LINE__);
}

void CDeviceMgr::OnUpgradeDeviceArrival() {
    if (m_nWaitUDiskStep.exchange(-1) != -1) SetEvent(m_hWaitUDisk);
    if (m_bUfwPending.exchange(false)) ReadyForUfw_UDisk_Delegate(m_nCurStep);
}

uint8_t CDeviceMgr::GetFotFileVersion() {
    CScopeLog trace("CDeviceMgr::GetFotFileVersion");
    std::lock_guard<std::mutex> guard(m_upgradeLock);
    for (const auto& [type, entries] : m_mapUpgradeSteps) {
        if (type != UPGRADE_FILE_FOT || entries.empty() || !entries.front() ||
            entries.front()->file_type != UPGRADE_FILE_FOT)
            continue;
        const std::wstring title = GetFileTitleOfPath(entries.front()->strFilePath);
        const size_t v = title.rfind(L'v');
        if (v == std::wstring::npos) continue;
        std::wstring text = title.substr(v + 1);
        if (const size_t dot = text.find(L'.'); dot != std::wstring::npos) text = text.substr(dot + 1);
        uint32_t value = 0;
        if (ReadHex(text, value)) return uint8_t(value & 0xFF);
    }
    return 255;
}

bool CDeviceMgr::ScanSysDeviceMgr() {
    CScopeLog trace("CDeviceMgr::ScanSysDeviceMgr");
    DEVINST root = 0;
    return CM_Locate_DevNodeW(&root, nullptr, CM_LOCATE_DEVNODE_NORMAL) == CR_SUCCESS &&
           CM_Reenumerate_DevNode(root, CM_REENUMERATE_SYNCHRONOUS | CM_REENUMERATE_RETRY_INSTALLATION) == CR_SUCCESS;
}
