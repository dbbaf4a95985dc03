#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "EasyCurl.h"

size_t EasyCurlMemBuffer::Write(const void* pData, size_t nSize, size_t nCount) {
    if (nSize != 0 && nCount > SIZE_MAX / nSize) return 0;
    const size_t n = nSize * nCount;
    if (n == 0) return 0;
    // The held size is 32 bits wide, and one byte more is needed for the terminator.
    if (n > UINT32_MAX - 1 - size) return 0;
    char* grown = static_cast<char*>(std::realloc(data, size + n + 1));
    if (!grown) return 0; // data stays as it was
    data = grown;
    std::memcpy(data + size, pData, n);
    size += static_cast<uint32_t>(n);
    data[size] = 0;
    return n;
}

void EasyCurlMemBuffer::Free() {
    std::free(data);
    data = nullptr;
    size = 0;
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
