#include "transport/UsbRecvThread.h"

#include "protocol/CmdNames.h"
#include "protocol/Packet.h"
#include "protocol/PacketFormat.h"
#include "protocol/Utils.h"
#include "transport/UsbTransfer.h"

#include "Log.h"

#include <libusb.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <span>
#include <vector>

namespace {

constexpr unsigned kTransferTimeoutMs = 5000;
constexpr int32_t kBufferSize = 2048;
// A report this short cannot be a frame with a payload length in it.
constexpr int32_t kMinFrameReport = 9;
// After a failed read the next one waits this long (or for the stop), so that a controller that left
// the bus or halted its endpoint does not spin the thread until the removal notice stops it.
constexpr DWORD kFailedReadPauseMs = 100;
constexpr uint8_t kWriteConfigCommand = 0xD7;
constexpr uint8_t kWriteMacroCommand = 0xD8;

// The bytes a packet's own length byte covers, no more than were received.
int32_t OwnLength(const uint8_t* data, int32_t size) { return size > 1 ? std::min<int32_t>(data[1], size) : 0; }

}  // namespace

CUsbRecvThread::CUsbRecvThread(CUsbMonitor& monitor) : m_monitor(monitor) {
    CScopeLog trace("CUsbRecvThread::CUsbRecvThread");
    LogPrintfA("%s, endpoint(%d), bulk_size(%d)", "CUsbRecvThread::CUsbRecvThread", monitor.m_nEndpointIn,
               monitor.m_nBulkSize);
}

CUsbRecvThread::~CUsbRecvThread() {
    if (m_hThread) Stop(INFINITE);
}

bool CUsbRecvThread::WaitEnded(DWORD milliseconds) {
    return !m_hThread || WaitForSingleObject(m_hThread, milliseconds) == WAIT_OBJECT_0;
}

bool CUsbRecvThread::Stopping() const {
    return m_bExit.load() || WaitForSingleObject(m_monitor.m_hStopEvent, 0) == WAIT_OBJECT_0;
}

void CUsbRecvThread::LoopProcess() {
    CScopeLog trace("CUsbRecvThread::LoopProcess");
    LogPrintfA("USB数据接收线程");
    LogPrintfA("USB data receive thread");
    // A packet left over from an earlier session is not continued.
    m_pRecvPacket.reset();
    try {
        while (!Stopping()) ReadFromUsb();
    } catch (const std::exception& e) {
        LogPrintfA("%s, exception(%s), the receive thread ends", "CUsbRecvThread::LoopProcess", e.what());
    }
}

void CUsbRecvThread::ReadFromUsb() {
    CScopeLog trace("CUsbRecvThread::ReadFromUsb");
    uint8_t buffer[kBufferSize] = {};
    const int bulkSize = m_monitor.m_nBulkSize;
    const int endpoint = m_monitor.m_nEndpointIn;
    int transferred = 0;
    LogPrintfA("call libusb_interrupt_transfer Before, m_nBulkSize(%d), m_nEndpointIn(%d)", bulkSize, endpoint);
    // A stop cancels the read at once rather than waiting for its time-out.
    const int result = CancellableInterruptTransfer(m_monitor.m_hDevice, uint8_t(endpoint), buffer,
                                                    std::min(bulkSize, kBufferSize), &transferred,
                                                    kTransferTimeoutMs, [this] { return Stopping(); });
    LogPrintfA("call libusb_interrupt_transfer After, iReturn(%d), retSize(%d), m_nEndpointIn(%d)", result,
               transferred, endpoint);
    if (bulkSize > 0 && transferred >= bulkSize) {
        OnRecvData(buffer, transferred);
        return;
    }
    if (result == LIBUSB_ERROR_NO_DEVICE) {
        // Gone: no reply will come, so the command in flight fails now rather than at its time-out.
        m_monitor.m_bOpen.store(false);
        CCmdPtr cmd = m_monitor.CurrentCmd();
        if (cmd && !cmd->IsCompleted()) cmd->Complete(CMD_FAILED);
    }
    if (result < 0 && result != LIBUSB_ERROR_TIMEOUT && result != LIBUSB_ERROR_INTERRUPTED)
        WaitForSingleObject(m_monitor.m_hStopEvent, kFailedReadPauseMs);
}

void CUsbRecvThread::OnRecvData(const uint8_t* data, int32_t size) {
    CScopeLog trace("CUsbRecvThread::OnRecvData");
    if (!data || size <= 0) return;
    if (data[0] == LongPacketLayout::kMark) OnLongFrame(data, size);
    else OnShortReport(data, size);
}

void CUsbRecvThread::OnLongFrame(const uint8_t* data, int32_t size) {
    const CByteReader frame(data, size_t(size));
    uint8_t command = 0, index = 0;
    frame.U8<FrameLayout::Command>(command);
    LogPrintfA("USB Communication RECV->Long Packet:[%s] %s", GetCmdName(command),
               Utils::BytesToStr(data, size_t(OwnLength(data, size))));
    if (size < kMinFrameReport) return;

    frame.U8<FrameLayout::Index>(index);
    if (index == 1) {
        // A first frame starts a new packet, dropping any under way.
        uint16_t payloadLength = 0;
        frame.U16BE<FrameLayout::FirstFramePayloadLength>(payloadLength);
        m_pRecvPacket = std::make_shared<CRecvPacket>(payloadLength, uint16_t(m_monitor.m_nBulkSize));
    }
    if (!m_pRecvPacket) return;
    *m_pRecvPacket << std::span<const uint8_t>(data, size_t(size));
    if (!m_pRecvPacket->IsEnd()) return;

    std::vector<uint8_t> joined;
    *m_pRecvPacket >> joined;
    m_pRecvPacket.reset();
    // A long reply completes the command in flight only when that one awaits its command byte (its
    // parser judges the rest); any other is a late or unasked reply, for the callbacks alone.
    const int32_t replyCommand = joined.size() > LongPacketLayout::Command::offset
                                     ? joined[LongPacketLayout::Command::offset]
                                     : -1;
    if (CCmdPtr cmd = m_monitor.CurrentCmd();
        cmd && !cmd->IsCompleted() && replyCommand >= 0 && cmd->GetAwaitedCommand() == replyCommand) {
        CPacket packet(kBufferSize);
        packet.Write(joined.data(), int32_t(joined.size()));
        cmd->FromPacket(packet);
    }
    Call_cbs(joined.data(), int32_t(joined.size()));
}

void CUsbRecvThread::OnShortReport(const uint8_t* data, int32_t size) {
    const uint8_t command = size > int32_t(ShortPacketLayout::Command::offset) ? data[ShortPacketLayout::Command::offset] : 0;
    const std::string hex = Utils::BytesToStr(data, size_t(OwnLength(data, size)));
    if (command == kWriteConfigCommand || command == kWriteMacroCommand) {
        const bool failed = size > int32_t(ShortPacketLayout::kParams) && data[ShortPacketLayout::kParams] != 0;
        LogPrintfA("USB Communication RECV->Short Packet:[%s] - %s %s", GetCmdName(command), failed ? "失败" : "成功",
                   hex);
    } else {
        LogPrintfA("USB Communication RECV->Short Packet:[%s] %s", GetCmdName(command), hex);
    }

    // The reply of the command in flight: its key bytes anywhere in the report, and the whole packet
    // its length byte gives behind them. A command awaiting a long reply is not completed by a short one.
    if (CCmdPtr cmd = m_monitor.CurrentCmd();
        cmd && !cmd->IsCompleted() && cmd->GetKeyBytesSize() > 0 && !cmd->AwaitsLongReply()) {
        const uint8_t* match =
            Utils::sunday_find_byte(data, size_t(size), cmd->GetKeyBytes(), size_t(cmd->GetKeyBytesSize()));
        const ptrdiff_t left = match ? data + size - match : 0;
        if (match && left >= 2 && left >= match[1]) {
            CPacket reply(kBufferSize);
            reply.Write(match, match[1]);
            cmd->FromPacket(reply);
        }
    }

    // Every short packet goes to the callbacks, matched or not.
    const auto* start = static_cast<const uint8_t*>(std::memchr(data, ShortPacketLayout::kMark, size_t(size)));
    const ptrdiff_t left = start ? data + size - start : 0;
    if (start && left >= 2 && left >= start[1]) Call_cbs(start, start[1]);
}

bool CUsbRecvThread::Call_cbs(const uint8_t* data, int32_t size) {
    CScopeLog trace("CUsbRecvThread::Call_cbs");
    std::vector<std::pair<std::wstring, RecvCallback>> slots;
    {
        std::lock_guard lock(m_slotsLock);
        slots.assign(m_slots.begin(), m_slots.end());
    }
    bool handled = false;
    for (const auto& [name, callback] : slots) {
        LogPrintfW(L"call %s", name);
        if (callback && callback(data, size)) handled = true;
    }
    return handled;
}

bool CUsbRecvThread::RegisterSlot(const std::wstring& name, RecvCallback callback) {
    CScopeLog trace("CUsbRecvThread::RegisterSlot");
    LogPrintfW(L"function name: %s, cb(0x%08X)", name, reinterpret_cast<uintptr_t>(&callback));
    std::lock_guard lock(m_slotsLock);
    return m_slots.emplace(name, std::move(callback)).second;
}

void CUsbRecvThread::RemoveAllSlots() {
    CScopeLog trace("CUsbRecvThread::RemoveAllSlots");
    std::lock_guard lock(m_slotsLock);
    m_slots.clear();
}
