// The monitor's life, its threads, the command in flight and the receive callbacks.
#include "transport/UsbMonitor.h"

#include "transport/UsbRecvThread.h"
#include "transport/UsbSendThread.h"
#include "transport/UsbTransfer.h"

#include "Log.h"

#include <libusb.h>

namespace {

// Both threads get this long on their handles to begin.
constexpr DWORD kStartWaitMs = 10;

}  // namespace

CUsbMonitor::CUsbMonitor()
    : m_pCurCmd(new CNullCmd), m_hStopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_hAbortEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    CScopeLog trace("CUsbMonitor::CUsbMonitor");
    const int result = libusb_init(nullptr);
    m_bLibusbReady = result == 0;
    if (!m_bLibusbReady) LogPrintfA("%s, libusb_init(%d - %s)", "CUsbMonitor::CUsbMonitor", result, libusb_error_name(result));
    m_pSendThread = std::make_shared<CUsbSendThread>(*this);
    m_pRecvThread = std::make_shared<CUsbRecvThread>(*this);
}

CUsbMonitor::~CUsbMonitor() {
    // The threads use the handle, so they end before it is closed.
    SetEvent(m_hStopEvent);
    if (m_bLibusbReady) WakeInterruptTransfers();
    if (CCmdPtr cmd = CurrentCmd(); !cmd->IsCompleted()) cmd->Complete(CMD_CANCELLED);
    m_pRecvThread.reset();
    m_pSendThread.reset();
    ClearDeviceState();
    if (m_bLibusbReady) libusb_exit(nullptr);
    CloseHandle(m_hStopEvent);
    CloseHandle(m_hAbortEvent);
}

void CUsbMonitor::StartMonitoring() {
    CScopeLog trace("CUsbMonitor::StartMonitoring");
    if (!IsConnected() || m_pSendThread->IsRunning()) return;
    ResetEvent(m_hStopEvent);
    LogPrintfA("call m_pSendThread->Start(), launch thread...");
    LogPrintfA("call m_pRecvThread->Start(), launch thread...");
    if (!m_pSendThread->Launch()) {
        LogPrintfA("%s, the send thread did not start", "CUsbMonitor::StartMonitoring");
        return;
    }
    if (!m_pRecvThread->Start()) {
        // Sending without receiving would only time every command out.
        LogPrintfA("%s, the receive thread did not start", "CUsbMonitor::StartMonitoring");
        SetEvent(m_hStopEvent);
        m_pSendThread->Stop(INFINITE);
        return;
    }
    m_pSendThread->WaitEnded(kStartWaitMs);
    m_pRecvThread->WaitEnded(kStartWaitMs);
}

void CUsbMonitor::StopMonitoring() {
    CScopeLog trace("CUsbMonitor::StopMonitoring");
    SetEvent(m_hStopEvent);
    // The transfers under way see the stop now, not at their next look.
    if (m_bLibusbReady) WakeInterruptTransfers();
    // No sender waits longer; a command already completed keeps its outcome.
    if (CCmdPtr cmd = CurrentCmd(); !cmd->IsCompleted()) cmd->Complete(CMD_CANCELLED);
    // A Stop pauses even for a thread that is not there: only running threads are stopped.
    if (!m_pSendThread->WaitEnded(0)) m_pSendThread->Stop(INFINITE);
    if (!m_pRecvThread->WaitEnded(0)) m_pRecvThread->Stop(INFINITE);
    ClearDeviceState();
}

void CUsbMonitor::AbortCommands() {
    CScopeLog trace("CUsbMonitor::AbortCommands");
    SetEvent(m_hAbortEvent);
    if (CCmdPtr cmd = CurrentCmd(); !cmd->IsCompleted()) cmd->Complete(CMD_CANCELLED);
}

bool CUsbMonitor::RegisterRecvCallback(const std::wstring& name, RecvCallback callback) {
    CScopeLog trace("CUsbMonitor::RegisterRecvCallback");
    LogPrintfW(L"function name: %s, cb(0x%08X)", name, reinterpret_cast<uintptr_t>(&callback));
    return m_pRecvThread->RegisterSlot(name, std::move(callback));
}

void CUsbMonitor::RemoveAllRecvCallback() {
    CScopeLog trace("CUsbMonitor::RemoveAllRecvCallback");
    m_pRecvThread->RemoveAllSlots();
}

bool CUsbMonitor::SendCmd(const CCmdPtr& cmd) {
    CScopeLog trace("CUsbMonitor::SendCmd");
    if (!cmd) return false;
    if (m_pSendThread->PushCmd(cmd)) return true;
    cmd->Complete(CMD_CANCELLED);
    return false;
}

CCmdPtr CUsbMonitor::CurrentCmd() const {
    std::lock_guard lock(m_curCmdLock);
    return m_pCurCmd;
}

void CUsbMonitor::SetCurrentCmd(const CCmdPtr& cmd) {
    CCmdPtr previous = cmd;
    {
        std::lock_guard lock(m_curCmdLock);
        std::swap(previous, m_pCurCmd);
    }
    // The previous command is released here, outside the lock.
}
