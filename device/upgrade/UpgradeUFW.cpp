#include "upgrade/UpgradeUFW.h"

#include <atomic>

#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "upgrade/UpgradeErrors.h"

namespace {

// The vendor library calls the progress callback without a context: the step whose write runs is kept
// library-wide, and reports through its own checks.
std::atomic<CUpgradeUFW*> g_ufwStep{nullptr};

} // namespace

CUpgradeUFW::CUpgradeUFW(HWND hWnd, IUpgradeStepOwner* owner) : CUpgradeThread(hWnd, owner) {}

CUpgradeUFW::~CUpgradeUFW() {
    Join();
    FreeUpgradeDLL();
}

void CUpgradeUFW::OnProgress(int32_t percent) {
    if (CUpgradeUFW* step = g_ufwStep.load()) step->SendProgress(percent);
}

bool CUpgradeUFW::LoadUpgradeDLL(const wchar_t* lpDllName) {
    LogPrintfW(L"lpDllName(%s)", lpDllName);
    FreeUpgradeDLL();
    const std::wstring path = lpDllName ? GetExeDir() + lpDllName : std::wstring();
    switch (m_library.Load(lpDllName ? path.c_str() : nullptr)) {
    case CVendorLibrary::LoadResult::NoLibrary:
        m_strError = UpgradeErrorText(UPGRADE_ERR_LOAD_LIBRARY);
        LogPrintfA("return false 2");
        return false;
    case CVendorLibrary::LoadResult::NoFunction:
        m_strError = UpgradeErrorText(UPGRADE_ERR_MISSING_FUNCTION);
        LogPrintfA("return false 1");
        return false;
    case CVendorLibrary::LoadResult::Loaded: break;
    }
    return true;
}

void CUpgradeUFW::FreeUpgradeDLL() { m_library.Free(); }

bool CUpgradeUFW::IsValidUpgradeFile(const wchar_t* lpFileName) {
    LogPrintfW(L"lpFileName(%s)", lpFileName ? lpFileName : L"");
    std::vector<uint8_t> bytes;
    uint32_t readError = 0;
    if (!ReadUpgradeFile(lpFileName, bytes, readError)) {
        m_strError = UpgradeErrorText(readError);
        return false;
    }
    LogPrintfA("call JL_loadUfwData Before...");
    int32_t result = m_library.loadUfwData(bytes.data(), uint32_t(bytes.size()));
    LogPrintfA("call JL_loadUfwData After...");
    if (result == 0) {
        uint32_t headerCrc = 0, payloadCrc = 0;
        LogPrintfA("call JL_getUfwCrc Before...");
        result = m_library.getUfwCrc(&headerCrc, &payloadCrc);
        LogPrintfA("call JL_getUfwCrc After...");
    }
    if (result == 0) {
        char pid[28] = {}, vid[28] = {};
        LogPrintfA("call JL_getUfwPidVid Before...");
        result = m_library.getUfwPidVid(pid, 28, vid, 28);
        LogPrintfA("call JL_getUfwPidVid After...");
    }
    if (result != 0) {
        m_strError = UpgradeErrorText(UPGRADE_ERR_UFW_REJECTED);
        return false;
    }
    return true;
}

uint8_t CUpgradeUFW::GetUpgradeDisk() {
    std::vector<std::string> roots;
    CStaticPubFunc::GetLogicalDriveList(roots);
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        if (root->empty()) continue;
        const char letter = (*root)[0];
        const int index = int(roots.rend() - root) - 1;
        LogPrintfA("call JL_queryDevicePidVid Before...i(%d - %c)", index, letter);
        char pid[28] = {}, vid[28] = {};
        const int32_t result = m_library.queryDevicePidVid(letter, pid, 28, vid, 28);
        LogPrintfA("call JL_queryDevicePidVid After...return i32Ret(%d)", int(result));
        if (result == 0) {
            LogPrintfA("i(%d - %c)", index, letter);
            return uint8_t(letter);
        }
        Sleep(50);
    }
    return kNoDisk;
}

bool CUpgradeUFW::PrepareForUpgrade(int32_t nStepIndex, const wchar_t* lpDllName, const wchar_t* lpFileName) {
    CScopeLog trace("CUpgradeUFW::PrepareForUpgrade");
    LogPrintfW(L"nStepIndex(%d), lpDllName(%s), lpFileName(%s)", nStepIndex, lpDllName ? lpDllName : L"",
               lpFileName ? lpFileName : L"");
    if (!LoadUpgradeDLL(lpDllName)) {
        LogPrintfA("Exit 1");
        return false;
    }
    if (!IsValidUpgradeFile(lpFileName)) {
        FreeUpgradeDLL();
        LogPrintfA("Exit 2");
        return false;
    }
    m_nDisk = GetUpgradeDisk();
    if (m_nDisk == kNoDisk) {
        FreeUpgradeDLL();
        LogPrintfA("Exit 3");
        return false;
    }
    LogPrintfA("m_nDisk(%d - %c)", int(m_nDisk), char(m_nDisk));
    m_nStepIndex = nStepIndex;
    return true;
}

void CUpgradeUFW::LoopProcess() {
    static const char kWhere[] = "CUpgradeUFW::LoopProcess";
    LogPrintfW(L"固件升级UFW文件线程");
    LogPrintfA("Upgrade UFW file to device thread");
    LogPrintfW(L"开始升级ufw...\n");
    LogPrintfA("call JL_upgradeDevice Before...");
    if (!m_library.IsLoaded()) {
        ReportFailure(kWhere, __LINE__, UPGRADE_ERR_LOAD_LIBRARY);
        return;
    }
    g_ufwStep = this;
    const int32_t result = m_library.upgradeDevice(char(m_nDisk), 0, 1, &CUpgradeUFW::OnProgress);
    g_ufwStep = nullptr;
    LogPrintfA("call JL_upgradeDevice After...return i32Ret(%d)", int(result));
    FreeUpgradeDLL();
    if (result == 0) {
        SetStatus(L"升级ufw成功!\n");
        if (m_pMgr) m_pMgr->ReadyForNextUpgradeStep();
        return;
    }
    SetStatus(L"升级ufw失败!\n");
    ReportFailure(kWhere, __LINE__, UfwUpgradeErrorCode(result));
}
