#include "transport/Cmd.h"

#include "protocol/PacketFormat.h"

#include "Log.h"

#include <algorithm>
#include <cstring>

CCmd::CCmd(const uint8_t* keyBytes, int32_t keyCount) : m_hEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (keyBytes && keyCount > 0) {
        m_nKeyBytesSize = std::min(keyCount, kMaxKeyBytes);
        std::memcpy(m_keyBytes, keyBytes, size_t(m_nKeyBytesSize));
    }
}

CCmd::~CCmd() {
    if (m_hEvent) CloseHandle(m_hEvent);
}

void CCmd::Complete(int32_t status) {
    m_nStatus.store(status);
    if (status != CMD_PENDING) m_bCompleted.store(true);
    SetEvent(m_hEvent);
}

int32_t CCmd::GetAwaitedCommand() const {
    if (AwaitsLongReply()) return m_keyBytes[LongPacketLayout::Command::offset];
    if (m_nKeyBytesSize > int32_t(ShortPacketLayout::Command::offset) && m_keyBytes[0] == ShortPacketLayout::kMark)
        return m_keyBytes[ShortPacketLayout::Command::offset];
    return -1;
}

bool CCmd::AwaitsLongReply() const {
    return m_nKeyBytesSize > int32_t(LongPacketLayout::Command::offset) && m_keyBytes[0] == LongPacketLayout::kMark;
}

CUsbCmd::CUsbCmd(const uint8_t* bytes, uint16_t size) : CUsbCmd(bytes, size, nullptr, 0) {}

CUsbCmd::CUsbCmd(const uint8_t* bytes, uint16_t size, const uint8_t* keyBytes, int32_t keyCount)
    : CCmd(keyBytes, keyCount) {
    CScopeLog trace("CUsbCmd::CUsbCmd");
    if (bytes) {
        m_nSendSize = std::min(size, kMaxData);
        std::memcpy(m_sendData, bytes, m_nSendSize);
    }
}

CUsbCmd::~CUsbCmd() { CScopeLog trace("CUsbCmd::~CUsbCmd"); }

void CUsbCmd::ToPacket(CPacket& packet) {
    CScopeLog trace("CUsbCmd::ToPacket");
    packet.Write(m_sendData, m_nSendSize);
}

bool CUsbCmd::FromPacket(CPacket& packet) {
    CScopeLog trace("CUsbCmd::FromPacket");
    uint16_t length = 0;
    {
        std::lock_guard lock(m_recvLock);
        std::memset(m_recvData, 0, sizeof m_recvData);
        length = std::min<uint16_t>(packet.GetDataSize(), kMaxData - 1);
        packet.Read(m_recvData, length);
        m_nRecvSize = length;
    }
    Complete(length ? CMD_DONE : CMD_FAILED);
    return length != 0;
}

uint16_t CUsbCmd::GetRecvData(uint8_t* buffer, size_t capacity) const {
    CScopeLog trace("CUsbCmd::GetRecvData");
    std::lock_guard lock(m_recvLock);
    if (buffer) std::memcpy(buffer, m_recvData, std::min<size_t>(capacity, m_nRecvSize));
    return m_nRecvSize;
}

CNullCmd::CNullCmd() : CCmd(nullptr, 0) { Complete(CMD_FAILED); }

CCmdPtr::CCmdPtr(CCmd* cmd) {
    if (cmd) m_pBlock = new Block{{1}, cmd};
}

CCmdPtr::CCmdPtr(const CCmdPtr& other) : m_pBlock(Acquire(other.m_pBlock)) {}

CCmdPtr::CCmdPtr(CCmdPtr&& other) noexcept : m_pBlock(other.m_pBlock) { other.m_pBlock = nullptr; }

CCmdPtr& CCmdPtr::operator=(const CCmdPtr& other) {
    if (this != &other) {
        Block* joined = Acquire(other.m_pBlock);
        Reset();
        m_pBlock = joined;
    }
    return *this;
}

CCmdPtr& CCmdPtr::operator=(CCmdPtr&& other) noexcept {
    if (this != &other) {
        Reset();
        m_pBlock = other.m_pBlock;
        other.m_pBlock = nullptr;
    }
    return *this;
}

CCmdPtr::~CCmdPtr() { Reset(); }

void CCmdPtr::Reset() {
    Block* block = m_pBlock;
    m_pBlock = nullptr;
    if (block && block->count.fetch_sub(1) == 1) {
        delete block->cmd;
        delete block;
    }
}

CCmdPtr::Block* CCmdPtr::Acquire(Block* block) {
    if (!block) return nullptr;
    int32_t count = block->count.load();
    while (count > 0)
        if (block->count.compare_exchange_weak(count, count + 1)) return block;
    return nullptr;
}
