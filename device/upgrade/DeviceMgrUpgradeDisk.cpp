// The device manager's steps in upgrade-disk mode: switching the controller into it, waiting for the
// disk to arrive and preparing the FOT and UFW steps for it.
#include "DeviceMgr.h"

#include <cstdlib>
#include <cwctype>

#include <cfgmgr32.h>

#include "DeviceTypes.h"
#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"

namespace {

constexpr DWORD kUDiskWait = 15000;
constexpr DWORD kPollInterval = 1000;
// How long the controller may take to come back after the FOT write before the upgrade is given up:
// a controller that never returns must not hold the window in the upgrade for good. Tests shorten it
// with TARNOX_UPGRADE_RETURN_WAIT_MS.
constexpr DWORD kUfwReturnWait = 60000;

DWORD UfwReturnWait() {
    const char* text = std::getenv("TARNOX_UPGRADE_RETURN_WAIT_MS");
    if (!text || !*text) return kUfwReturnWait;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    return *end || value == 0 || value > kUfwReturnWait ? kUfwReturnWait : DWORD(value);
}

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
    if (!m_bUpgradeStopping) {
        ++m_nUpgradeStarts;
        m_upgradeDelegate.commit([this, nStepIndex] { FotPreparationTask(nStepIndex); });
    }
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
    if (!WaitForUpgradeDisk() || GetMatchDevice().m_nType == -1) {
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
    if (!m_bUpgradeStopping) {
        ++m_nUpgradeStarts;
        m_upgradeDelegate.commit([this, nStepIndex] { UfwPreparationTask(nStepIndex); });
    }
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
        type = WaitForUpgradeDisk() ? GetMatchDevice().m_nType : -1;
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
    if (m_bUfwPending.exchange(false)) {
        // Ends the return wait, which runs before the UFW task on the delegate.
        SetEvent(m_hUfwReturned);
        ReadyForUfw_UDisk_Delegate(m_nCurStep);
    }
}

void CDeviceMgr::AwaitReturnForUfw() {
    if (m_bUpgradeStopping) return;
    ResetEvent(m_hUfwReturned);
    m_bUfwPending = true;
    ++m_nUpgradeStarts;
    m_upgradeDelegate.commit([this] { UfwReturnWaitTask(); });
}

void CDeviceMgr::UfwReturnWaitTask() {
    static const char kWhere[] = "CDeviceMgr::UfwReturnWaitTask";
    HANDLE events[2] = {m_hUfwReturned, m_hUpgradeStop};
    const DWORD waited = WaitForMultipleObjects(2, events, FALSE, UfwReturnWait());
    // Whoever takes the flag first decides: the arrival starts the step, the time-out ends the upgrade.
    if (waited == WAIT_TIMEOUT && m_bUfwPending.exchange(false)) {
        LogPrintfA("%s: the controller did not come back after the FOT write", kWhere);
        SendUpgradeFail(kWhere, __LINE__);
    }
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
