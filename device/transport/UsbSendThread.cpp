#include "transport/UsbSendThread.h"

#include "transport/UsbMonitor.h"

#include "protocol/CmdNames.h"
#include "protocol/PacketFormat.h"
#include "protocol/SendPacket.h"
#include "protocol/Utils.h"
#include "transport/UsbTransfer.h"

#include "Log.h"

#include <libusb.h>

#include <span>
#include <vector>

namespace {

constexpr DWORD kQueueWaitMs = 30;
// A command awaiting a reply holds the next one back for at most its in-flight limit, in steps of
// kInFlightWaitMs.
constexpr DWORD kInFlightWaitMs = 200;
constexpr unsigned kTransferTimeoutMs = 5000;
constexpr int32_t kPacketCapacity = 2048;
// The controller needs quiet around a save of its configuration.
constexpr uint8_t kSaveConfigCommand = 0x0E;
constexpr DWORD kBeforeSaveMs = 500;
constexpr DWORD kAfterSaveMs = 200;

}  // namespace

CUsbSendThread::CUsbSendThread(CUsbMonitor& monitor) : m_monitor(monitor) {
    CScopeLog trace("CUsbSendThread::CUsbSendThread");
    LogPrintfA("%s, endpoint(%d), bulk_size(%d)", "CUsbSendThread::CUsbSendThread", monitor.m_nEndpointOut,
               monitor.m_nBulkSize);
}

CUsbSendThread::~CUsbSendThread() {
    if (m_hThread) Stop(INFINITE);
}

bool CUsbSendThread::Launch() {
    m_cmdQ.Open();
    if (Start()) return true;
    for (CCmdPtr& cmd : m_cmdQ.Close()) cmd->Complete(CMD_CANCELLED);
    return false;
}

bool CUsbSendThread::PushCmd(const CCmdPtr& cmd) {
    CScopeLog trace("CUsbSendThread::PushCmd");
    return m_cmdQ.Push(cmd);
}

bool CUsbSendThread::WaitEnded(DWORD milliseconds) {
    return !m_hThread || WaitForSingleObject(m_hThread, milliseconds) == WAIT_OBJECT_0;
}

bool CUsbSendThread::Stopping() const {
    return m_bExit.load() || WaitForSingleObject(m_monitor.m_hStopEvent, 0) == WAIT_OBJECT_0;
}

void CUsbSendThread::LoopProcess() {
    CScopeLog trace("CUsbSendThread::LoopProcess");
    LogPrintfA("USB数据发送线程");
    LogPrintfA("USB data send thread");
    const HANDLE events[2] = {m_monitor.m_hStopEvent, m_cmdQ.GetEvent()};
    while (!m_bExit.load()) {
        const DWORD woken = WaitForMultipleObjects(2, events, FALSE, kQueueWaitMs);
        if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED) break;
        if (woken == WAIT_OBJECT_0 + 1 && !SendData()) break;
    }
    for (CCmdPtr& cmd : m_cmdQ.Close()) cmd->Complete(CMD_CANCELLED);
}

bool CUsbSendThread::SendData() {
    CScopeLog trace("CUsbSendThread::SendData");
    // One command in flight: the next waits for the current one's completion. One that was cancelled or
    // timed out holds nothing back.
    if (CCmdPtr current = m_monitor.CurrentCmd()) {
        const uint32_t waits = (current->GetInFlightLimitMs() + kInFlightWaitMs - 1) / kInFlightWaitMs;
        for (uint32_t wait = 0; wait < waits; ++wait) {
            const bool signalled = WaitForSingleObject(current->GetEvent(), kInFlightWaitMs) == WAIT_OBJECT_0;
            if (signalled && current->GetStatus() != CMD_CANCELLED) break;
            if (Stopping()) return false;
            if (signalled) break;
        }
        if (WaitForSingleObject(current->GetEvent(), 0) != WAIT_OBJECT_0 || current->GetStatus() == CMD_CANCELLED)
            current->Complete(CMD_CANCELLED);
    }

    CCmdPtr next;
    if (!m_cmdQ.Pop(next)) return true;
    m_monitor.SetCurrentCmd(next);

    CPacket packet(kPacketCapacity);
    next->ToPacket(packet);
    const std::vector<uint8_t> bytes = packet.GetFrame();
    const uint32_t written = WriteToUsb(bytes.data(), uint32_t(bytes.size()));
    if (written == 0 || written < uint32_t(m_monitor.m_nBulkSize)) next->Complete(CMD_FAILED);
    else if (next->GetKeyBytesSize() == 0) next->Complete(CMD_DONE);
    // A command awaiting a reply stays pending, also one whose sender does not wait for it: the reply
    // (a long one's last frame), its sender's time-out, its in-flight limit or a stop completes it.
    return true;
}

int CUsbSendThread::Transfer(uint8_t* report) {
    const int bulkSize = m_monitor.m_nBulkSize;
    const int endpoint = m_monitor.m_nEndpointOut;
    int transferred = 0;
    LogPrintfA("call libusb_interrupt_transfer Before, m_nBulkSize(%d), m_nEndpointOut(%d)", bulkSize, endpoint);
    const int result =
        CancellableInterruptTransfer(m_monitor.m_hDevice, uint8_t(endpoint), report, bulkSize, &transferred,
                                     kTransferTimeoutMs, [this] { return Stopping(); });
    LogPrintfA("call libusb_interrupt_transfer After, iReturn(%d), retSize(%d), m_nEndpointOut(%d)", result,
               transferred, endpoint);
    return transferred > 0 ? transferred : 0;
}

uint32_t CUsbSendThread::WriteToUsb(const uint8_t* data, uint32_t size) {
    CScopeLog trace("CUsbSendThread::WriteToUsb");
    const uintptr_t address = reinterpret_cast<uintptr_t>(data);
    LogPrintfA("%s, data(%d - 0x%08X), size(%d)", "CUsbSendThread::WriteToUsb", address, address, size);
    const int bulkSize = m_monitor.m_nBulkSize;
    if (!data || size == 0 || !IsUsableReportSize(bulkSize)) return 0;
    const std::span<const uint8_t> bytes(data, size);

    if (data[0] == LongPacketLayout::kMark) {
        CSendPacket sender{uint16_t(bulkSize)};
        sender << bytes;
        if (!sender.IsValid()) {
            LogPrintfA("%s, the long packet of %u bytes cannot be cut into frames of %d bytes",
                       "CUsbSendThread::WriteToUsb", size, bulkSize);
            return 0;
        }
        uint32_t total = 0;
        std::vector<uint8_t> frame;
        // Frames go out back to back; a failed one does not stop the later ones.
        while (sender.IsValid() && sender.GetCount() < sender.GetMaxId() && sender.NextFrame(frame)) {
            frame.resize(size_t(bulkSize), 0);
            LogPrintfA("USB Communication SEND->Long Packet:[%s] %s", GetCmdName(frame[2]),
                       Utils::BytesToStr(frame.data(), frame[1]));
            total += uint32_t(Transfer(frame.data()));
        }
        return total;
    }

    // A short packet is never cut: one that does not fit a report is not sent at all.
    std::vector<uint8_t> report;
    if (!MakeShortReport(bytes, bulkSize, report)) {
        LogPrintfA("%s, a short packet of %u bytes does not fit a report of %d bytes", "CUsbSendThread::WriteToUsb",
                   size, bulkSize);
        return 0;
    }
    const uint8_t command = size > ShortPacketLayout::Command::offset ? data[ShortPacketLayout::Command::offset] : 0;
    if (command == kSaveConfigCommand) Sleep(kBeforeSaveMs);
    LogPrintfA("USB Communication SEND->Short Packet:[%s] %s", GetCmdName(command), Utils::BytesToStr(data, size));
    const int written = Transfer(report.data());
    if (command == kSaveConfigCommand) Sleep(kAfterSaveMs);
    return uint32_t(written);
}
