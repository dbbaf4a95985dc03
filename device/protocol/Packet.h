#pragma once
// A growable byte buffer with a read position: commands write their bytes into it, replies are read
// out of it.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

class CPacketException : public std::exception {
public:
    CPacketException(int32_t size, int32_t readPos, int32_t capacity, int32_t sizeRead);
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};

class CPacket {
public:
    explicit CPacket(int32_t capacity);
    CPacket(const CPacket&) = delete;
    CPacket& operator=(const CPacket&) = delete;
    ~CPacket();

    // Appends count bytes, growing the buffer when needed. A negative count, missing bytes or a size
    // past the signed 32-bit range fail with ERROR_INVALID_PARAMETER and change nothing.
    bool Write(const uint8_t* bytes, int32_t count);
    // Copies count bytes out from the read position; fewer remaining bytes throw CPacketException.
    void Read(uint8_t* destination, int32_t count);
    uint16_t GetDataSize() const;
    std::vector<uint8_t> GetFrame() const;
    [[noreturn]] void ThrowException(int32_t count) const;

private:
    std::unique_ptr<uint8_t[]> m_pData;
    int32_t m_nSize = 0;
    int32_t m_nReadPos = 0;
    int32_t m_nCapacity = 0;
};
