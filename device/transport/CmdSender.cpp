#include "transport/CmdSender.h"

#include "transport/UsbMonitor.h"

#include "Log.h"

template <class T>
CCmdSender<T>::CCmdSender(CUsbMonitor* monitor, const CCmdPtr& cmd) : m_pMonitor(monitor), m_cmd(cmd) {
    CScopeLog trace("CCmdSender<class CUsbCmd>::CCmdSender");
}

template <class T>
CCmdSender<T>::~CCmdSender() {
    CScopeLog trace("CCmdSender<class CUsbCmd>::~CCmdSender");
}

template <class T>
CCmdPtr CCmdSender<T>::Send(uint8_t& errorCode, int32_t timeoutMs) {
    CScopeLog trace("CCmdSender<class CUsbCmd>::Send");
    LogPrintfA("%s, timeout(%d)", "CCmdSender<class CUsbCmd>::Send", timeoutMs);
    m_nTimeout = timeoutMs < 0 ? 0 : timeoutMs;
    int32_t status = CMD_PENDING;
    if (m_cmd && m_pMonitor) {
        m_pMonitor->SendCmd(m_cmd);
        const HANDLE ends[2] = {m_cmd->GetEvent(), m_pMonitor->GetAbortEvent()};
        if (WaitForMultipleObjects(2, ends, FALSE, DWORD(m_nTimeout)) == WAIT_OBJECT_0) {
            status = m_cmd->GetStatus();
        } else {
            // Cancelled, so that the send thread stops waiting for it.
            m_cmd->Complete(CMD_CANCELLED);
            status = CMD_CANCELLED;
        }
    }
    errorCode = ToErrorCode(status);
    return m_cmd;
}

template <class T>
uint8_t CCmdSender<T>::ToErrorCode(int32_t status) {
    CScopeLog trace("CCmdSender<class CUsbCmd>::ToErrorCode");
    LogPrintfA("%s, status(%d)", "CCmdSender<class CUsbCmd>::ToErrorCode", status);
    const uint8_t code = status == CMD_DONE ? CMD_ERROR_NONE : status == CMD_FAILED ? CMD_ERROR_FAILED : CMD_ERROR_TIMEOUT;
    LogPrintfA("%s, errCode(%d)", "CCmdSender<class CUsbCmd>::ToErrorCode", code);
    return code;
}

template class CCmdSender<CUsbCmd>;
