#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "EasyCurl.h"

size_t EasyCurlMemBuffer::Write(const void* pData, size_t nSize, size_t nCount) {
    if (nSize != 0 && nCount > SIZE_MAX / nSize) return 0;
    const size_t n = nSize * nCount;
    if (n == 0) return 0;
    // The held size is 32 bits wide, and one byte more is needed for the terminator.
    const size_t most = limit < UINT32_MAX - 1 ? limit : UINT32_MAX - 1;
    if (n > most - size) {
        overflowed = true;
        return 0;
    }
    if (size + n + 1 > m_capacity) {
        // Doubling keeps a reply that arrives in many small pieces from being copied once per piece.
        size_t capacity = m_capacity ? m_capacity : 4096;
        while (capacity < size + n + 1) capacity *= 2;
        if (capacity > most + 1) capacity = most + 1;
        char* grown = static_cast<char*>(std::realloc(data, capacity));
        if (!grown) return 0; // data stays as it was
        data = grown;
        m_capacity = capacity;
    }
    std::memcpy(data + size, pData, n);
    size += static_cast<uint32_t>(n);
    data[size] = 0;
    return n;
}

void EasyCurlMemBuffer::Free() {
    std::free(data);
    data = nullptr;
    size = 0;
    m_capacity = 0;
    overflowed = false;
}

size_t EasyCurlMemReader::Read(void* pDest, size_t nSize, size_t nCount) {
    if (nSize == 0 || nCount == 0 || remaining == 0 || !data) return 0;
    size_t room = nCount > SIZE_MAX / nSize ? SIZE_MAX : nSize * nCount;
    size_t n = remaining < room ? remaining : room;
    std::memcpy(pDest, data, n);
    data += n;
    remaining -= n;
    return n;
}
