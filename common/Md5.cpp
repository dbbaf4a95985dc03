#include "Md5.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

inline uint32_t RotateLeft(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// One step of each round: a = b + ((a + f(b, c, d) + word + constant) <<< shift).
// F and G are written with a single mask so that each is one select.
inline void FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, int shift, uint32_t constant) {
    a = b + RotateLeft(a + (d ^ (b & (c ^ d))) + word + constant, shift);
}
inline void GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, int shift, uint32_t constant) {
    a = b + RotateLeft(a + (c ^ (d & (b ^ c))) + word + constant, shift);
}
inline void HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, int shift, uint32_t constant) {
    a = b + RotateLeft(a + (b ^ c ^ d) + word + constant, shift);
}
inline void II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, int shift, uint32_t constant) {
    a = b + RotateLeft(a + (c ^ (b | ~d)) + word + constant, shift);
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
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(x, block, sizeof x);
    } else {
        for (int i = 0; i < 16; ++i)
            x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 |
                   uint32_t(block[4 * i + 2]) << 16 | uint32_t(block[4 * i + 3]) << 24;
    }
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    // The four rounds written out: word, shift and constant of every step are known to the compiler.
    FF(a, b, c, d, x[0], 7, 0xd76aa478);
    FF(d, a, b, c, x[1], 12, 0xe8c7b756);
    FF(c, d, a, b, x[2], 17, 0x242070db);
    FF(b, c, d, a, x[3], 22, 0xc1bdceee);
    FF(a, b, c, d, x[4], 7, 0xf57c0faf);
    FF(d, a, b, c, x[5], 12, 0x4787c62a);
    FF(c, d, a, b, x[6], 17, 0xa8304613);
    FF(b, c, d, a, x[7], 22, 0xfd469501);
    FF(a, b, c, d, x[8], 7, 0x698098d8);
    FF(d, a, b, c, x[9], 12, 0x8b44f7af);
    FF(c, d, a, b, x[10], 17, 0xffff5bb1);
    FF(b, c, d, a, x[11], 22, 0x895cd7be);
    FF(a, b, c, d, x[12], 7, 0x6b901122);
    FF(d, a, b, c, x[13], 12, 0xfd987193);
    FF(c, d, a, b, x[14], 17, 0xa679438e);
    FF(b, c, d, a, x[15], 22, 0x49b40821);

    GG(a, b, c, d, x[1], 5, 0xf61e2562);
    GG(d, a, b, c, x[6], 9, 0xc040b340);
    GG(c, d, a, b, x[11], 14, 0x265e5a51);
    GG(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], 5, 0xd62f105d);
    GG(d, a, b, c, x[10], 9, 0x02441453);
    GG(c, d, a, b, x[15], 14, 0xd8a1e681);
    GG(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], 5, 0x21e1cde6);
    GG(d, a, b, c, x[14], 9, 0xc33707d6);
    GG(c, d, a, b, x[3], 14, 0xf4d50d87);
    GG(b, c, d, a, x[8], 20, 0x455a14ed);
    GG(a, b, c, d, x[13], 5, 0xa9e3e905);
    GG(d, a, b, c, x[2], 9, 0xfcefa3f8);
    GG(c, d, a, b, x[7], 14, 0x676f02d9);
    GG(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    HH(a, b, c, d, x[5], 4, 0xfffa3942);
    HH(d, a, b, c, x[8], 11, 0x8771f681);
    HH(c, d, a, b, x[11], 16, 0x6d9d6122);
    HH(b, c, d, a, x[14], 23, 0xfde5380c);
    HH(a, b, c, d, x[1], 4, 0xa4beea44);
    HH(d, a, b, c, x[4], 11, 0x4bdecfa9);
    HH(c, d, a, b, x[7], 16, 0xf6bb4b60);
    HH(b, c, d, a, x[10], 23, 0xbebfbc70);
    HH(a, b, c, d, x[13], 4, 0x289b7ec6);
    HH(d, a, b, c, x[0], 11, 0xeaa127fa);
    HH(c, d, a, b, x[3], 16, 0xd4ef3085);
    HH(b, c, d, a, x[6], 23, 0x04881d05);
    HH(a, b, c, d, x[9], 4, 0xd9d4d039);
    HH(d, a, b, c, x[12], 11, 0xe6db99e5);
    HH(c, d, a, b, x[15], 16, 0x1fa27cf8);
    HH(b, c, d, a, x[2], 23, 0xc4ac5665);

    II(a, b, c, d, x[0], 6, 0xf4292244);
    II(d, a, b, c, x[7], 10, 0x432aff97);
    II(c, d, a, b, x[14], 15, 0xab9423a7);
    II(b, c, d, a, x[5], 21, 0xfc93a039);
    II(a, b, c, d, x[12], 6, 0x655b59c3);
    II(d, a, b, c, x[3], 10, 0x8f0ccc92);
    II(c, d, a, b, x[10], 15, 0xffeff47d);
    II(b, c, d, a, x[1], 21, 0x85845dd1);
    II(a, b, c, d, x[8], 6, 0x6fa87e4f);
    II(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    II(c, d, a, b, x[6], 15, 0xa3014314);
    II(b, c, d, a, x[13], 21, 0x4e0811a1);
    II(a, b, c, d, x[4], 6, 0xf7537e82);
    II(d, a, b, c, x[11], 10, 0xbd3af235);
    II(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    II(b, c, d, a, x[9], 21, 0xeb86d391);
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
    // Large reads: the digest of a big download is bound by the transform, not by calls into stdio.
    constexpr size_t kChunk = 64 * 1024;
    std::unique_ptr<BYTE[]> chunk(new BYTE[kChunk]);
    size_t got;
    while ((got = std::fread(chunk.get(), 1, kChunk, file)) > 0)
        md5.Update(chunk.get(), static_cast<uint32_t>(got));
    std::fclose(file);
    return md5.ToString();
}
