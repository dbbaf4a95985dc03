#include "upgrade/UpgradeThread.h"

#include <cstdio>

#include "Log.h"
#include "StaticPubFunc.h"
#include "WindowMessages.h"
#include "models/SentMessageWait.h"
#include "upgrade/UpgradeErrors.h"

CUpgradeThread::CUpgradeThread(HWND hWnd, IUpgradeStepOwner* owner) : m_hWnd(hWnd), m_pMgr(owner) {}

CUpgradeThread::~CUpgradeThread() {
    Join();
}

void CUpgradeThread::Cancel() {
    m_bCancelled = true;
    m_bExit = true;
    // A report already under way may be waiting for this very thread: Stop alone would wait for ever.
    if (m_dwThreadId != GetCurrentThreadId()) WaitHandlingSentMessages(m_hThread);
    Join();
}

bool CUpgradeThread::Upgrade(std::shared_ptr<IDevice> pDev, UpgradeFileInfo* file) {
    CScopeLog trace("CUpgradeThread::Upgrade");
    if (pDev)
        LogPrintfW(L"pDev(0x%08X), pDev->GetDeviceName(%s), pDev->GetDeviceInfo(%s)", pDev.get(),
                   pDev->GetDeviceName(), pDev->GetDeviceInfo());
    else
        LogPrintfW(L"pDev(0x%08X)", pDev.get());
    if (file)
        LogPrintfW(L"file(0x%08X), file->ufw_type(%d), file->file_type(%d), file->strFilePath(%s)", file,
                   file->ufw_type, file->file_type, file->strFilePath);
    else
        LogPrintfW(L"file(0x%08X)", file);
    // A running step keeps what it was started with; a run that has reported its end may still be
    // unwinding, and is let finish so that this upgrade's run starts.
    if (IsRunning() && !AwaitEndOfRun()) return true;
    m_device = std::move(pDev);
    m_pDev = m_device.get();
    m_file = file;
    LogPrintfA("call Start(), launch thread...");
    return Start();
}

bool CUpgradeThread::AwaitEndOfRun() {
    if (m_dwThreadId == GetCurrentThreadId()) return false;
    // Messages the ending run sends to this thread are handled inside the wait.
    for (int wakes = 0; wakes < 1000; ++wakes) {
        const DWORD woke = MsgWaitForMultipleObjectsEx(1, &m_hThread, kEndOfRunWaitMs, QS_SENDMESSAGE, 0);
        if (woke == WAIT_OBJECT_0) return true;
        if (woke != WAIT_OBJECT_0 + 1) return false;
    }
    return false;
}

void CUpgradeThread::SetStatus(const std::wstring& status) {
    m_strStatus = status;
    LogPrintfW(L"%s", m_strStatus.c_str());
}

void CUpgradeThread::ReportFailure(const char* where, int line, uint32_t code) {
    m_strError = UpgradeErrorText(code);
    ReportFailureText(where, line);
}

// A cancelled step sends nothing more: the one ending it may be the window's own thread. A step not
// started yet still reports, as its preparation runs before the thread.
void CUpgradeThread::ReportFailureText(const char* where, int line) {
    LogPrintfA("%s %d : SendMessage WM_UPGRADE_FAIL", where, line);
    if (MayReport()) SendMessageW(m_hWnd, WM_UPGRADE_FAIL, 0, reinterpret_cast<LPARAM>(m_strError.c_str()));
}

void CUpgradeThread::SendProgress(int percent) {
    if (MayReport())
        SendMessageW(m_hWnd, WM_UPGRADE_PROGRESS, WPARAM(percent), LPARAM(0x10000 + m_nStepIndex));
}

bool CUpgradeThread::Pause(DWORD milliseconds) {
    const DWORD slice = 10;
    for (DWORD waited = 0; waited < milliseconds; waited += slice) {
        if (m_bExit) return false;
        Sleep(milliseconds - waited < slice ? milliseconds - waited : slice);
    }
    return !m_bExit;
}

bool CUpgradeThread::ReadUpgradeFile(const wchar_t* path, std::vector<uint8_t>& bytes, uint32_t& errorCode) {
    bytes.clear();
    FILE* file = nullptr;
    if (!path || fopen_s(&file, UnicodeToAnsi(path).c_str(), "rb") != 0 || !file) {
        errorCode = UPGRADE_ERR_OPEN_FILE;
        return false;
    }
    bool whole = std::fseek(file, 0, SEEK_END) == 0;
    const long size = whole ? std::ftell(file) : -1;
    whole = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (whole) {
        bytes.resize(size_t(size));
        whole = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!whole) {
        bytes.clear();
        errorCode = UPGRADE_ERR_READ_FILE;
    }
    return whole;
}

bool CUpgradeThread::ReadStepFile(std::vector<uint8_t>& bytes, uint32_t& errorCode) const {
    return ReadUpgradeFile(m_file ? m_file->strFilePath : nullptr, bytes, errorCode);
}
