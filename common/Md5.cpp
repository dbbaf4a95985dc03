#include "Md5.h"

#include <cstdio>
#include <cstring>

namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321, in step order.
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

inline uint32_t RotateLeft(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

std::string Hex(const BYTE* bytes, size_t count, const char* digits) {
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

} // namespace

void CMD5::Reset() {
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_count[0] = m_count[1] = 0;
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memset(m_digest, 0, sizeof m_digest);
    m_bFinalized = false;
}

void CMD5::Transform(const BYTE block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
               uint32_t(block[4 * i + 3]) << 24;
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int k;
        if (i < 16) {
            f = (b & c) | (~b & d);
            k = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            k = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            k = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            k = (7 * i) % 16;
        }
        uint32_t next = b + RotateLeft(a + f + kSine[i] + x[k], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CMD5::Update(const void* pData, uint32_t nLength) {
    m_bFinalized = false;
    if (!pData || nLength == 0) return;
    const BYTE* input = static_cast<const BYTE*>(pData);
    uint32_t used = (m_count[0] >> 3) & 63;
    uint32_t bitsLow = nLength << 3;
    m_count[0] += bitsLow;
    if (m_count[0] < bitsLow) ++m_count[1];
    m_count[1] += nLength >> 29;

    uint32_t room = 64 - used;
    uint32_t at = 0;
    if (nLength >= room) {
        std::memcpy(m_buffer + used, input, room);
        Transform(m_buffer);
        for (at = room; at + 63 < nLength; at += 64)
            Transform(input + at);
        used = 0;
    }
    std::memcpy(m_buffer + used, input + at, nLength - at);
}

void CMD5::Finalize() {
    // Completing the message changes the context; it is put back afterwards so feeding can go on.
    uint32_t state[4], count[2];
    BYTE buffer[64];
    std::memcpy(state, m_state, sizeof state);
    std::memcpy(count, m_count, sizeof count);
    std::memcpy(buffer, m_buffer, sizeof buffer);

    BYTE length[8];
    for (int i = 0; i < 4; ++i) {
        length[i] = BYTE(count[0] >> (8 * i));
        length[4 + i] = BYTE(count[1] >> (8 * i));
    }
    static const BYTE padding[64] = {0x80};
    uint32_t used = (count[0] >> 3) & 63;
    Update(padding, used < 56 ? 56 - used : 120 - used);
    Update(length, 8);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m_digest[4 * i + j] = BYTE(m_state[i] >> (8 * j));

    std::memcpy(m_state, state, sizeof state);
    std::memcpy(m_count, count, sizeof count);
    std::memcpy(m_buffer, buffer, sizeof buffer);
    m_bFinalized = true;
}

const BYTE* CMD5::Digest() {
    if (!m_bFinalized) Finalize();
    return m_digest;
}

std::string CMD5::ToString() {
    return Hex(Digest(), 16, "0123456789abcdef");
}

std::string CMD5::ToUpperString() {
    return BytesToHexString(Digest(), 16);
}

std::string CMD5::BytesToHexString(const BYTE* pBytes, size_t nCount) {
    if (!pBytes) return std::string();
    return Hex(pBytes, nCount, "0123456789ABCDEF");
}

std::string GetFileMD5(const std::wstring& strPath) {
    FILE* file = _wfopen(strPath.c_str(), L"rb");
    if (!file) return std::string();
    CMD5 md5;
    BYTE block[1024];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        md5.Update(block, static_cast<uint32_t>(got));
    std::fclose(file);
    return md5.ToString();
}
