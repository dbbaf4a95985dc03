#include "upgrade/UpgradeNearLink.h"

#include "CmdLineExecuter.h"
#include "DeviceTypes.h"
#include "Log.h"
#include "ProgramNames.h"
#include "StaticPubFunc.h"
#include "upgrade/BurnToolOutput.h"

namespace {
const char kWhere[] = "CUpgradeNearLink::LoopProcess";
} // namespace

CUpgradeNearLink::CUpgradeNearLink(HWND hWnd, IUpgradeStepOwner* owner) : CUpgradeThread(hWnd, owner) {}

CUpgradeNearLink::~CUpgradeNearLink() {
    Join();
}

std::wstring CUpgradeNearLink::BurnToolPath() { return GetExeDir() + kBurnToolProgram; }

bool CUpgradeNearLink::WaitForDevice() {
    int present = 0;
    bool seen = false;
    for (int poll = 0; poll < m_timings.polls; ++poll) {
        if (!Pause(m_timings.pollInterval)) return false;
        seen = m_pMgr && m_pMgr->IsDevicePresent();
        present = seen ? present + 1 : 0;
        if (present > 3) break;
    }
    return seen;
}

void CUpgradeNearLink::Fail(int line) {
    SetStatus(L"升级 NearLink失败!");
    ReportFailureText(kWhere, line);
}

void CUpgradeNearLink::LoopProcess() {
    LogPrintfW(L"固件升级 NearLink文件线程");
    LogPrintfA("Upgrade NearLink file to device thread");
    SetStatus(L"开始升级 NearLink...");
    LogPrintfW(L"m_file->strFilePath(%s)", m_file ? m_file->strFilePath : L"");
    if (!m_file) {
        m_strError.clear();
        Fail(__LINE__);
        return;
    }

    if (m_pMgr && m_pMgr->GetDevType() == 0 && m_pMgr->GetVexoDevType() == VEXO_TORVY2) {
        m_pMgr->SetUsbSwitchStatus_Asynchronization(1);
        if (!Pause(m_timings.switchWait) || !WaitForDevice()) {
            Fail(__LINE__);
            return;
        }
        const wchar_t* version = m_pMgr->GetDeviceVersion();
        if (!version || std::wstring(version).size() != 6) {
            Fail(__LINE__);
            return;
        }
    }

    std::wstring commandLine;
    if (!CCmdLineExecuter::MakeCommandLine({BurnToolPath(), L"-bs25dfu", L"-pid:0x2104", L"-vid:0x413d",
                                            L"-usage:0x01", L"-usagepage:0xffb1",
                                            std::wstring(L"-bin:") + m_file->strFilePath},
                                           commandLine)) {
        m_strError.clear();
        Fail(__LINE__);
        return;
    }
    std::wstring output, error;
    CCmdLineExecuter::ExecuteAndGetStdOutputWithCallback(commandLine, output, error, m_timings.toolTimeOut, false,
                                                         true, &CUpgradeNearLink::On_NoticeProcessStdOutputContent,
                                                         this);
    if (!burntool::Succeeded(output)) {
        m_strError = burntool::ErrorDetail(output);
        Fail(__LINE__);
        return;
    }
    Pause(m_timings.successWait);
    SetStatus(L"升级 NearLink成功!");
    if (m_pMgr) m_pMgr->ReadyForNextUpgradeStep();
}

void CUpgradeNearLink::On_NoticeProcessStdOutputContent(void* pContext, std::wstring wstringCmd,
                                                        std::wstring wstringStdOutput) {
    LogPrintfW(L"wstringCmd(%s), wstringStdOutput(%s)", wstringCmd.c_str(), wstringStdOutput.c_str());
    if (burntool::ReportsError(wstringStdOutput)) {
        // Ends only the tools this program started.
        ShellExecuteW(nullptr, L"open", L"TaskKill.exe", L"-f -im BurnTool.exe", nullptr, SW_HIDE);
        return;
    }
    auto* self = static_cast<CUpgradeNearLink*>(pContext);
    if (const std::optional<int> percent = burntool::Progress(wstringStdOutput); percent && self)
        self->SendProgress(*percent);
}
