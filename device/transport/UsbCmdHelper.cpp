#include "transport/UsbCmdHelper.h"

#include "transport/CmdSender.h"
#include "transport/UsbMonitor.h"

#include "Log.h"

#include <algorithm>

CUsbCmdHelper::CUsbCmdHelper(CUsbMonitor* monitor) : m_pMonitor(monitor) {
    CScopeLog trace("CUsbCmdHelper::CUsbCmdHelper");
}

CUsbCmdHelper::~CUsbCmdHelper() { CScopeLog trace("CUsbCmdHelper::~CUsbCmdHelper"); }

bool CUsbCmdHelper::Acceptable(const char* method, const uint8_t* bytes, uint16_t size) const {
    if (m_pMonitor && bytes && size > 0 && size <= CUsbCmd::kMaxData) return true;
    LogPrintfA("%s, refused: request of %u bytes (1 to %u)%s", method, unsigned(size), unsigned(CUsbCmd::kMaxData),
               m_pMonitor ? "" : ", no monitor");
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

bool CUsbCmdHelper::AcceptableKey(const char* method, const uint8_t* keyBytes, int32_t keyCount) const {
    if (keyBytes && keyCount > 0 && keyCount <= CCmd::kMaxKeyBytes) return true;
    LogPrintfA("%s, refused: %d key bytes (1 to %d)", method, keyCount, CCmd::kMaxKeyBytes);
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

bool CUsbCmdHelper::QueueNoWait(CUsbCmd* cmd) {
    if (m_pMonitor->SendCmd(CCmdPtr(cmd))) return true;
    LogPrintfA("%s, cancelled: the controller's send thread does not run",
               "CUsbCmdHelper::SendCmdOnlyNoWait");
    SetLastError(ERROR_NOT_READY);
    return false;
}

bool CUsbCmdHelper::SendCmdOnlyNoWait(const uint8_t* bytes, uint16_t size) {
    CScopeLog trace("CUsbCmdHelper::SendCmdOnlyNoWait");
    if (!Acceptable("CUsbCmdHelper::SendCmdOnlyNoWait", bytes, size)) return false;
    return QueueNoWait(new CUsbCmd(bytes, size));
}

bool CUsbCmdHelper::SendCmdOnlyNoWait(const uint8_t* bytes, uint16_t size, const uint8_t* keyBytes,
                                      int32_t keyCount) {
    CScopeLog trace("CUsbCmdHelper::SendCmdOnlyNoWait");
    if (!Acceptable("CUsbCmdHelper::SendCmdOnlyNoWait", bytes, size) ||
        !AcceptableKey("CUsbCmdHelper::SendCmdOnlyNoWait", keyBytes, keyCount))
        return false;
    auto* cmd = new CUsbCmd(bytes, size, keyBytes, keyCount);
    cmd->SetInFlightLimitMs(kNoWaitReadLimitMs);
    return QueueNoWait(cmd);
}

void CUsbCmdHelper::SendCmdOnly(const uint8_t* bytes, uint16_t size, uint8_t& errorCode) {
    CScopeLog trace("CUsbCmdHelper::SendCmdOnly");
    if (!Acceptable("CUsbCmdHelper::SendCmdOnly", bytes, size)) {
        errorCode = CMD_ERROR_FAILED;
        return;
    }
    CCmdSender<CUsbCmd> sender(m_pMonitor, CCmdPtr(new CUsbCmd(bytes, size)));
    sender.Send(errorCode, kSendOnlyTimeoutMs);
}

void CUsbCmdHelper::SendRecvCmdKeyword(const uint8_t* bytes, uint16_t size, const uint8_t* keyBytes,
                                       int32_t keyCount, uint8_t* reply, size_t replyCapacity, uint16_t& replySize,
                                       uint8_t& errorCode, int32_t timeoutMs) {
    CScopeLog trace("CUsbCmdHelper::SendRecvCmdKeyword");
    if (!Acceptable("CUsbCmdHelper::SendRecvCmdKeyword", bytes, size)) {
        errorCode = CMD_ERROR_FAILED;
        return;
    }
    if (!AcceptableKey("CUsbCmdHelper::SendRecvCmdKeyword", keyBytes, keyCount)) {
        errorCode = CMD_ERROR_FAILED;
        return;
    }
    auto* cmd = new CUsbCmd(bytes, size, keyBytes, keyCount);
    CCmdSender<CUsbCmd> sender(m_pMonitor, CCmdPtr(cmd));
    const CCmdPtr sent = sender.Send(errorCode, timeoutMs);
    if (errorCode != CMD_ERROR_NONE) return;

    const size_t capacity = reply ? replyCapacity : 0;
    const uint16_t received = cmd->GetRecvData(reply, capacity);
    LogPrintfA("%s %d, nRecvDataSize(%d)", "CUsbCmdHelper::SendRecvCmdKeyword", __LINE__, int(capacity));
    LogPrintfA("%s %d, nRecvSize(%d)", "CUsbCmdHelper::SendRecvCmdKeyword", __LINE__, int(received));
    replySize = uint16_t(std::min<size_t>(received, capacity));
}
