#include "protocol/Packet.h"

#include "Log.h"
#include "win32/errors.h"

#include <cstring>
#include <limits>

CPacketException::CPacketException(int32_t size, int32_t readPos, int32_t capacity, int32_t sizeRead)
    : m_text("Packet read failure. size:" + std::to_string(size) + " pos:" + std::to_string(readPos) +
             " maxSize:" + std::to_string(capacity) + " sizeRead:" + std::to_string(sizeRead)) {}

CPacket::CPacket(int32_t capacity)
    : m_pData(new uint8_t[size_t(capacity > 0 ? capacity : 0)]()), m_nCapacity(capacity > 0 ? capacity : 0) {
    CScopeLog trace("CPacket::CPacket");
}

CPacket::~CPacket() { CScopeLog trace("CPacket::~CPacket"); }

bool CPacket::Write(const uint8_t* bytes, int32_t count) {
    CScopeLog trace("CPacket::Write");
    if (count < 0 || (count > 0 && !bytes) || count > std::numeric_limits<int32_t>::max() - m_nSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (m_nCapacity - m_nSize < count) {
        // Grow by exactly what is missing from the capacity, as the protocol's buffers always did.
        const int32_t capacity = m_nCapacity > std::numeric_limits<int32_t>::max() - count
                                     ? std::numeric_limits<int32_t>::max()
                                     : m_nCapacity + count;
        std::unique_ptr<uint8_t[]> grown(new uint8_t[size_t(capacity)]());
        if (m_nSize) std::memcpy(grown.get(), m_pData.get(), size_t(m_nSize));
        m_pData = std::move(grown);
        m_nCapacity = capacity;
    }
    if (count) std::memcpy(m_pData.get() + m_nSize, bytes, size_t(count));
    m_nSize += count;
    return true;
}

void CPacket::Read(uint8_t* destination, int32_t count) {
    CScopeLog trace("CPacket::Read");
    if (count < 0 || m_nSize - m_nReadPos < count || (count > 0 && !destination)) ThrowException(count);
    if (count) std::memcpy(destination, m_pData.get() + m_nReadPos, size_t(count));
    m_nReadPos += count;
}

uint16_t CPacket::GetDataSize() const {
    CScopeLog trace("CPacket::GetDataSize");
    return static_cast<uint16_t>(m_nSize);
}

std::vector<uint8_t> CPacket::GetFrame() const {
    CScopeLog trace("CPacket::GetFrame");
    return std::vector<uint8_t>(m_pData.get(), m_pData.get() + m_nSize);
}

void CPacket::ThrowException(int32_t count) const {
    CScopeLog trace("CPacket::ThrowException");
    throw CPacketException(m_nSize, m_nReadPos, m_nCapacity, count);
}
