#pragma once
// Byte layouts of the controller protocol are declared once as tables of fields and read or written
// only through these checked views: an access that does not lie inside the bytes fails and touches
// nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

// One field of a fixed layout: its offset and width in bytes.
template <size_t Offset, size_t Width>
struct Field {
    static constexpr size_t offset = Offset;
    static constexpr size_t width = Width;
    static constexpr size_t end = Offset + Width;
};

class CByteReader {
public:
    CByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}
    explicit CByteReader(std::span<const uint8_t> bytes) : CByteReader(bytes.data(), bytes.size()) {}

    size_t Size() const { return m_size; }
    bool Has(size_t offset, size_t count) const { return offset <= m_size && count <= m_size - offset; }

    bool U8(size_t offset, uint8_t& value) const {
        if (!Has(offset, 1)) return false;
        value = m_data[offset];
        return true;
    }
    bool U16LE(size_t offset, uint16_t& value) const {
        if (!Has(offset, 2)) return false;
        value = static_cast<uint16_t>(m_data[offset] | (m_data[offset + 1] << 8));
        return true;
    }
    bool U16BE(size_t offset, uint16_t& value) const {
        if (!Has(offset, 2)) return false;
        value = static_cast<uint16_t>((m_data[offset] << 8) | m_data[offset + 1]);
        return true;
    }
    bool U32BE(size_t offset, uint32_t& value) const {
        if (!Has(offset, 4)) return false;
        value = (uint32_t(m_data[offset]) << 24) | (uint32_t(m_data[offset + 1]) << 16) |
                (uint32_t(m_data[offset + 2]) << 8) | uint32_t(m_data[offset + 3]);
        return true;
    }
    bool Copy(size_t offset, size_t count, uint8_t* dest) const {
        if (!Has(offset, count)) return false;
        if (count) std::memcpy(dest, m_data + offset, count);
        return true;
    }
    // The bytes of a range, or an empty span when the range does not lie inside.
    std::span<const uint8_t> Span(size_t offset, size_t count) const {
        if (!Has(offset, count)) return {};
        return {m_data + offset, count};
    }

    template <class F> bool U8(uint8_t& value) const {
        static_assert(F::width == 1);
        return U8(F::offset, value);
    }
    template <class F> bool U16LE(uint16_t& value) const {
        static_assert(F::width == 2);
        return U16LE(F::offset, value);
    }
    template <class F> bool U16BE(uint16_t& value) const {
        static_assert(F::width == 2);
        return U16BE(F::offset, value);
    }
    template <class F> bool U32BE(uint32_t& value) const {
        static_assert(F::width == 4);
        return U32BE(F::offset, value);
    }
    template <class F> std::span<const uint8_t> Span() const { return Span(F::offset, F::width); }

private:
    const uint8_t* m_data;
    size_t m_size;
};

class CByteWriter {
public:
    CByteWriter(uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}
    explicit CByteWriter(std::span<uint8_t> bytes) : CByteWriter(bytes.data(), bytes.size()) {}

    size_t Size() const { return m_size; }
    bool Has(size_t offset, size_t count) const { return offset <= m_size && count <= m_size - offset; }

    bool U8(size_t offset, uint8_t value) {
        if (!Has(offset, 1)) return false;
        m_data[offset] = value;
        return true;
    }
    bool U16LE(size_t offset, uint16_t value) {
        if (!Has(offset, 2)) return false;
        m_data[offset] = static_cast<uint8_t>(value);
        m_data[offset + 1] = static_cast<uint8_t>(value >> 8);
        return true;
    }
    bool U16BE(size_t offset, uint16_t value) {
        if (!Has(offset, 2)) return false;
        m_data[offset] = static_cast<uint8_t>(value >> 8);
        m_data[offset + 1] = static_cast<uint8_t>(value);
        return true;
    }
    // A 16-bit value in the byte order of this machine, as the user-interface library reads images.
    bool U16Host(size_t offset, uint16_t value) {
        if (!Has(offset, 2)) return false;
        std::memcpy(m_data + offset, &value, 2);
        return true;
    }
    bool Copy(size_t offset, const uint8_t* src, size_t count) {
        if (!Has(offset, count) || (count && !src)) return false;
        if (count) std::memmove(m_data + offset, src, count);
        return true;
    }
    bool Fill(size_t offset, size_t count, uint8_t value) {
        if (!Has(offset, count)) return false;
        if (count) std::memset(m_data + offset, value, count);
        return true;
    }

    template <class F> bool U8(uint8_t value) {
        static_assert(F::width == 1);
        return U8(F::offset, value);
    }
    template <class F> bool U16LE(uint16_t value) {
        static_assert(F::width == 2);
        return U16LE(F::offset, value);
    }
    template <class F> bool U16BE(uint16_t value) {
        static_assert(F::width == 2);
        return U16BE(F::offset, value);
    }
    template <class F> bool U16Host(uint16_t value) {
        static_assert(F::width == 2);
        return U16Host(F::offset, value);
    }

private:
    uint8_t* m_data;
    size_t m_size;
};
